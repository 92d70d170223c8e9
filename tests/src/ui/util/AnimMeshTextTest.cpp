/*
 * Checks the animated mesh label: numbers that count up over a second, and new texts that shrink
 * the label and let it grow back. The fixture builds one label with a known font size, and the
 * tests advance the frames themselves and read the label's public fields between steps.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "UiWidgetFixture.h"
#include "ui/util/AnimMeshText.h"
#include "ui/util/ToolMgr.h"

namespace island::widget_test {
namespace {

class AnimMeshTextTest : public WidgetTest {
  protected:
    void SetUp() override {
        WidgetTest::SetUp();
        auto* go = engine::GameObject::Create("txtAmount");
        // Kept inactive while it is built, so that the font size of 30 is already in place when
        // the label is first enabled.
        go->SetActive(false);
        label = go->AddComponent<AnimMeshText>();
        label->fontSize = 30;
        go->SetActive(true);  // the resting size is read when it is enabled
    }
    AnimMeshText* label = nullptr;
};

TEST_F(AnimMeshTextTest, CountsMoneyFiguresOverItsSecond) {
    EXPECT_FLOAT_EQ(label->fontSizeRes, 30.f);
    // The first figure shows at once; only the second has something to count from.
    label->SetTarget(1000);
    EXPECT_EQ(label->text, ToolMgr::GetCoinString(1000));
    label->SetTarget(5000);
    // Half of the second has passed. An even count from 1000 to 5000 would stand at 3000, and the
    // bounds leave 1000 on either side.
    Seconds(0.5);
    EXPECT_GT(label->curValue, 2000);
    EXPECT_LT(label->curValue, 4000);
    EXPECT_EQ(label->text, ToolMgr::GetCoinString(label->curValue));
    Seconds(0.55);
    EXPECT_EQ(label->text, ToolMgr::GetCoinString(5000));
}

TEST_F(AnimMeshTextTest, ANewTextShrinksAndGrowsBackNeverToTheDefaultSize) {
    label->SetString("+45");
    EXPECT_EQ(label->text, "+45");
    int smallest = label->fontSize;
    // 70 frames at 60 a second are about 1.17 s, enough for the whole shrink and growth. The
    // minimum is taken on each frame because the smallest size shows only briefly.
    for (int frame = 0; frame < 70; ++frame) {
        Step(1);
        smallest = std::min(smallest, label->fontSize);
    }
    EXPECT_GE(smallest, 1) << "a text mesh of size 0 would show at its default size";
    EXPECT_LE(smallest, 2);
    EXPECT_EQ(label->fontSize, 30);
}

TEST_F(AnimMeshTextTest, TheLayoutCheckShowsALongFigure) {
    label->Test();
    EXPECT_EQ(label->text, "8888.8ad");
}

}  // namespace
}  // namespace island::widget_test
