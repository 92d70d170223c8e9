#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "core/EnumHelper.h"
#include "ui/util/ToolMgr.h"

namespace island {

// How an animated number label changes.
enum class TextAnimationType : std::int32_t {
    Lerp = 0,   // the shown number counts towards its target
    Scale = 1,  // the text shrinks to nothing and grows back while it is replaced
};

template <>
struct EnumNames<TextAnimationType> {
    static constexpr std::string_view typeName = "TextAnimationType";
    static constexpr std::array values{
        std::pair{TextAnimationType::Lerp, std::string_view{"Lerp"}},
        std::pair{TextAnimationType::Scale, std::string_view{"Scale"}},
    };
};

// The state and steps shared by the animated number labels (AnimText on a UI
// text, AnimMeshText on a text mesh). The label shows numbers through
// ShowNumber and its size through the font-size pair; SizeT is the type the
// label keeps its resting size in.
template <class SizeT>
class TextAnimationState {
  public:
    float animTime;                                        // seconds of one animation
    TextAnimationType animType = TextAnimationType::Lerp;  // mode of the running one
    float curAnimTime = 0.f;                               // time spent in it
    double curValue = 0.0;                                 // number shown now
    SizeT fontSizeRes{};                                   // size to return to after a Scale
    std::string head;                                      // kept for the templates; unused
    double lastValue = 0.0;                                // start of the running count
    bool skipAnim = true;      // the next target jumps: the first after creation or disabling
    int skipNumLimit = 3;      // changes up to this size jump
    std::string tail;          // kept for the templates; unused
    double targetValue = 0.0;  // end of the running count
    float timer = 0.f;         // time since the animation started
    bool startAnim = false;    // an animation is running

    explicit TextAnimationState(float defaultAnimTime) : animTime(defaultAnimTime) {}
    virtual ~TextAnimationState() = default;

  protected:
    virtual void ShowNumber(double value) = 0;
    virtual int CurrentFontSize() const = 0;
    virtual void ApplyFontSize(int size) = 0;

    // Counts towards `target`, or jumps there when the change is small, the
    // label was just created or re-enabled, or animations take no time.
    void StartTarget(double target) {
        animType = TextAnimationType::Lerp;
        if (std::abs(curValue - target) <= skipNumLimit || !(animTime > 0.f))
            skipAnim = true;
        if (!skipAnim) {
            targetValue = target;
            lastValue = curValue;
            curAnimTime = 0.f;
            timer = 0.f;
            startAnim = true;
            return;
        }
        curValue = lastValue = targetValue = target;
        curAnimTime = animTime;
        skipAnim = false;
        ShowNumber(target);
        timer = 0.f;
        startAnim = true;
    }

    // The new text is already on the label; its size shrinks and grows back.
    void StartScale() {
        animType = TextAnimationType::Scale;
        curAnimTime = 0.f;
        timer = 0.f;
        startAnim = true;
    }

    // One frame of `deltaTime` seconds, while an animation runs.
    void StepAnimation(float deltaTime) {
        if (!startAnim)
            return;
        timer += deltaTime;
        if (timer > animTime) {
            startAnim = false;
            timer = 0.f;
        }
        if (!(curAnimTime < animTime))
            return;
        curAnimTime += deltaTime;
        if (animType == TextAnimationType::Lerp) {
            curValue = ToolMgr::Lerp(lastValue, targetValue, curAnimTime / animTime);
            if (curAnimTime >= animTime)
                curValue = targetValue;
            ShowNumber(curValue);
            return;
        }
        const float u = curAnimTime / animTime * 2.f;
        const float res = static_cast<float>(fontSizeRes);
        const float size = curAnimTime < animTime / 2.f ? res * (1.f - ToolMgr::Clamp(u, 0.f, 1.f))
                                                        : res * ToolMgr::Clamp(u - 1.f, 0.f, 1.f);
        const int rounded = static_cast<int>(std::ceil(size));
        if (rounded != CurrentFontSize())
            ApplyFontSize(rounded);
    }
};

}  // namespace island
