#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <chrono>

#include "core/TypeName.h"
#include "engine/object/Color.h"
#include "engine/object/GameObject.h"
#include "engine/resources/Sprite.h"
#include "engine/runtime/DateTime.h"
#include "engine/ui/EventTrigger.h"

namespace engine {
class Animator;
class Graphic;
class Image;
class Outline;
class Text;
}  // namespace engine

namespace island {

class LocalBindIntValue;

// Notes every child lookup of Util::GetChildControl that finds nothing while
// it lives (the innermost recorder when they nest). Lookups themselves log
// nothing, so this is how a test or a tool checks that a window's template
// holds every control its class looks up.
class ChildLookupRecorder {
  public:
    struct Miss {
        std::string object;  // the object searched below
        std::string path;    // the path asked for
        std::string type;    // the component asked for
    };

    ChildLookupRecorder();
    ~ChildLookupRecorder();
    ChildLookupRecorder(const ChildLookupRecorder&) = delete;
    ChildLookupRecorder& operator=(const ChildLookupRecorder&) = delete;

    const std::vector<Miss>& Misses() const { return misses; }
    static void Note(const engine::GameObject* obj, std::string_view path, std::string_view type);

  private:
    std::vector<Miss> misses;
    ChildLookupRecorder* previous;
    static inline ChildLookupRecorder* current = nullptr;
};

// Helpers for the game's UI code: controls by path, components added once,
// texts, colours and transforms set in one call, event-trigger wiring, a
// sprite wipe and Unix time conversions.
class Util {
  public:
    // The component T of the descendant of `_obj` at the slash path
    // `_target` ("Res/txtWood", relative to `_obj`); null, silently, when the
    // path or the component is missing.
    template <class T>
    static T* GetChildControl(const engine::GameObject* _obj, std::string_view _target) {
        T* found = nullptr;
        if (_obj) {
            if (engine::Transform* t = _obj->transform().Find(_target))
                found = t->gameObject().template GetComponent<T>();
        }
        if (!found)
            ChildLookupRecorder::Note(_obj, _target, TypeNameOf<T>());
        return found;
    }
    template <class T>
    static T* GetChildControl(const engine::Component* _obj, std::string_view _target) {
        return GetChildControl<T>(_obj ? &_obj->gameObject() : nullptr, _target);
    }

    // The component T of `go`, added when it has none; null for no object.
    template <class T>
    static T* AddMissingComponent(engine::GameObject* go) {
        if (!go)
            return nullptr;
        if constexpr (std::is_base_of_v<engine::Transform, T>) {
            return go->template ReplaceTransform<T>();
        } else {
            if (T* c = go->template GetComponent<T>())
                return c;
            return go->template AddComponent<T>();
        }
    }
    template <class T>
    static T* AddMissingComponent(const engine::Component* _comp) {
        return _comp ? AddMissingComponent<T>(&_comp->gameObject()) : nullptr;
    }

    // The label shows the text of the key (through the language table);
    // a missing label or an empty key is logged and changes nothing.
    static void SetText(engine::Text* text, std::string_view str);
    // The number's shortest text ("1.5", "3").
    static void SetText(engine::Text* text, float str);
    // "year-month-day", no zero padding ("2026-1-5").
    static void SetText(engine::Text* text, engine::DateTime str);

    static void SetPosX(engine::Transform* trans, float x);
    static void SetPosY(engine::Transform* trans, float y);
    // Local Euler z, x and y kept.
    static void SetRotZ(engine::GameObject* go, float angle);
    static void SetAlpha(engine::Graphic* graphic, float a);
    // Red, green and blue of `color`, the alpha kept.
    static void SetRGB(engine::Graphic* graphic, engine::Color color);
    static void SetRGB(engine::Outline* outline, engine::Color color);
    static void SetScale(engine::Transform* trans, float scale);
    // Local position and Euler angles 0, scale 1.
    static void Reset(engine::Transform* trans);

    using TriggerAction = engine::UiEvent<engine::PointerEventData&>::Listener;
    // Adds `action` to the first entry of that event type, appending an entry
    // when there is none.
    static void AddListener(engine::EventTrigger* eventTrigger, engine::EventTriggerType eventType,
                            const TriggerAction& action);
    // Removes `action` from every entry of that event type.
    static void RemoveListener(engine::EventTrigger* eventTrigger,
                               engine::EventTriggerType eventType, const TriggerAction& action);

    // Wipes a new sprite in: fill 0, the sprite as override, then the fill to
    // 1 over 0.4 s. Nothing when the image shows that sprite already.
    static void SetSpriteByFill(engine::Image* img, const engine::SpritePtr& sprite);

    // Whole seconds since 1970-01-01 00:00:00 UTC, the fraction dropped
    // (toward zero). A device date-time is local: it is taken to UTC by the
    // device's time zone first.
    static std::int64_t ToUnixTimestamp(engine::DateTime target);
    static std::int64_t ToUnixTimestamp(
        std::chrono::time_point<std::chrono::system_clock, std::chrono::milliseconds> utc);
    // The epoch plus `target` seconds, as a device (local) date-time.
    static engine::DateTime ToLocalDateTime(std::int64_t target);

    // Cross-fades to the state over 0.3 of its length, on the first layer
    // that has it, when the animator's object is active; otherwise nothing,
    // or the error "Animator is not active!" when asked for.
    static void PlayAnimator(engine::Animator* animator, std::string_view animationName,
                             bool logErrorWhenInactive);

    // The short money text of the value ("1.2K").
    static std::string ToShortNum(const LocalBindIntValue& num);
};

}  // namespace island
