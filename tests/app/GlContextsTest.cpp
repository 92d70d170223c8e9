#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "HiddenWindow.h"
#include "UnlockAll.h"
#include "boot/GameApp.h"
#include "boot/Launch.h"
#include "core/StaticState.h"
#include "engine/backend/sdl/SdlDriver.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::sdl::GlApi;

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
};

// The late game (every object unlocked, grown in) drawn once through each
// kind of OpenGL, from the same state of the same game: the renderer only
// reads the game, so the two pictures differ only where the drivers round
// differently.
class GlContextsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        island::GameConfig config = testing_support::OffscreenGameConfig(tmp.Path());
        game = island::GameApp::Boot(config);
        ASSERT_NE(game, nullptr);
    }
    void TearDown() override {
        game.reset();
        island::StaticState::ResetAll();
    }
    std::unique_ptr<engine::sdl::SdlDriver> Open(GlApi gl, std::string& error) {
        engine::sdl::WindowSettings settings = testing_support::HiddenWindow(270, 480);
        settings.msaaSamples = 4;  // as `island screenshot` draws
        settings.gl = gl;
        return engine::sdl::SdlDriver::Open(*game, settings, error);
    }
    Picture Shoot(engine::sdl::SdlDriver& driver, const char* name) {
        const fs::path file = tmp.Path() / name;
        std::string error;
        EXPECT_TRUE(driver.SaveScreenshot(file, nullptr, error)) << error;
        Picture p;
        int n = 0;
        unsigned char* data = stbi_load(file.c_str(), &p.w, &p.h, &n, 3);
        EXPECT_NE(data, nullptr) << file;
        if (data) {
            p.rgb.assign(data, data + static_cast<std::size_t>(p.w) * p.h * 3);
            stbi_image_free(data);
        }
        if (const char* keep = std::getenv("KEEP_FRAME"))
            fs::copy_file(file, fs::path(keep) / name, fs::copy_options::overwrite_existing);
        return p;
    }
    testing_support::TempDir tmp;
    std::unique_ptr<engine::Engine> game;
};

TEST_F(GlContextsTest, TheLateGameLooksTheSameThroughOpenGlEsAsThroughDesktopGl) {
    std::string error;
    auto desktop = Open(GlApi::Desktop, error);
    if (!desktop)
        GTEST_SKIP() << "no desktop OpenGL here: " << error;
    ASSERT_FALSE(desktop->IsEs());
    for (int i = 0; i < 600 && !island::Launch::Instance()->isInit; ++i)
        desktop->Step(1, 1.f / 60.f);
    ASSERT_GT(island::app::UnlockEverything(*game), 10);
    desktop->RunFor(4.0, 60.f);  // the camera pulls back, the objects grow in
    const Picture a = Shoot(*desktop, "desktop.png");
    desktop.reset();

    auto es = Open(GlApi::Es, error);
    if (!es)
        GTEST_SKIP() << "no OpenGL ES 3.0 here: " << error;
    ASSERT_TRUE(es->IsEs()) << es->Description();
    const Picture b = Shoot(*es, "es.png");
    ASSERT_EQ(a.w, b.w);
    ASSERT_EQ(a.h, b.h);
    ASSERT_FALSE(a.rgb.empty());

    // The picture is the island, not a blank: much of it is warmer than the sea.
    std::size_t warm = 0, moved = 0;
    long total = 0;
    for (std::size_t i = 0; i < a.rgb.size(); i += 3) {
        warm += a.rgb[i] > a.rgb[i + 2] + 40;
        int worst = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            const int d = std::abs(a.rgb[i + c] - b.rgb[i + c]);
            worst = std::max(worst, d);
            total += d;
        }
        moved += worst > 24;
    }
    const std::size_t pixels = a.rgb.size() / 3;
    EXPECT_GT(warm, pixels / 10) << "the late-game island fills much of the picture";
    // Rounding may move a few edge pixels of a polygon or a glyph; nothing more.
    EXPECT_LT(moved, pixels / 500) << moved << " of " << pixels << " pixels differ";
    EXPECT_LT(static_cast<double>(total) / static_cast<double>(a.rgb.size()), 0.5);
}

}  // namespace
