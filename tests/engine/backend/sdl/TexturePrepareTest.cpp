/*
 * Compares the textures GlResourceCache makes from a batch given to Prepare with those it makes
 * when Texture first asks for them, and checks what an undecodable picture leads to. The sprites
 * are built in memory, from raw pixels or from encoded bytes. Comparing means reading each mip
 * level back from the GPU, so that part is built and run only with desktop OpenGL.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "OffscreenGl.h"
#include "engine/backend/sdl/Gl.h"
#include "engine/backend/sdl/GlResourceCache.h"
#include "engine/log/Log.h"
#include "engine/resources/Sprite.h"

namespace {

using engine::Log;
using engine::LogLevel;
using engine::SpritePtr;

// Pictures decoded and halved side by side on other threads become the
// textures that one-by-one uploads make, and a broken one is said once.
class TexturePrepareTest : public testing_support::OffscreenGlTest {
  protected:
    // A width x height picture of a pattern that differs by `seed`.
    static SpritePtr Pattern(int width, int height, int seed) {
        auto s = std::make_shared<engine::Sprite>();
        s->width = width;
        s->height = height;
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4));
        // Neighbouring bytes differ by 37 modulo 256, and the seed shifts the start: seed 1 begins
        // 11, 48, 85. Flat pictures would hide a wrongly halved level.
        for (std::size_t i = 0; i < rgba.size(); ++i)
            rgba[i] =
                static_cast<std::uint8_t>((i * 37 + static_cast<std::size_t>(seed) * 11) % 256);
        s->SetPixels(std::move(rgba));
        return s;
    }
    static SpritePtr Broken() {
        auto s = std::make_shared<engine::Sprite>();
        s->width = s->height = 4;
        s->SetEncoded({1, 2, 3, 4, 5}, "Broken.png");
        return s;
    }
#if !ISLAND_GLES_ONLY
    // Every level of a texture, as stored (desktop OpenGL alone reads a
    // texture back; a GLES build has not the calls to).
    static std::vector<std::vector<std::uint8_t>> Levels(unsigned texture) {
        std::vector<std::vector<std::uint8_t>> levels;
        glBindTexture(GL_TEXTURE_2D, texture);
        // OpenGL reports a size of 0 for a level that was not defined, which ends the loop.
        for (int level = 0;; ++level) {
            GLint w = 0, h = 0;
            glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
            if (w <= 0 || h <= 0)
                break;
            std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4));
            // Rows must be packed tightly to fit w * h * 4 bytes; an alignment of 8 would pad rows
            // of odd width and write past the end.
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
            levels.push_back(std::move(rgba));
        }
        return levels;
    }
#endif
};

#if !ISLAND_GLES_ONLY
TEST_F(TexturePrepareTest, PreparedPicturesUploadAsThoseMadeOneByOne) {
    // The build guard tells only that the read-back calls exist; the context running may still be
    // a GLES one.
    if (!engine::sdl::gl::IsDesktop())
        GTEST_SKIP() << "reading textures back needs desktop OpenGL";
    const std::vector<SpritePtr> sprites = {Pattern(37, 20, 1), Pattern(64, 64, 2),
                                            Pattern(5, 90, 3)};
    engine::sdl::GlResourceCache alone, together;
    // One picture is given twice and one entry is null. The equal upload counts at the end show
    // that neither costs an extra upload.
    together.Prepare({sprites[0], sprites[1], sprites[0], sprites[2], nullptr});
    for (const SpritePtr& s : sprites) {
        const unsigned a = alone.Texture(s);
        const unsigned b = together.Texture(s);
        // If both caches fell back to the white texture, their levels would match and prove
        // nothing.
        ASSERT_NE(a, alone.WhiteTexture());
        const auto levels = Levels(a);
        // Even the smallest chain passes: 37 x 20 halves through widths 37, 18, 9, 4, 2 and 1, six
        // levels.
        EXPECT_GT(levels.size(), 4u) << "a chain down to one pixel";
        EXPECT_EQ(Levels(b), levels);
    }
    EXPECT_EQ(together.Uploads(), alone.Uploads());
}
#endif

TEST_F(TexturePrepareTest, ABrokenPictureIsSaidOnceAndDrawsPlainWhite) {
    engine::sdl::GlResourceCache cache;
    const SpritePtr broken = Broken();
    cache.Prepare({Pattern(8, 8, 1), broken});
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Broken.png unreadable"));
    EXPECT_EQ(cache.Texture(broken), cache.WhiteTexture());
    // Counted after Texture has also been asked for the broken picture, so a second report from
    // there would make it 2.
    EXPECT_EQ(Log::Count(LogLevel::Error), 1u);
}

}  // namespace
