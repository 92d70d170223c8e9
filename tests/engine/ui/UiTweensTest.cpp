/*
 * Runs UI tweens on a simulated clock and reads the components they write to: halfway, just past
 * the end, and after the target has been destroyed.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"

namespace engine {
namespace {

using ui_test::UiTest;

TEST_F(UiTest, UiTweensDriveTheirComponentsAndEndExactly) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* img = MakeImage("Bar", canvas->transform(), {0, 0}, {100, 10});
    auto* group = canvas->gameObject().AddComponent<CanvasGroup>();
    img->SetType(Image::Type::Filled);
    img->SetFillAmount(0.f);

    tween::FillAmount(*img, 1.f, 0.5f).SetEase(Ease::Linear);
    tween::Fade(*group, 0.f, 0.5f).SetEase(Ease::Linear);
    tween::Fade(*img, 0.25f, 0.5f);
    tween::AnchorMove(*img->rectTransform(), {40, -20}, 0.5f);
    // 0.25 s is half of 0.5 s, so the linear fill is near 0.5 and the group's alpha has gone from
    // 1 to about 0.5. The other two tweens set no ease, so only their end is checked.
    Driver().RunFor(0.25);
    EXPECT_NEAR(img->FillAmount(), 0.5f, 0.05f);
    EXPECT_NEAR(group->Alpha(), 0.5f, 0.05f);
    // 0.25 + 0.3 = 0.55 s passes the 0.5 s end, so the last step must land on the target itself.
    Driver().RunFor(0.3);
    EXPECT_EQ(img->FillAmount(), 1.f);
    EXPECT_EQ(group->Alpha(), 0.f);
    EXPECT_FLOAT_EQ(img->GetColor().a, 0.25f);
    EXPECT_EQ(img->GetColor().r, 1.f) << "only the alpha fades";
    EXPECT_EQ(img->rectTransform()->AnchoredPosition(), glm::vec2(40, -20));
}

TEST_F(UiTest, AUiTweenDiesWithItsComponent) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* img = MakeImage("Gone", canvas->transform(), {0, 0}, {10, 10});
    Tween t = tween::ColorTo(*img, {1, 0, 0, 1}, 1.f);
    Step();
    EXPECT_TRUE(tween::IsTweening(img));
    GetScene().Destroy(&img->gameObject());
    Step(2);  // freed at the end of the first frame; the tween sees it in the next
    EXPECT_FALSE(t.IsActive()) << "gone with the image, long before its end";
}

}  // namespace
}  // namespace engine
