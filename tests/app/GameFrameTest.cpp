/*
 * Draws the booted game offscreen and judges it by the colours in saved screenshots. PixelAt finds
 * the pixel where a world point appears, and WhiteIn turns a HUD rectangle into a mask of
 * near-white pixels. Both save a PNG, load it again and turn the engine's rows, counted from the
 * bottom, into image rows counted from the top. The land and sea checks compare colour channels by
 * margins instead of exact values, which leaves room for differences in shading.
 */
#include <stdlib.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "HiddenWindow.h"
#include "boot/GameApp.h"
#include "core/StaticState.h"
#include "engine/backend/sdl/SdlDriver.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameMgr.h"
#include "support/EngineFixture.h"
#include "ui/windows/GameWindow.h"

namespace {

// The real game, booted in this process with its scene, drawn through SDL's
// offscreen driver after a few seconds of play.
class GameFrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        island::GameConfig config = testing_support::OffscreenGameConfig(tmp.Path());
        game = island::GameApp::Boot(config);
        ASSERT_NE(game, nullptr);
        engine::sdl::WindowSettings settings = testing_support::HiddenWindow(270, 480);
        std::string error;
        driver = engine::sdl::SdlDriver::Open(*game, settings, error);
        if (!driver)
            GTEST_SKIP() << "no offscreen OpenGL here: " << error;
        // Three simulated seconds, 180 frames, for the boot to finish and the scene and HUD to be
        // there before a test looks them up.
        driver->RunFor(3.0, 60.f);
    }
    void TearDown() override {
        driver.reset();
        game.reset();
        island::StaticState::ResetAll();
    }
    struct Rgb {
        int r, g, b;
    };
    Rgb PixelAt(const glm::vec3& world) {
        const auto file = tmp.Path() / "frame.png";
        std::string error;
        EXPECT_TRUE(driver->SaveScreenshot(file, nullptr, error)) << error;
        int w = 0, h = 0, n = 0;
        // The 3 asks stb_image for red, green and blue whatever the file holds, hence the stride
        // of three bytes below; n receives the file's own channel count and is not used.
        unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 3);
        EXPECT_NE(px, nullptr);
        const glm::vec3 s = engine::Camera::Main()->WorldToScreenPoint(world);
        // In a picture 480 high, screen y = 0 is row 479 and y = 479 is row 0.
        const int x = static_cast<int>(s.x), y = h - 1 - static_cast<int>(s.y);
        EXPECT_TRUE(x >= 0 && y >= 0 && x < w && y < h) << x << "," << y;
        // The check above records a failure without leaving the method, so the clamp keeps the
        // index inside the picture. With a width of 270, column 5 of row 2 starts at byte (2 * 270
        // + 5) * 3 = 1635.
        const unsigned char* c = px + (std::clamp(y, 0, h - 1) * w + std::clamp(x, 0, w - 1)) * 3;
        Rgb rgb{c[0], c[1], c[2]};
        stbi_image_free(px);
        return rgb;
    }
    // The near-white pixels inside a UI element's rectangle, as a mask.
    std::vector<bool> WhiteIn(const engine::RectTransform& rt) {
        const auto file = tmp.Path() / "hud.png";
        std::string error;
        EXPECT_TRUE(driver->SaveScreenshot(file, nullptr, error)) << error;
        int w = 0, h = 0, n = 0;
        unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 3);
        EXPECT_NE(px, nullptr);
        glm::vec3 corners[4];
        rt.GetWorldCorners(corners);  // screen pixels: the HUD is an overlay
        std::vector<bool> mask;
        // Corner 0 supplies the lower bounds and corner 2 the upper ones, which are left out. The
        // mask runs row by row from the bottom, so two masks of an unchanged rectangle can be
        // compared element by element.
        for (int y = static_cast<int>(corners[0].y); y < static_cast<int>(corners[2].y); ++y) {
            for (int x = static_cast<int>(corners[0].x); x < static_cast<int>(corners[2].x); ++x) {
                const int row = std::clamp(h - 1 - y, 0, h - 1), col = std::clamp(x, 0, w - 1);
                const unsigned char* c = px + (row * w + col) * 3;
                // All three channels have to be bright, so a strong colour such as 255, 255, 0
                // does not count as white.
                mask.push_back(c[0] > 215 && c[1] > 215 && c[2] > 215);
            }
        }
        stbi_image_free(px);
        return mask;
    }

    testing_support::TempDir tmp;
    std::unique_ptr<engine::Engine> game;
    std::unique_ptr<engine::sdl::SdlDriver> driver;
};

TEST_F(GameFrameTest, TheIslandsFirstLandIsSandSurroundedByTealSea) {
    ASSERT_NE(engine::Camera::Main(), nullptr);
    engine::GameObject* land = engine::GameObject::Find("Land_00_0");
    ASSERT_NE(land, nullptr) << "the scene's first land tile";
    ASSERT_TRUE(land->ActiveInHierarchy());
    // The top of the tile at its middle: warm sand.
    const glm::vec3 top = land->transform().Position() + glm::vec3(0.f, 0.05f, 0.f);
    const Rgb sand = PixelAt(top);
    // Red must lead blue by more than 40 and green by more than 20: 230, 200, 150 would pass, an
    // even grey would not.
    EXPECT_GT(sand.r, sand.b + 40) << sand.r << "," << sand.g << "," << sand.b;
    EXPECT_GT(sand.g, sand.b + 20);
    // Out at sea level beyond the start (land of later stages, not yet
    // there): teal.
    const Rgb sea = PixelAt(top + glm::vec3(0.f, -0.35f, 6.f));
    EXPECT_GT(sea.g, sea.r + 50) << sea.r << "," << sea.g << "," << sea.b;
    EXPECT_GT(sea.b, sea.r + 50);
}

TEST_F(GameFrameTest, TheHudsCountersAreDrawnWhereTheirLabelsAre) {
    island::GameWindow* hud = island::GameWindow::Instance();
    ASSERT_NE(hud, nullptr);
    const auto* label = hud->txtWood->gameObject().GetComponent<engine::RectTransform>();
    const std::vector<bool> ten = WhiteIn(*label);
    const auto lit = [](const std::vector<bool>& m) {
        return std::count(m.begin(), m.end(), true);
    };
    EXPECT_GT(lit(ten), 12) << "white text on the dark counter";
    EXPECT_LT(lit(ten), static_cast<long>(ten.size()) / 2) << "the pill shows around it";
    island::GameMgr::Instance()->Wood->SetValue(888);
    // Six frames, so that the HUD has taken up the new count before the second screenshot.
    driver->RunFor(0.1, 60.f);
    const std::vector<bool> more = WhiteIn(*label);
    EXPECT_GT(lit(more), lit(ten)) << "three wide digits light more than \"10\"";
    EXPECT_NE(more, ten);
}

}  // namespace
