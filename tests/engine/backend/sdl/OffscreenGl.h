#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <stb_image.h>

#include "engine/backend/sdl/SdlDriver.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace testing_support {

// An RGB picture read back from a PNG, top row first.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    bool Load(const std::filesystem::path& file) {
        int n = 0;
        unsigned char* data = stbi_load(file.string().c_str(), &width, &height, &n, 3);
        if (!data)
            return false;
        rgb.assign(data,
                   data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
        stbi_image_free(data);
        return true;
    }
    struct Rgb {
        int r, g, b;
    };
    Rgb At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                               static_cast<std::size_t>(x)) *
                              3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

// A headless engine with an SDL window drawn through the offscreen (EGL)
// driver, so no X server is needed; Mesa's shader cache goes to a folder of
// the test. Tests skip, saying why, where no offscreen GL is available.
// KEEP_FRAME=path keeps a copy of the last frame shot, to look at.
class OffscreenGlTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("MESA_SHADER_CACHE_DIR", (tmp.Path() / "mesa").string().c_str(), 1);
        engine::sdl::WindowSettings settings;
        settings.width = width;
        settings.height = height;
        settings.visible = false;
        settings.vsync = false;
        settings.audio = false;
        std::string error;
        sdl = engine::sdl::SdlDriver::Open(Eng(), settings, error);
        if (!sdl)
            GTEST_SKIP() << "no offscreen OpenGL here: " << error;
    }
    void TearDown() override {
        sdl.reset();
        EngineTest::TearDown();
    }
    Picture Shoot(const engine::sdl::DrawList* overlay = nullptr) {
        const auto file = tmp.Path() / "frame.png";
        std::string error;
        EXPECT_TRUE(sdl->SaveScreenshot(file, overlay, error)) << error;
        Picture p;
        EXPECT_TRUE(p.Load(file));
        if (const char* keep = std::getenv("KEEP_FRAME"))
            std::filesystem::copy_file(file, keep,
                                       std::filesystem::copy_options::overwrite_existing);
        return p;
    }

    // The frame's main camera at `from`, looking at `to`, 50 degrees high.
    static engine::Camera* AddMainCamera(glm::vec3 from, glm::vec3 to) {
        engine::GameObject* go = engine::GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        auto* camera = go->AddComponent<engine::Camera>();
        camera->fieldOfView = 50.f;
        go->transform().SetPosition(from);
        go->transform().LookAt(to);
        return camera;
    }

    // A plain coloured panel stretched between anchors `min` and `max`.
    static engine::RectTransform* Panel(engine::Transform* parent, glm::vec2 min, glm::vec2 max,
                                        engine::Color color) {
        engine::RectTransform* rt = engine::CreateUiObject("Panel", parent);
        rt->SetAnchors(min, max);
        rt->SetSizeDelta({0.f, 0.f});
        rt->SetAnchoredPosition({0.f, 0.f});
        rt->gameObject().AddComponent<engine::Image>()->SetColor(color);
        return rt;
    }

    static constexpr int width = 180;
    static constexpr int height = 320;
    TempDir tmp;
    std::unique_ptr<engine::sdl::SdlDriver> sdl;
};

}  // namespace testing_support
