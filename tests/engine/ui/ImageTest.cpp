#include <memory>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

using ui_test::UiTest;

struct FillCase {
    const char* name;
    Image::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    float area;       // fraction of the rectangle covered
    glm::vec2 probe;  // a point (fractions of the rectangle) that must be covered
};

bool Covers(const UiMesh& mesh, glm::vec2 p) {
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec2 a = mesh.vertices[mesh.indices[i]].position;
        const glm::vec2 b = mesh.vertices[mesh.indices[i + 1]].position;
        const glm::vec2 c = mesh.vertices[mesh.indices[i + 2]].position;
        auto side = [](glm::vec2 u, glm::vec2 v, glm::vec2 w) {
            return (v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x);
        };
        const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
        const bool neg = d1 < 0 || d2 < 0 || d3 < 0;
        const bool pos = d1 > 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos))
            return true;
    }
    return false;
}

class FillTest : public UiTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, CoversTheFilledPartOfTheRectangle) {
    const FillCase& c = GetParam();
    Canvas* canvas = MakeCanvas("Canvas");
    Image* img = MakeImage("Bar", canvas->transform(), {0, 0}, {200, 100});
    img->SetType(Image::Type::Filled);
    img->SetFillMethod(c.method);
    img->SetFillOrigin(c.origin);
    img->SetFillClockwise(c.clockwise);
    img->SetFillAmount(c.amount);
    const UiMesh& mesh = img->Mesh();
    EXPECT_NEAR(mesh.Area() / (200.f * 100.f), c.area, 1e-3f);
    const glm::vec2 probe{-100 + c.probe.x * 200, -50 + c.probe.y * 100};
    EXPECT_TRUE(Covers(mesh, probe)) << "probe " << c.probe.x << ", " << c.probe.y;
}

using FM = Image::FillMethod;
INSTANTIATE_TEST_SUITE_P(
    Cases, FillTest,
    ::testing::Values(
        FillCase{"HorizontalFromLeft", FM::Horizontal, 0, true, 0.3f, 0.3f, {0.1f, 0.5f}},
        FillCase{"HorizontalFromRight", FM::Horizontal, 1, true, 0.3f, 0.3f, {0.9f, 0.5f}},
        FillCase{"VerticalFromTop", FM::Vertical, 1, true, 0.25f, 0.25f, {0.5f, 0.9f}},
        FillCase{"Radial360Quarter", FM::Radial360, 0, true, 0.25f, 0.25f, {0.2f, 0.2f}},
        FillCase{"Radial360Half", FM::Radial360, 2, false, 0.5f, 0.5f, {0.2f, 0.5f}},
        FillCase{"Radial360Full", FM::Radial360, 0, true, 1.f, 1.f, {0.95f, 0.95f}},
        FillCase{"Radial180Half", FM::Radial180, 0, true, 0.5f, 0.5f, {0.2f, 0.5f}},
        FillCase{"Radial90Half", FM::Radial90, 0, true, 0.5f, 0.5f, {0.2f, 0.8f}},
        FillCase{"Radial90Full", FM::Radial90, 2, false, 1.f, 1.f, {0.05f, 0.05f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, FillAmountIsClampedAndEmptyDrawsNothing) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* img = MakeImage("Bar", canvas->transform(), {0, 0}, {100, 10});
    img->SetType(Image::Type::Filled);
    img->SetFillMethod(Image::FillMethod::Horizontal);
    img->SetFillAmount(1.7f);
    EXPECT_EQ(img->FillAmount(), 1.f);
    img->SetFillAmount(-2.f);
    EXPECT_EQ(img->FillAmount(), 0.f);
    EXPECT_TRUE(img->Mesh().Empty());
    img->SetFillAmount(0.5f);
    EXPECT_NEAR(img->Mesh().Area(), 500.f, 1e-3f) << "rebuilt after the change";
}

TEST_F(UiTest, MeshFollowsTheRectangleAndVersionTracksChanges) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* img = MakeImage("Img", canvas->transform(), {0, 0}, {100, 10});
    EXPECT_NEAR(img->Mesh().Area(), 1000.f, 1e-3f);
    const auto v = img->Version();
    img->rectTransform()->SetSizeDelta({50, 10});
    EXPECT_NEAR(img->Mesh().Area(), 500.f, 1e-3f);
    EXPECT_GT(img->Version(), v);
    img->SetColor({1, 0, 0, 1});
    EXPECT_EQ(img->Mesh().vertices.front().color, Color(1, 0, 0, 1));
}

TEST_F(UiTest, PreserveAspectFitsTheSpriteAroundThePivot) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* img = MakeImage("Icon", canvas->transform(), {0, 0}, {200, 100});
    auto sprite = std::make_shared<Sprite>();
    sprite->width = 50;
    sprite->height = 50;
    img->SetSprite(sprite);
    img->SetPreserveAspect(true);
    const UiMesh& mesh = img->Mesh();
    EXPECT_NEAR(mesh.Area(), 100.f * 100.f, 1e-3f);
    EXPECT_FLOAT_EQ(mesh.vertices[0].position.x, -50.f) << "centred on the pivot";

    img->SetOverrideSprite(std::make_shared<Sprite>(Sprite{"wide", 400, 100, {}}));
    EXPECT_EQ(img->ActiveSprite()->name, "wide");
    EXPECT_NEAR(img->Mesh().Area(), 200.f * 50.f, 1e-3f);
    img->SetNativeSize();
    EXPECT_EQ(img->rectTransform()->GetRect().Size(), glm::vec2(400, 100));
}

TEST_F(UiTest, OutlineDrawsFourShiftedCopiesUnderTheGraphic) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* img = MakeImage("Img", canvas->transform(), {0, 0}, {10, 10});
    img->SetColor({1, 1, 1, 0.5f});
    auto* outline = img->gameObject().AddComponent<Outline>();
    outline->SetEffectDistance({2, -2});
    outline->SetEffectColor({0, 0, 0, 1});
    const UiMesh& mesh = img->Mesh();
    ASSERT_EQ(mesh.vertices.size(), 20u);
    EXPECT_EQ(mesh.vertices[0].position, glm::vec2(-5 + 2, -5 - 2));
    EXPECT_FLOAT_EQ(mesh.vertices[0].color.a, 0.5f) << "effect alpha times the graphic's";
    EXPECT_EQ(mesh.vertices[16].color, Color(1, 1, 1, 0.5f)) << "the graphic itself last";
    outline->SetEnabled(false);
    EXPECT_EQ(img->Mesh().vertices.size(), 4u);
}

}  // namespace
}  // namespace engine
