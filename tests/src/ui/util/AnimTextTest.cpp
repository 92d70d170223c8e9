/*
 * Checks the animated text label: when a number jumps, when it counts, how it is written, and how
 * a new text shrinks the label and brings it back. The label is built from template JSON, so its
 * fields arrive the way they do in the game. Tests set a target, advance the frames, then compare
 * the shown text with curValue and startAnim. The expected times rest on an animation of 0.2 s at
 * a time scale of 1.
 */
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "UiWidgetFixture.h"
#include "engine/resources/Resources.h"
#include "ui/util/AnimText.h"
#include "ui/util/ToolMgr.h"

namespace island::widget_test {
namespace {

class AnimTextTest : public WidgetTest {
  protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // As a template places it: a text label's fields, then its own.
        engine::GameObject* go = Eng().GetResources().BuildTree(nlohmann::json::parse(R"({
          "name": "txtWood",
          "transform": {"type": "RectTransform", "sizeDelta": [200, 60]},
          "components": [{"type": "AnimText", "text": "0", "fontSize": 40, "skipNumLimit": 3}]
        })"),
                                                                "test", &Canvas(), false);
        ASSERT_NE(go, nullptr);
        label = go->GetComponent<AnimText>();
        ASSERT_NE(label, nullptr);
        // Checked first because the resting size of 40 is what the shrink test measures against.
        ASSERT_EQ(label->FontSize(), 40);
        ASSERT_EQ(label->fontSizeRes, 40) << "read from the label at creation";
    }
    AnimText* label = nullptr;
};

TEST_F(AnimTextTest, TheFirstNumberAndSmallChangesShowAtOnceLargerOnesCount) {
    label->SetTarget(100, true);
    EXPECT_EQ(label->GetText(), ToolMgr::GetCoinString(100));
    // The step of 2 is below the template's skipNumLimit of 3, so no count starts.
    label->SetTarget(102, true);
    EXPECT_EQ(label->GetText(), "102") << "a change of 2 jumps";

    label->SetTarget(200, true);
    EXPECT_EQ(label->GetText(), "102") << "counts from where it is";
    // Half of the 0.2 s: an even count from 102 to 200 would stand at 151, well within the bounds.
    Seconds(0.1);
    const double mid = label->curValue;
    EXPECT_GT(mid, 130);
    EXPECT_LT(mid, 170);
    EXPECT_EQ(label->GetText(), ToolMgr::GetCoinString(mid));
    // 0.22 s in total, just past the end, where the value must be exactly the target and not
    // merely close to it.
    Seconds(0.12);
    EXPECT_EQ(label->GetText(), "200");
    EXPECT_DOUBLE_EQ(label->curValue, 200);
    EXPECT_FALSE(label->startAnim);
}

TEST_F(AnimTextTest, NumbersShowAsWholeNumbersOrAsMoney) {
    struct Case {
        double value;
        bool cash;
        std::string shown;
    };
    // Plain numbers are rounded to whole ones with halves going up, so 2.5 gives 3 and not the
    // even 2, and -0.4 loses its minus sign. The cash flag alone turns 1234567 into its short
    // money form.
    const Case cases[] = {
        {1234.6, false, "1235"},
        {-0.4, false, "0"},
        {2.5, false, "3"},
        {1234567, false, "1234567"},
        {1234567, true, ToolMgr::GetCoinString(1234567)},
    };
    for (const Case& c : cases) {
        // Set anew before each target, so that the text is final within the call instead of
        // counting on from the previous case.
        label->skipAnim = true;
        label->SetTarget(c.value, c.cash);
        EXPECT_EQ(label->GetText(), c.shown) << c.value;
    }
}

TEST_F(AnimTextTest, ADisabledLabelJumpsToItsNextNumber) {
    label->SetTarget(10, false);
    label->SetTarget(500, false);
    EXPECT_TRUE(label->startAnim);
    // Switching the label off in the middle of a count ends its claim to animate: the step to 900
    // is far above the skip limit and would otherwise count.
    label->gameObject().SetActive(false);
    label->gameObject().SetActive(true);
    label->SetTarget(900, false);
    EXPECT_EQ(label->GetText(), "900");
}

TEST_F(AnimTextTest, ANewTextShrinksTheLabelToNothingAndBackWithinItsTime) {
    label->SetText("Wood");
    label->SetString("Wood");
    EXPECT_FALSE(label->startAnim) << "the same text changes nothing";

    label->SetString("Stone");
    EXPECT_EQ(label->GetText(), "Stone");
    int smallest = label->FontSize();
    // 15 frames are 0.25 s, a little more than the animation takes, so the loop sees both the low
    // point near frame 6 and the full size again.
    for (int frame = 0; frame < 15; ++frame) {
        Step(1);
        smallest = std::min(smallest, label->FontSize());
    }
    EXPECT_LE(smallest, 3) << "shrinks to (almost) nothing at half-time";
    EXPECT_EQ(label->FontSize(), 40) << "back to its size after 0.2 s";
    EXPECT_FALSE(label->startAnim);
}

TEST_F(AnimTextTest, ALabelWithNoAnimationTimeShowsEveryNumberAtOnce) {
    label->animTime = 0.f;
    label->SetTarget(10, false);
    // A large step that would count with any time to do so; with a time of zero it has to land at
    // once.
    label->SetTarget(5000, false);
    EXPECT_EQ(label->GetText(), "5000");
}

TEST_F(AnimTextTest, TheCountRunsOnGameTime) {
    label->SetTarget(0, false);
    label->SetTarget(1000, false);
    // Frames go on while game time stands still, so the count must not move from 0. The scale is
    // global and is set back before the second half, which then needs only 0.25 s to finish.
    engine::Time::SetTimeScale(0.f);
    Seconds(1.0);
    EXPECT_EQ(label->GetText(), "0");
    engine::Time::SetTimeScale(1.f);
    Seconds(0.25);
    EXPECT_EQ(label->GetText(), "1000");
}

}  // namespace
}  // namespace island::widget_test
