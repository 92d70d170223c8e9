/*
 * Supplies what the UI tests share: an engine with a fixed portrait screen, builders for canvases,
 * rectangles, images and buttons, a component that logs pointer events and a camera with a
 * settable lens. Tests derive from UiTest, build a tree from a canvas downwards and then ask the
 * event system what lies under a point, or attach recorders and read the log. Recorders made
 * through Record() write into the one log of the fixture, so it shows the order of events across
 * objects.
 */
#pragma once

#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ICanvasCamera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "support/EngineFixture.h"

namespace ui_test {

// Writes every pointer event it gets as "<object>:<event>" into a shared log.
class Recorder : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler {
  public:
    // The log is borrowed, not owned, and has to outlive the component. Without one the events are
    // dropped.
    explicit Recorder(std::vector<std::string>* log = nullptr) : log(log) {}
    void OnPointerDown(engine::PointerEventData&) override { Write("down"); }
    void OnPointerUp(engine::PointerEventData&) override { Write("up"); }
    void OnPointerClick(engine::PointerEventData&) override { Write("click"); }
    void OnPointerEnter(engine::PointerEventData&) override { Write("enter"); }
    void OnPointerExit(engine::PointerEventData&) override { Write("exit"); }
    std::vector<std::string>* log;

  private:
    // An object named Bar that is pressed adds "Bar:down".
    void Write(const char* what) {
        if (log)
            log->push_back(gameObject().Name() + ":" + what);
    }
};

// A camera component for canvases that need one: a camera at `eye` looking
// along +z (the engine's forward), with a perspective or orthographic lens.
class TestCamera : public engine::Component, public engine::ICanvasCamera {
  public:
    // One of the two setters has to run before the camera is used, as the queries below only pass
    // on to the camera they configure.
    void SetPerspective(glm::vec3 eye, float fovDegrees, glm::ivec2 screen) {
        // The angle is the vertical field of view. The cast matters: 750 / 1334 in integers would
        // make the aspect ratio 0.
        Set(eye,
            glm::perspectiveLH(glm::radians(fovDegrees), static_cast<float>(screen.x) / screen.y,
                               0.3f, 1000.f),
            screen);
    }
    void SetOrthographic(glm::vec3 eye, float halfHeight, glm::ivec2 screen) {
        // The width follows from the screen's shape: a half height of 667 on a 750 x 1334 screen
        // gives a half width of 375, one unit per pixel.
        const float halfWidth = halfHeight * static_cast<float>(screen.x) / screen.y;
        Set(eye, glm::orthoLH(-halfWidth, halfWidth, -halfHeight, halfHeight, 0.3f, 1000.f),
            screen);
    }
    Lens CanvasLens() const override { return cam.CanvasLens(); }
    glm::vec3 WorldToScreenPoint(const glm::vec3& w) const override {
        return cam.WorldToScreenPoint(w);
    }
    glm::vec3 ScreenToWorldPoint(const glm::vec3& s) const override {
        return cam.ScreenToWorldPoint(s);
    }
    engine::Ray ScreenPointToRay(const glm::vec2& s) const override {
        return cam.ScreenPointToRay(s);
    }

  private:
    void Set(glm::vec3 eye, const glm::mat4& projection, glm::ivec2 screen) {
        // Left-handed like the projections, so what lies in front of the eye has a greater z.
        const glm::mat4 view = glm::lookAtLH(eye, eye + glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
        cam.Set(view, projection, {0.f, 0.f, screen.x, screen.y});
    }
    engine::ViewProjectionCamera cam;
};

// An engine with a 750 x 1334 screen and helpers to build UI trees.
class UiTest : public testing_support::EngineTest {
  protected:
    // The base class starts the engine first; the driver is used only after that.
    void SetUp() override {
        EngineTest::SetUp();
        Driver().SetScreenSize(750, 1334);
    }

    // Both accessors dereference the result directly, so they need an engine that has the system
    // registered.
    engine::UiSystem& Ui() { return *Eng().GetSystem<engine::UiSystem>(); }
    engine::EventSystem& Events() { return *Eng().GetSystem<engine::EventSystem>(); }

    // An overlay canvas filling the screen (a root object).
    engine::Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        engine::RectTransform* rt = engine::CreateUiObject(name);
        auto* canvas = rt->gameObject().AddComponent<engine::Canvas>();
        canvas->SetSortingOrder(sortingOrder);
        return canvas;
    }

    // A child rectangle anchored at one point (`anchor`, fractions of the
    // parent) with its centre `position` from it.
    engine::RectTransform* MakeRect(const std::string& name, engine::Transform& parent,
                                    glm::vec2 position, glm::vec2 size,
                                    glm::vec2 anchor = {0.5f, 0.5f}) {
        // With both anchors at one point nothing stretches, so the size delta is the size itself.
        // At anchor {1, 1}, position (-10, -10) and size (20, 20), the rectangle touches the
        // parent's upper-right corner from inside.
        engine::RectTransform* rt = engine::CreateUiObject(name, &parent);
        rt->SetAnchors(anchor, anchor);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return rt;
    }
    // The same with an image (a raycast target) on it.
    engine::Image* MakeImage(const std::string& name, engine::Transform& parent, glm::vec2 position,
                             glm::vec2 size, glm::vec2 anchor = {0.5f, 0.5f}) {
        return MakeRect(name, parent, position, size, anchor)
            ->gameObject()
            .AddComponent<engine::Image>();
    }
    engine::Button* MakeButton(const std::string& name, engine::Transform& parent,
                               glm::vec2 position, glm::vec2 size) {
        // The image comes first, as it is the graphic that gives the button an area to hit.
        engine::Image* img = MakeImage(name, parent, position, size);
        return img->gameObject().AddComponent<engine::Button>();
    }
    Recorder* Record(engine::Component& on) { return on.gameObject().AddComponent<Recorder>(&log); }

    // Names in the order RaycastAll reports the hits. Objects are told apart by name only, so a
    // test should give them different names.
    std::vector<std::string> TopHits(glm::vec2 point) {
        std::vector<engine::RaycastResult> hits;
        Events().RaycastAll(point, hits);
        std::vector<std::string> names;
        for (const auto& h : hits)
            names.push_back(h.gameObject->Name());
        return names;
    }
    // The first hit counts as the topmost; the result is an empty string when nothing is hit.
    std::string TopHit(glm::vec2 point) {
        auto names = TopHits(point);
        return names.empty() ? "" : names.front();
    }

    std::vector<std::string> log;
};

// Screen centre of the 750 x 1334 screen.
inline constexpr glm::vec2 kCentre{375.f, 667.f};

}  // namespace ui_test
