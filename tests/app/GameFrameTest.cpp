#include <stdlib.h>

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "boot/GameApp.h"
#include "core/StaticState.h"
#include "engine/backend/sdl/SdlDriver.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "support/EngineFixture.h"

namespace {

// The real game, booted in this process with its scene, drawn through SDL's
// offscreen driver after a few seconds of play.
class GameFrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        island::StaticState::ResetAll();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("MESA_SHADER_CACHE_DIR", (tmp.Path() / "mesa").string().c_str(), 1);
        island::GameConfig config;
        config.resourceRoot = ISLAND_RESOURCE_DIR;
        game = island::GameApp::Boot(config);
        ASSERT_NE(game, nullptr);
        engine::sdl::WindowSettings settings;
        settings.width = 270;
        settings.height = 480;
        settings.visible = false;
        settings.vsync = false;
        settings.audio = false;
        std::string error;
        driver = engine::sdl::SdlDriver::Open(*game, settings, error);
        if (!driver)
            GTEST_SKIP() << "no offscreen OpenGL here: " << error;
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
        unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 3);
        EXPECT_NE(px, nullptr);
        const glm::vec3 s = engine::Camera::Main()->WorldToScreenPoint(world);
        const int x = static_cast<int>(s.x), y = h - 1 - static_cast<int>(s.y);
        EXPECT_TRUE(x >= 0 && y >= 0 && x < w && y < h) << x << "," << y;
        const unsigned char* c = px + (std::clamp(y, 0, h - 1) * w + std::clamp(x, 0, w - 1)) * 3;
        Rgb rgb{c[0], c[1], c[2]};
        stbi_image_free(px);
        return rgb;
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
    EXPECT_GT(sand.r, sand.b + 40) << sand.r << "," << sand.g << "," << sand.b;
    EXPECT_GT(sand.g, sand.b + 20);
    // Out at sea level beyond the start (land of later stages, not yet
    // there): teal.
    const Rgb sea = PixelAt(top + glm::vec3(0.f, -0.35f, 6.f));
    EXPECT_GT(sea.g, sea.r + 50) << sea.r << "," << sea.g << "," << sea.b;
    EXPECT_GT(sea.b, sea.r + 50);
}

}  // namespace
