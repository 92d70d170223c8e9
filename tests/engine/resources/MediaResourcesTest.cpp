/*
 * Loads pictures, materials, sounds and templates from the test data folder and checks what
 * callers receive: shared objects with the right fields, or null. Paths are given without an
 * extension and relative to ResourceRoot(). A null pointer does not say why a load failed, so the
 * tests also read the in-memory log: a file that is absent or of another kind leaves no error,
 * while an unreadable one leaves an error naming it. The last test follows a clip from a template
 * into live AudioSource copies.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/resources/Resources.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

class MediaResourcesTest : public testing_support::EngineTest {
  protected:
    std::filesystem::path ResourceRoot() const override {
        return std::filesystem::path(ISLAND_TEST_DATA_DIR) / "resources";
    }
    Resources& Res() { return Eng().GetResources(); }
};

TEST_F(MediaResourcesTest, SpriteDecodesToRgbaRowsFromTheTopOnFirstUseAndIsCached) {
    SpritePtr coin = Res().LoadSprite("Atlas/Icons/Coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->name, "Coin");
    EXPECT_EQ(coin->width, 3);
    EXPECT_EQ(coin->height, 2);
    // Has to come before the first Pixels() call, because that call does the decoding and would
    // make this check fail.
    EXPECT_FALSE(coin->PixelsDecoded())
        << "the size comes from the header; pixels wait for a renderer";
    // Six pixels of four bytes give 24. The call itself triggers the decoding, so PixelsDecoded()
    // is true right after it.
    ASSERT_EQ(coin->Pixels().size(), 3u * 2u * 4u);
    EXPECT_TRUE(coin->PixelsDecoded());
    auto pixel = [&](int x, int y) {
        // Rows follow each other without padding, top row first: pixel (2, 1) starts at (1 * 3 +
        // 2) * 4 = 20, the last four of the 24 bytes.
        const auto* p = &coin->Pixels()[static_cast<std::size_t>((y * 3 + x) * 4)];
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(pixel(0, 0), (std::array<int, 4>{255, 0, 0, 255})) << "top left is red";
    EXPECT_EQ(pixel(2, 0), (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ(pixel(2, 1), (std::array<int, 4>{128, 128, 128, 128}));
    // Compares pointers, not contents: a second load has to hand out the very same sprite.
    EXPECT_EQ(Res().LoadSprite("Atlas/Icons/Coin"), coin);
}

// One row of a table of failing loads, shared by the sprite and the sound tests. The error is a
// piece of the expected log line, not the whole of it.
struct Failure {
    const char* path;
    const char* error;  // nullptr: nothing logged
};

TEST_F(MediaResourcesTest, SpritesThatAreMissingBrokenOrOfAnotherKindAreNull) {
    const Failure cases[] = {
        {"Atlas/Icons/Missing", nullptr},
        {"Prefab/Worker", nullptr},  // a template, not a picture
        {"Atlas/Icons/Broken", "Broken.png unreadable"},
    };
    for (const auto& c : cases) {
        Log::ClearMemory();
        EXPECT_EQ(Res().LoadSprite(c.path), nullptr) << c.path;
        if (c.error)
            EXPECT_TRUE(Log::Contains(LogLevel::Error, c.error)) << c.path;
        else
            EXPECT_EQ(Log::Count(LogLevel::Error), 0u) << c.path;
    }
}

// A file whose header is sound but whose pixels are cut short loads (its
// size is all layout needs) and fails when it is first decoded: one error
// line, no pixels (the renderer draws such a sprite plain white).
TEST_F(MediaResourcesTest, ASpriteWhosePixelsAreCutShortLogsOnceWhenFirstDecoded) {
    SpritePtr cut = Res().LoadSprite("Atlas/Icons/CutShort");
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->width, 3);
    EXPECT_EQ(cut->height, 2);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
    // The first Pixels() call tries to decode and logs the failure. The second one below has to
    // return empty again without another attempt, which is what keeps the error count at 1.
    EXPECT_TRUE(cut->Pixels().empty());
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "CutShort.png unreadable"));
    EXPECT_TRUE(cut->Pixels().empty());
    EXPECT_EQ(Log::Count(LogLevel::Error), 1u) << "decoded once, logged once";
}

TEST_F(MediaResourcesTest, MaterialReadsColourAndSharesItsTextureSprite) {
    MaterialPtr sand = Res().LoadMaterial("Material/Sand");
    ASSERT_NE(sand, nullptr);
    EXPECT_EQ(sand->name, "Sand");
    EXPECT_EQ(sand->color, (Color{1.f, 0.5f, 0.25f, 1.f}));
    // The texture is the same object that a direct load returns, so materials and direct callers
    // share one sprite.
    EXPECT_EQ(sand->texture, Res().LoadSprite("Atlas/Icons/Coin"));
    EXPECT_EQ(Res().LoadMaterial("Material/Sand"), sand);

    MaterialPtr plain = Res().LoadMaterial("Material/Plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->color, (Color{0.f, 1.f, 0.f, 1.f})) << "alpha defaults to 1";
    EXPECT_EQ(plain->texture, nullptr);
}

TEST_F(MediaResourcesTest, MaterialWithBadFieldsKeepsDefaultsAndWarns) {
    MaterialPtr bad = Res().LoadMaterial("Material/BadColor");
    // A bad field costs only itself: the material still loads, with white for the unusable colour
    // and no texture for the missing picture, and each of the two leaves its own warning.
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->color, colors::white);
    EXPECT_EQ(bad->texture, nullptr);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "\"color\" should be"));
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "texture \"Atlas/Icons/Missing\" not found"));
}

TEST_F(MediaResourcesTest, TemplatesAndMissingFilesAreNotMaterials) {
    EXPECT_EQ(Res().LoadMaterial("Prefab/Worker"), nullptr);
    EXPECT_EQ(Res().LoadMaterial("Material/Missing"), nullptr);
    // Asking for the wrong kind of file is treated like asking for a missing one: null, but no
    // error line.
    EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
}

TEST_F(MediaResourcesTest, AudioClipKnowsItsFormatAndLength) {
    struct Case {
        const char* path;
        float length;
        int frequency;
        int channels;
    };
    const Case cases[] = {
        {"Sound/Beep", 0.5f, 8000, 1},   // 8-bit mono
        {"Sound/Theme", 2.0f, 4000, 1},  // 8-bit mono
        {"Sound/Wave", 1.0f, 4000, 2},   // 16-bit stereo
    };
    for (const auto& c : cases) {
        AudioClipPtr clip = Res().LoadAudioClip(c.path);
        ASSERT_NE(clip, nullptr) << c.path;
        // Length is in seconds and counts frames, not single samples. Wave holds 4000 stereo
        // frames at 4000 per second, so 1.0; counting both channels separately would give 2.0.
        EXPECT_NEAR(clip->length, c.length, 1e-4f) << c.path;
        EXPECT_EQ(clip->frequency, c.frequency) << c.path;
        EXPECT_EQ(clip->channels, c.channels) << c.path;
        // The clip remembers which file it came from, with the extension the caller left out:
        // "Sound/Beep" leads to "Beep.wav".
        EXPECT_EQ(clip->file.filename(),
                  std::filesystem::path(c.path).filename().string() + ".wav");
        EXPECT_EQ(Res().LoadAudioClip(c.path), clip) << "cached";
    }
}

TEST_F(MediaResourcesTest, BrokenTruncatedOrEmptyWavIsNullWithAnErrorLine) {
    const Failure cases[] = {
        {"Sound/Broken", "Broken.wav unreadable"},
        {"Sound/Truncated", "Truncated.wav unreadable"},
        {"Sound/Empty", "Empty.wav unreadable"},
        {"Sound/Missing", nullptr},
        {"Prefab/Worker", nullptr},
    };
    for (const auto& c : cases) {
        // Without this the errors of the first three rows would still be in the log when the last
        // two expect a count of zero.
        Log::ClearMemory();
        EXPECT_EQ(Res().LoadAudioClip(c.path), nullptr) << c.path;
        if (c.error)
            EXPECT_TRUE(Log::Contains(LogLevel::Error, c.error)) << c.path;
        else
            EXPECT_EQ(Log::Count(LogLevel::Error), 0u) << c.path;
    }
}

TEST_F(MediaResourcesTest, AudioSourceFieldsLoadFromTemplatesAndCopyWithoutPlaying) {
    GameObject* speaker = Res().LoadTemplate("Prefab/Speaker");
    ASSERT_NE(speaker, nullptr);
    auto* s = speaker->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Clip(), Res().LoadAudioClip("Sound/Beep"));
    EXPECT_TRUE(s->Loop());
    EXPECT_FALSE(s->Mute());
    EXPECT_FLOAT_EQ(s->Volume(), 0.5f);
    EXPECT_FALSE(s->PlayOnAwake());

    auto* copy = Instantiate(*speaker)->GetComponent<AudioSource>();
    ASSERT_NE(copy, nullptr);
    // The copy refers to the same clip object as the template; only the component is duplicated.
    EXPECT_EQ(copy->Clip(), s->Clip());
    EXPECT_TRUE(copy->Loop());
    EXPECT_FLOAT_EQ(copy->Volume(), 0.5f);
    // The copied source has play on awake switched off, so waking the copy must not start it.
    EXPECT_FALSE(copy->IsPlaying());

    // Play on awake is the default: a copy of this one starts by itself.
    auto* radio = Instantiate(*Res().LoadTemplate("Prefab/Radio"))->GetComponent<AudioSource>();
    ASSERT_NE(radio, nullptr);
    // Mute and playing are independent: a muted source still starts on awake and reports that it
    // is playing.
    EXPECT_TRUE(radio->Mute());
    EXPECT_TRUE(radio->IsPlaying());
}

}  // namespace
}  // namespace engine
