#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "support/EngineFixture.h"

namespace island {
namespace {

// The packaged UI atlas, as tools/sprites writes it.
class UiAtlasTest : public testing_support::EngineTest {};

TEST_F(UiAtlasTest, EverySpriteTheSheetDescribesLoadsWithItsBorderAndNoComplaint) {
    std::ifstream in(std::filesystem::path(ISLAND_RESOURCE_DIR) / "Atlas/UI/sprites.json");
    ASSERT_TRUE(in) << "the UI atlas has no sprite sheet";
    const nlohmann::json sheet = nlohmann::json::parse(in);
    ASSERT_TRUE(sheet.is_object());
    // The sprites the game stretches over rectangles of many sizes.
    for (const char* name : {"WindowBg", "Panel", "PanelDark", "WindowTitle", "BtnBlue",
                             "BtnYellow", "Btn_bg@2x", "button00", "BarBg", "BarFill"})
        EXPECT_TRUE(sheet.contains(name)) << name;
    for (const auto& [name, settings] : sheet.items()) {
        SCOPED_TRACE(name);
        engine::SpritePtr s = Eng().GetResources().LoadSprite("Atlas/UI/" + name);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->HasBorder());
    }
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), 0u);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace island
