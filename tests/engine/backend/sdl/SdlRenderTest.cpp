/*
 * Draws frames into an offscreen picture and judges the SDL renderer by the colours of single
 * pixels. A test fills a DrawList with rectangles, text or meshes, hands it to Shoot, and reads
 * the returned Picture with At, where row 0 is the top. Step moves the game clock on. Where two
 * shots are compared with no Step between them, the test relies on the clock standing still, so
 * that the overlay is the one difference. The limits are loose bands of colour rather than exact
 * values, since light and water vary the shades.
 */
#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "OffscreenGl.h"
#include "engine/backend/sdl/DrawList.h"
#include "engine/backend/sdl/Renderer.h"
#include "engine/object/GameObject.h"
#include "engine/render/Mesh.h"

namespace {

using testing_support::OffscreenGlTest;
using testing_support::Picture;

// A box of side `size` centred on the origin, in one colour.
engine::MeshPtr Cube(float size, engine::Color color) {
    engine::Mesh box = engine::Mesh::Box(glm::vec3(size));
    // One colour for each corner, so the colour array keeps the same length as the positions.
    box.colors.assign(box.positions.size(), color);
    return std::make_shared<engine::Mesh>(std::move(box));
}

// Position is the top left corner in pixels and size runs right and down from it. The fields not
// set here keep their defaults, which draw a plain filled rectangle.
engine::sdl::UiDraw Rect(glm::vec2 pos, glm::vec2 size, engine::Color color) {
    engine::sdl::UiDraw d;
    d.position = pos;
    d.size = size;
    d.color = color;
    return d;
}

// Green and blue must both lead red by more than 50, so greys and whites fail however bright they
// are: (200,210,215) has leads of only 10 and 15. The cap on red and the floor on green shut out
// pale and near-black blues.
bool IsTealSea(const Picture::Rgb& c) {
    return c.g - c.r > 50 && c.b - c.r > 50 && c.r < 100 && c.g > 90;
}

TEST_F(OffscreenGlTest, TheBottomOfTheFrameIsTealSeaAndTheTopIsLighterSky) {
    Step(3);
    const Picture p = Shoot();
    ASSERT_EQ(p.width, width);
    ASSERT_EQ(p.height, height);
    for (int x : {width / 4, width / 2, width * 3 / 4}) {
        const auto c = p.At(x, height - 10);
        EXPECT_TRUE(IsTealSea(c)) << "at x " << x << ": " << c.r << "," << c.g << "," << c.b;
    }
    const auto sky = p.At(width / 2, 1);
    const auto sea = p.At(width / 2, height - 10);
    // The sums cover three channels, so 150 means the sky is on average 50 levels brighter in
    // each.
    EXPECT_GT(sky.r + sky.g + sky.b, sea.r + sea.g + sea.b + 150);
    EXPECT_GE(sky.b, sky.r);
}

// The calm water holds still; the sun's glints on it come and go.
TEST_F(OffscreenGlTest, TheSeasGlintsComeAndGoWithTheGameClockOverStillWater) {
    const Picture before = Shoot();
    // 90 steps are 1.5 s of game time, at 60 steps a second.
    Step(90);
    const Picture after = Shoot();
    int changed = 0, sea = 0;
    for (int y = height / 2; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto a = before.At(x, y), b = after.At(x, y);
            ++sea;
            // The comparison binds looser than the sums, so this adds 1 for a pixel whose three
            // differences total more than 6, and 0 otherwise. Smaller shifts count as still water.
            changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 6;
        }
    }
    EXPECT_GT(changed, 10) << "no glint came or went in 1.5 s of game time";
    // Glints may touch less than a twentieth of the lower half; a sea that moved as a whole would
    // change far more.
    EXPECT_LT(changed, sea / 20) << "the water itself moved";
}

