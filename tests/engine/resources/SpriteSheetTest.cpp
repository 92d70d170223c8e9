/*
 * Checks how a sprites.json next to the pictures gives them borders and a pixels-per-unit value,
 * and how mistakes in it are reported. Loading a sprite brings in the sheet of its folder; a
 * sprite the sheet does not name, or a folder without a sheet, keeps no border and 100 pixels per
 * unit. A mistake costs only the setting concerned, so the sprite loads anyway and the log says
 * what was wrong. The last test gives a SpriteSheet its document directly, without a file.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

// Sprites of tests/data/resources/Atlas/Sliced, described by its sprites.json.
class SpriteSheetTest : public testing_support::EngineTest {
  protected:
    std::filesystem::path ResourceRoot() const override {
        return std::filesystem::path(ISLAND_TEST_DATA_DIR) / "resources";
    }
    Resources& Res() { return Eng().GetResources(); }
};

TEST_F(SpriteSheetTest, ASpriteTakesItsBorderAndPixelsPerUnitFromItsFolderSheet) {
    SpritePtr frame = Res().LoadSprite("Atlas/Sliced/Frame");
    ASSERT_NE(frame, nullptr);
    // The sides are in the order left, bottom, right, top: 2 pixels on the left, 1 at the bottom,
    // 3 on the right, 2 at the top.
    EXPECT_EQ(frame->border, glm::vec4(2, 1, 3, 2));
    EXPECT_TRUE(frame->HasBorder());
    EXPECT_FLOAT_EQ(frame->pixelsPerUnit, 200.f);

    SpritePtr plain = Res().LoadSprite("Atlas/Sliced/Plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->HasBorder()) << "not in the sheet: no border";
    EXPECT_FLOAT_EQ(plain->pixelsPerUnit, 100.f);
    SpritePtr coin = Res().LoadSprite("Atlas/Icons/Coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_FALSE(coin->HasBorder()) << "a folder without a sheet";
    EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
}

struct BadBorder {
    const char* sprite;
    const char* why;  // in the warning, after the sprite's name
};

TEST_F(SpriteSheetTest, ABadSettingIsLoggedWithTheSpriteAndIgnoredButTheSpriteLoads) {
    const BadBorder cases[] = {
        {"Wide", "is wider than the sprite (4 px)"},
        {"Tall", "is taller than the sprite (4 px)"},
        {"Negative", "has a negative side"},
        {"Words", "should be [left, bottom, right, top]"},
        {"Short", "should be [left, bottom, right, top]"},
    };
    for (const auto& c : cases) {
        // Adds the sprite's name to each failure message of this round.
        SCOPED_TRACE(c.sprite);
        // The sheet is read once, with the first sprite of the folder, so from the second row on
        // the warning has to come from applying the settings to the sprite. Logging them all while
        // reading the sheet would lose them here.
        Log::ClearMemory();
        SpritePtr s = Res().LoadSprite(std::string("Atlas/Sliced/") + c.sprite);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->width, 4);
        EXPECT_FALSE(s->HasBorder());
        EXPECT_TRUE(
            Log::Contains(LogLevel::Warning, "sprite \"" + std::string(c.sprite) + "\": border"));
        EXPECT_TRUE(Log::Contains(LogLevel::Warning, c.why));
    }
    // A good border next to a bad setting is kept.
    SpritePtr odd = Res().LoadSprite("Atlas/Sliced/Odd");
    EXPECT_EQ(odd->border, glm::vec4(1.f));
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "sprite \"Odd\": unknown setting \"boder\""));
    SpritePtr scaled = Res().LoadSprite("Atlas/Sliced/BadScale");
    // A value of 0 is refused with a warning and the default of 100 stays.
    EXPECT_FLOAT_EQ(scaled->pixelsPerUnit, 100.f);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "sprite \"BadScale\": pixelsPerUnit 0"));
}

TEST_F(SpriteSheetTest, TheSheetIsReadOnceAndNamesWithoutAPictureAreReported) {
    Res().LoadSprite("Atlas/Sliced/Frame");
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "no sprite \"Ghost\" in this folder"));
    // The count already includes the warning about Ghost. Plain is not in the sheet and adds none
    // of its own, so a higher count after loading it would mean that the sheet was read and
    // checked again.
    const auto warnings = Log::Count(LogLevel::Warning);
    Res().LoadSprite("Atlas/Sliced/Plain");
    EXPECT_EQ(Log::Count(LogLevel::Warning), warnings) << "the sheet was not read again";
}

TEST_F(SpriteSheetTest, AMalformedSheetIsLoggedAndItsSpritesLoadWithoutBorders) {
    SpritePtr tile = Res().LoadSprite("Atlas/BadSheet/Tile");
    ASSERT_NE(tile, nullptr);
    EXPECT_FALSE(tile->HasBorder());
    // A sheet that cannot be parsed is an error, unlike a bad setting, which is a warning. The
    // picture itself loads in both cases.
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "malformed JSON in"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "sprites.json"));
}

TEST_F(SpriteSheetTest, ADocumentThatIsNotAnObjectDescribesNothing) {
    // Valid JSON of the wrong shape. The path only labels the warning; no such file is opened.
    const SpriteSheet sheet(nlohmann::json::array({1, 2}), "x/sprites.json");
    EXPECT_TRUE(sheet.Empty());
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "x/sprites.json: a sprite sheet should be"));
    Sprite s;
    s.name = "Any";
    s.width = s.height = 4;
    // Applying an empty sheet is allowed and leaves the sprite without a border.
    sheet.ApplyTo(s);
    EXPECT_FALSE(s.HasBorder());
}

}  // namespace
}  // namespace engine
