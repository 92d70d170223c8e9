/*
 * Checks the meshes that Image builds by measuring them. A test puts an image on a canvas, sets
 * its properties, asks for Mesh() and compares covered area, vertex positions, texture points and
 * colours with numbers worked out by hand. Filled and sliced images run through tables of cases,
 * with helpers that test points and triangles against the geometry. The remaining tests are single
 * scenarios that change something between two reads of Mesh(), so a stale mesh would show up as
 * the old numbers.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/log/Log.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

using ui_test::UiTest;

// One row of the fill table. The area says how much is drawn and the probe says where, so a fill
// of the right size that grows from the wrong side still fails.
struct FillCase {
    const char* name;
    Image::FillMethod method;
    // Read together with the method: 0 is the left side for Horizontal, 1 the top for Vertical.
    int origin;
    bool clockwise;
    float amount;
    float area;       // fraction of the rectangle covered
    glm::vec2 probe;  // a point (fractions of the rectangle) that must be covered
};

// Tries the triangles one after another and stops at the first that holds the point; an empty mesh
// covers nothing.
bool Covers(const UiMesh& mesh, glm::vec2 p) {
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec2 a = mesh.vertices[mesh.indices[i]].position;
        const glm::vec2 b = mesh.vertices[mesh.indices[i + 1]].position;
        const glm::vec2 c = mesh.vertices[mesh.indices[i + 2]].position;
        // Cross product of the edge u-v with u-w: positive when w lies left of the edge, negative
        // when right, zero when on its line.
        auto side = [](glm::vec2 u, glm::vec2 v, glm::vec2 w) {
            return (v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x);
        };
        const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
        // Inside a triangle the three signs agree, whichever way it is wound. Zero counts as
        // neither sign, so a point on an edge is covered; only a mix of both signs puts it
        // outside.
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
    // Dividing by the full 20000 makes the tolerance a share as well: 1e-3 allows 20 square units.
    EXPECT_NEAR(mesh.Area() / (200.f * 100.f), c.area, 1e-3f);
    // The rectangle is centred on its pivot, so its lower-left corner is (-100, -50) and the probe
    // {0.1, 0.5} becomes (-80, 0).
    const glm::vec2 probe{-100 + c.probe.x * 200, -50 + c.probe.y * 100};
    EXPECT_TRUE(Covers(mesh, probe)) << "probe " << c.probe.x << ", " << c.probe.y;
}

using FM = Image::FillMethod;
// HorizontalFromLeft at 0.3 covers x from -100 to -40, which holds its probe at -80; from the
// right it covers 40 to 100. A radial quarter that starts at the bottom and turns clockwise is the
// lower-left quarter, hence the probe (-60, -30). Radial90Half is cut along the diagonal: at x =
// -60 the diagonal is at y = -30, and the probe at y = 30 lies above it.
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
    // Starts from the empty mesh, so an empty result must not stick: half of 100 x 10 is 500.
    img->SetFillAmount(0.5f);
    EXPECT_NEAR(img->Mesh().Area(), 500.f, 1e-3f) << "rebuilt after the change";
}

TEST_F(UiTest, MeshFollowsTheRectangleAndVersionTracksChanges) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* img = MakeImage("Img", canvas->transform(), {0, 0}, {100, 10});
    EXPECT_NEAR(img->Mesh().Area(), 1000.f, 1e-3f);
    // Read after the first Mesh() call, so that first build cannot account for the increase
    // checked below.
    const auto v = img->Version();
    img->rectTransform()->SetSizeDelta({50, 10});
    EXPECT_NEAR(img->Mesh().Area(), 500.f, 1e-3f);
    EXPECT_GT(img->Version(), v);
    // Colour is stored per vertex, so a change of colour alone has to reach the mesh too.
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
    // The 50 x 50 sprite grows by the smaller of 200 / 50 and 100 / 50, which is 2. The result is
    // 100 x 100 and leaves 50 units free on the left and on the right.
    EXPECT_NEAR(mesh.Area(), 100.f * 100.f, 1e-3f);
    EXPECT_FLOAT_EQ(mesh.vertices[0].position.x, -50.f) << "centred on the pivot";

    auto wide = std::make_shared<Sprite>();
    wide->name = "wide";
    wide->width = 400;
    wide->height = 100;
    // The override replaces the first sprite for drawing and for the native size. Here the width
    // is the limit: 200 / 400 = 0.5 gives 200 x 50.
    img->SetOverrideSprite(wide);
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
    // Four copies of a 4-vertex quad and the quad itself. This is an ASSERT because the reads at 0
    // and 16 below need those vertices to exist.
    ASSERT_EQ(mesh.vertices.size(), 20u);
    // The quad's lower-left corner (-5, -5) moved by the effect distance, so (-3, -7).
    EXPECT_EQ(mesh.vertices[0].position, glm::vec2(-5 + 2, -5 - 2));
    EXPECT_FLOAT_EQ(mesh.vertices[0].color.a, 0.5f) << "effect alpha times the graphic's";
    EXPECT_EQ(mesh.vertices[16].color, Color(1, 1, 1, 0.5f)) << "the graphic itself last";
    // Nothing on the image itself changes here, yet its mesh has to lose the 16 outline vertices.
    outline->SetEnabled(false);
    EXPECT_EQ(img->Mesh().vertices.size(), 4u);
}

// ---- Sliced -----------------------------------------------------------------

// A 40 x 20 sprite with a 10 left, 4 bottom, 6 right, 8 top border.
SpritePtr FrameSprite(float pixelsPerUnit = 100.f) {
    // A new sprite for each call, so a test may alter its own without affecting another case.
    auto s = std::make_shared<Sprite>();
    s->name = "Frame";
    s->width = 40;
    s->height = 20;
    // In the order left, bottom, right, top.
    s->border = {10.f, 4.f, 6.f, 8.f};
    s->pixelsPerUnit = pixelsPerUnit;
    return s;
}

// The line lists go in pairs by index: xs[i] belongs to us[i] and ys[i] to vs[i], so both lists of
// a pair need the same length. A position may appear twice when a column or row has shrunk to
// nothing, since two texture points then share it.
struct SliceCase {
    const char* name;
    glm::vec2 size;  // of the rectangle, centred on the pivot
    bool border;     // the sprite has its border (else none)
    bool fillCenter;
    float pixelsPerUnit;    // the sprite's
    std::vector<float> xs;  // the slice lines expected, left to right
    std::vector<float> ys;  // bottom to top
    std::vector<float> us;  // the texture points on them
    std::vector<float> vs;
    std::size_t triangles;
    float area;
};

// Every vertex lies on one of the expected lines with the texture point of
// that line: corners are not stretched, UVs sit on the border pixels.
void ExpectOnLines(const UiMesh& mesh, const SliceCase& c) {
    auto matches = [](float p, float t, const std::vector<float>& ps,
                      const std::vector<float>& ts) {
        // Position and texture point must match at the same index; a vertex on one line with the
        // texture point of another is an error.
        for (std::size_t i = 0; i < ps.size(); ++i) {
            if (std::abs(p - ps[i]) < 1e-4f && std::abs(t - ts[i]) < 1e-6f)
                return true;
        }
        return false;
    };
    // Goes by the indices, so vertices that no triangle uses are not checked.
    for (const std::uint32_t i : mesh.indices) {
        const UiVertex& v = mesh.vertices[i];
        EXPECT_TRUE(matches(v.position.x, v.uv.x, c.xs, c.us))
            << "x " << v.position.x << " u " << v.uv.x;
        EXPECT_TRUE(matches(v.position.y, v.uv.y, c.ys, c.vs))
            << "y " << v.position.y << " v " << v.uv.y;
    }
}

// No triangle is inverted or empty: all turn the way a plain quad's do.
void ExpectUpright(const UiMesh& mesh) {
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec2 a = mesh.vertices[mesh.indices[i]].position;
        const glm::vec2 b = mesh.vertices[mesh.indices[i + 1]].position;
        const glm::vec2 p = mesh.vertices[mesh.indices[i + 2]].position;
        // Negative means clockwise with y up. The comparison is strict, so a triangle of zero area
        // fails too: collapsed cells must be left out, not drawn flat.
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        EXPECT_LT(cross, 0.f) << "triangle " << i / 3;
    }
}

class SlicedTest : public UiTest, public ::testing::WithParamInterface<SliceCase> {};

TEST_P(SlicedTest, KeepsTheBordersAtTheirSizeAndStretchesTheRest) {
    const SliceCase& c = GetParam();
    Canvas* canvas = MakeCanvas("Canvas");
    Image* img = MakeImage("Panel", canvas->transform(), {0, 0}, c.size);
    SpritePtr sprite = FrameSprite(c.pixelsPerUnit);
    // Done before the image receives the sprite, so no mesh can have been built with the old
    // border.
    if (!c.border)
        std::const_pointer_cast<Sprite>(sprite)->border = glm::vec4(0.f);
    img->SetSprite(sprite);
    img->SetType(Image::Type::Sliced);
    img->SetFillCenter(c.fillCenter);
    const UiMesh& mesh = img->Mesh();
    EXPECT_EQ(mesh.indices.size(), c.triangles * 3);
    EXPECT_NEAR(mesh.Area(), c.area, 1e-2f) << "the pieces cover it once, without overlap";
    ExpectOnLines(mesh, c);
    ExpectUpright(mesh);
}

// As fractions of the 40 x 20 texture: 0.25 and 0.85 across, 0.2 and 0.6 up. They stay the same in
// the cases with a border, because resizing moves positions and not texture points.
constexpr float kU1 = 10.f / 40.f, kU2 = 1.f - 6.f / 40.f;
constexpr float kV1 = 4.f / 20.f, kV2 = 1.f - 8.f / 20.f;

// A full grid has 9 cells of 2 triangles, so 18. For SmallerThanItsBorders, 8 / 16 halves the left
// border to 5 and the right to 3, and both meet at x = 1; the rows meet at y = -1, and the 4
// corners make 8 triangles. JustAsWideAsItsBorders loses one column of 3 cells, leaving 12.
// WithoutCentre drops one cell of 184 x 88. Without a border the centre setting has no effect and
// a plain quad is drawn.
INSTANTIATE_TEST_SUITE_P(
    Cases, SlicedTest,
    ::testing::Values(SliceCase{"LargerThanTheSprite",
                                {200, 100},
                                true,
                                true,
                                100.f,
                                {-100, -90, 94, 100},
                                {-50, -46, 42, 50},
                                {0, kU1, kU2, 1},
                                {0, kV1, kV2, 1},
                                18,
                                200.f * 100.f},
                      // 8 wide for 16 of borders, 6 high for 12: each pair at half size.
                      SliceCase{"SmallerThanItsBorders",
                                {8, 6},
                                true,
                                true,
                                100.f,
                                {-4, 1, 1, 4},
                                {-3, -1, -1, 3},
                                {0, kU1, kU2, 1},
                                {0, kV1, kV2, 1},
                                8,
                                8.f * 6.f},
                      // As wide as its borders: no middle column, the rows still stretch.
                      SliceCase{"JustAsWideAsItsBorders",
                                {16, 50},
                                true,
                                true,
                                100.f,
                                {-8, 2, 2, 8},
                                {-25, -21, 17, 25},
                                {0, kU1, kU2, 1},
                                {0, kV1, kV2, 1},
                                12,
                                16.f * 50.f},
                      SliceCase{"WithoutCentre",
                                {200, 100},
                                true,
                                false,
                                100.f,
                                {-100, -90, 94, 100},
                                {-50, -46, 42, 50},
                                {0, kU1, kU2, 1},
                                {0, kV1, kV2, 1},
                                16,
                                200.f * 100.f - 184.f * 88.f},
                      // A sprite of 200 pixels per unit on a canvas of 100: half-size borders.
                      SliceCase{"DenserSprite",
                                {200, 100},
                                true,
                                true,
                                200.f,
                                {-100, -95, 97, 100},
                                {-50, -48, 46, 50},
                                {0, kU1, kU2, 1},
                                {0, kV1, kV2, 1},
                                18,
                                200.f * 100.f},
                      SliceCase{"SpriteWithoutBorderDrawsAsSimple",
                                {200, 100},
                                false,
                                false,
                                100.f,
                                {-100, 100},
                                {-50, 50},
                                {0, 1},
                                {0, 1},
                                2,
                                200.f * 100.f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, SlicedBordersFollowTheCanvasReferencePixelsPerUnit) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* img = MakeImage("Panel", canvas->transform(), {0, 0}, {200, 100});
    img->SetSprite(FrameSprite());
    img->SetType(Image::Type::Sliced);
    EXPECT_FLOAT_EQ(img->Mesh().vertices[1].position.x, -90.f) << "10 px border, 1 px per unit";
    // The canvas takes 200 pixels for a unit where the sprite has 100.
    canvas->SetReferencePixelsPerUnit(200.f);
    // 100 / 200: sprite pixels per canvas unit. The 10 pixel border is now 20 units wide, which
    // moves its line from -90 to -80.
    EXPECT_FLOAT_EQ(img->PixelsPerUnit(), 0.5f);
    EXPECT_FLOAT_EQ(img->Mesh().vertices[1].position.x, -80.f) << "rebuilt: 2 units a pixel";
    canvas->SetReferencePixelsPerUnit(0.f);
    EXPECT_FLOAT_EQ(canvas->ReferencePixelsPerUnit(), 200.f) << "a non-positive value is refused";
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "reference pixels per unit 0 ignored"));
    // Also uses the 200 that survived the refused value: 40 / 0.5 by 20 / 0.5 is 80 x 40.
    img->SetNativeSize();
    EXPECT_EQ(img->rectTransform()->GetRect().Size(), glm::vec2(80, 40));
}

}  // namespace
}  // namespace engine