TEST_F(OffscreenGlTest, UiRectanglesAreDrawnTopDownAndBlendOverTheScene) {
    const Picture plain = Shoot();
    engine::sdl::DrawList overlay;
    overlay.ui.push_back(Rect({10, 10}, {40, 40}, {1.f, 0.f, 0.f, 1.f}));
    // This band starts at row 200, well below the red square, so the two blends can't mix at the
    // sampled points.
    overlay.ui.push_back(Rect({0, 200}, {width, 60}, {1.f, 1.f, 1.f, 0.5f}));
    const Picture p = Shoot(&overlay);

    const auto red = p.At(30, 30);
    EXPECT_EQ(red.r, 255);
    EXPECT_LE(red.g, 1);
    EXPECT_LE(red.b, 1);
    // The picture is not upside down: the bottom-left corner is still sea.
    EXPECT_TRUE(IsTealSea(p.At(30, height - 10)));

    // Half-transparent white lands midway between the scene and 255: a channel of 40 underneath
    // becomes about 147. The plain shot supplies the value underneath, and 3 levels are left for
    // rounding.
    const auto under = plain.At(90, 230), over = p.At(90, 230);
    EXPECT_NEAR(over.r, (under.r + 255) / 2, 3);
    EXPECT_NEAR(over.g, (under.g + 255) / 2, 3);
    EXPECT_NEAR(over.b, (under.b + 255) / 2, 3);
}

TEST_F(OffscreenGlTest, TextIsDrawnInsideItsBox) {
    engine::sdl::DrawList overlay;
    // A white box of the same extent lies behind the text, so dark pixels inside it can come only
    // from the letters. It is pushed first because later entries are painted over earlier ones.
    overlay.ui.push_back(Rect({10, 100}, {160, 60}, {1.f, 1.f, 1.f, 1.f}));
    engine::sdl::UiDraw text;
    text.kind = engine::sdl::UiDraw::Kind::Text;
    text.text = "HH";
    text.position = {10, 100};
    text.size = {160, 60};
    text.fontSize = 40;
    text.color = {0.f, 0.f, 0.f, 1.f};
    overlay.ui.push_back(text);
    const Picture p = Shoot(&overlay);
    int dark = 0;
    for (int y = 100; y < 160; ++y) {
        for (int x = 10; x < 170; ++x)
            dark += p.At(x, y).r < 100;
    }
    // Two bold capitals 40 px high cover several hundred pixels.
    EXPECT_GT(dark, 300);
    // Centred: the box's left and right ends stay white.
    for (int y = 100; y < 160; y += 5) {
        // These columns lie 4 and 5 pixels inside the box's ends, so text pushed against either
        // side would darken one of them.
        EXPECT_GT(p.At(14, y).r, 240);
        EXPECT_GT(p.At(165, y).r, 240);
    }
}

