#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/ui/RectTransform.h"
#include "support/GameFixture.h"
#include "ui/UIRootTwoD.h"

namespace island::widget_test {

// The game's UI root on a 750 x 1334 screen: its canvases have scale 1, so a
// point (x, y) from the centre of a canvas is the screen point
// (375 + x, 667 + y).
class WidgetTest : public testing_support::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_NE(UIRootTwoD::EnsureInScene(), nullptr);
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1.f);
        GameTest::TearDown();
    }

    static engine::Transform& Canvas() { return UIRootTwoD::Instance()->normalCanvas->transform(); }
    // A UI object centred at `pos` from its parent's centre.
    static engine::RectTransform* MakeUi(const std::string& name, engine::Transform& parent,
                                         glm::vec2 pos, glm::vec2 size) {
        engine::RectTransform* rt = engine::CreateUiObject(name, &parent);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }
    static glm::vec2 Screen(glm::vec2 canvasPoint) { return glm::vec2(375.f, 667.f) + canvasPoint; }
    void Seconds(double s) { Driver().RunFor(s); }
};

}  // namespace island::widget_test