TEST_F(OffscreenGlTest, AMeshIsLitInItsOwnColourInFrontOfTheSea) {
    engine::sdl::DrawList overlay;
    overlay.meshes.push_back(
        {Cube(5.f, {0.9f, 0.15f, 0.1f, 1.f}), glm::mat4(1.f), engine::Color{1.f}});
    const Picture p = Shoot(&overlay);
    // No camera object is made here, so the view built from an empty first argument has to match
    // the one Shoot draws with; otherwise the points below would land on the wrong pixels.
    const engine::sdl::View view = engine::sdl::Renderer::MakeView({}, width, height);
    auto pixel = [&](glm::vec3 world) {
        // Dividing by w gives coordinates from -1 to 1, which are then scaled to pixels. Y is
        // flipped because it points up there while picture rows run down: 1 becomes row 0 and 0
        // the middle row.
        const glm::vec4 clip = view.viewProjection * glm::vec4(world, 1.f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return p.At(static_cast<int>((ndc.x * 0.5f + 0.5f) * width),
                    static_cast<int>((0.5f - ndc.y * 0.5f) * height));
    };
    // A side of 5 puts the top face at y 2.5 and the near face at z -2.5, so these are the middles
    // of two faces.
    const auto top = pixel({0.f, 2.5f, 0.f});
    const auto front = pixel({0.f, 0.f, -2.5f});
    for (const auto& c : {top, front}) {
        EXPECT_GT(c.r, c.g + 80) << c.r << "," << c.g << "," << c.b;
        EXPECT_GT(c.r, c.b + 80);
    }
    // The sunlit top is brighter than the front, and neither is washed out.
    EXPECT_GT(top.r, front.r + 20);
    // The box's own green is only 0.15, so a high green here would mean that light had bleached
    // the red.
    EXPECT_LT(top.g, 90);
}

// Shallow water shows what lies under it, less the deeper it lies; open water
// with nothing under it keeps the sea's own colour.
TEST_F(OffscreenGlTest, WhatLiesUnderTheSeaShowsThroughFadingWithDepth) {
    const engine::sdl::View view = engine::sdl::Renderer::MakeView({}, width, height);
    // A cube of side 3.5 reaches 1.75 above its centre, hence the extra 1.75 in the translation.
    // At depth 0.5 the centre is at y -3.25 and the top at -1.5, half a unit under the sea.
    const float depths[] = {0.5f, 2.5f, 5.f};  // below the sea (at -1)
    const float xs[] = {-5.f, 0.f, 5.f};
    engine::sdl::DrawList overlay;
    for (int i = 0; i < 3; ++i)
        overlay.meshes.push_back(
            {Cube(3.5f, {0.95f, 0.1f, 0.1f, 1.f}),
             glm::translate(glm::mat4(1.f), {xs[i], -1.f - depths[i] - 1.75f, 0.f}),
             engine::Color{1.f}});
    const Picture plain = Shoot();
    const Picture p = Shoot(&overlay);
    auto at = [&](const Picture& pic, glm::vec3 world) {
        const glm::vec4 clip = view.viewProjection * glm::vec4(world, 1.f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return pic.At(static_cast<int>((ndc.x * 0.5f + 0.5f) * width),
                      static_cast<int>((0.5f - ndc.y * 0.5f) * height));
    };
    // Higher than any difference of two channels can be, so the first cube passes the "fainter"
    // check and each later one is held against the cube before it.
    int last = 1000;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(depths[i]);
        const glm::vec3 top(xs[i], -1.f - depths[i], 0.f);
        const auto c = at(p, top), sea = at(plain, top);
        // Taking off the plain sea at the same pixel leaves just the red that the cube adds.
        const int red = c.r - sea.r;
        EXPECT_GT(red, 15) << "shows through: " << c.r << "," << c.g << "," << c.b;
        EXPECT_LT(red, last) << "fainter than the shallower one";
        // The cube's own green is 0.1, about 26 of 255, so most of this must come from the water
        // over it.
        EXPECT_GT(c.g, 60) << "under water, not on top of it";
        last = red;
    }
    // Beside them, the same sea as without them.
    const auto open = at(p, {0.f, -1.f, 8.f}), alone = at(plain, {0.f, -1.f, 8.f});
    EXPECT_NEAR(open.r, alone.r, 2);
    EXPECT_NEAR(open.g, alone.g, 2);
    EXPECT_NEAR(open.b, alone.b, 2);
}

TEST_F(OffscreenGlTest, BrokenMeshesAreSkippedNotDrawnOutOfBounds) {
    auto broken = std::make_shared<engine::Mesh>();
    broken->positions.resize(3);
    // Index 7 points past the three positions.
    broken->indices = {0, 1, 7};
    // Past the merge size, so it is drawn from buffers of its own.
    auto bigBroken = std::make_shared<engine::Mesh>(engine::Mesh::Sphere(1.f, 48, 32));
    bigBroken->name = "BrokenBall";
    // One index far out of range, at the very end of an otherwise valid sphere, so a check of only
    // the first indices would miss it.
    bigBroken->indices.back() = 1u << 30;
    engine::sdl::DrawList overlay;
    overlay.meshes.push_back({broken, glm::mat4(1.f), engine::Color{1.f}});
    overlay.meshes.push_back({bigBroken, glm::mat4(1.f), engine::Color{1.f}});
    overlay.meshes.push_back(
        {std::make_shared<engine::Mesh>(), glm::mat4(1.f), engine::Color{1.f}});
    const Picture p = Shoot(&overlay);
    EXPECT_TRUE(IsTealSea(p.At(width / 2, height / 2)));
    // The name given above is what ties the warning to this mesh.
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "BrokenBall"));
}

TEST_F(OffscreenGlTest, AScreenshotThatCannotBeWrittenSaysSoAndLeavesNoFile) {
    // The folder "missing" is not created here, so opening the file for writing has to fail.
    const auto file = tmp.Path() / "missing" / "shot.png";
    std::string error;
    EXPECT_FALSE(sdl->SaveScreenshot(file, nullptr, error));
    // The message must name the file, so that a reader of the error knows which picture was lost.
    EXPECT_NE(error.find("shot.png"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
