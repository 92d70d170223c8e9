// Content a phone could not use is refused whole, with one error that names
// the file and where in it; nothing crashes, however deep or big.
#include <chrono>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/resources/Resources.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Tests write their content at run time into a temporary folder, which is also the engine's
// resource root. A path such as "Prefab/Big.json" given to Write() is therefore loaded as
// "Prefab/Big".
class ResourceLimitsTest : public testing_support::EngineTest {
  protected:
    fs::path ResourceRoot() const override { return root.Path(); }
    // Creates missing parent folders and replaces a file that already exists. The stream is a
    // temporary, so it is closed at the end of the statement and the file is complete before a
    // load follows. Binary mode keeps the text byte for byte.
    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((root.Path() / path).parent_path());
        std::ofstream(root.Path() / path, std::ios::binary) << text;
    }
    Resources& Res() { return Eng().GetResources(); }
    std::size_t Errors() const { return Log::Count(LogLevel::Error); }

    testing_support::TempDir root;
};

// Builds depth objects inside each other around an innermost "{}", so the tree has depth + 1
// levels. Each wrapper adds an object and an array, so the JSON itself nests 2 * depth + 1 deep:
// Nested(2) has 3 tree levels and 5 JSON levels.
std::string Nested(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += R"({"name": "n", "children": [)";
    text += "{}";
    for (int i = 0; i < depth; ++i)
        text += "]}";
    return text;
}

struct RefusedCase {
    const char* name;
    std::string text;
    const char* where;  // a fragment of the one error line
};

TEST_F(ResourceLimitsTest, TemplatesPastALimitAreRefusedWithOneErrorNamingTheFile) {
    // Two depth limits are told apart here. Nested(15000) breaks the JSON limit of 256, while
    // Nested(65) nests only 131 deep as JSON, passes that check and is refused for its 66 tree
    // levels. 1e400 is beyond even a double, so it refuses the file instead of falling back to a
    // default.
    const std::vector<RefusedCase> cases = {
        {"Huge", R"({"name": "a", "transform": {"position": [1e400, 0, 0]}})", "1e400"},
        {"Deep15000", Nested(15000), "nested more than 256 levels deep at line 1, column"},
        {"DeepTree", Nested(Resources::kDeepestTree + 1), "nested more than 64 deep"},
        {"Malformed", R"({"name": "a", "children": [)", "at line 1, column"},
    };
    for (const auto& c : cases) {
        Write(std::string("Prefab/") + c.name + ".json", c.text);
        Log::ClearMemory();
        EXPECT_EQ(Res().LoadTemplate(std::string("Prefab/") + c.name), nullptr) << c.name;
        EXPECT_EQ(Errors(), 1u) << c.name;
        ASSERT_FALSE(Log::Recent().empty());
        const std::string& line = Log::Recent().back().text;
        // The last log entry has to carry both the full path of the file and the fragment for this
        // case.
        EXPECT_NE(line.find((root.Path() / "Prefab" / c.name).string() + ".json"),
                  std::string::npos)
            << line;
        EXPECT_NE(line.find(c.where), std::string::npos) << line;
    }
    EXPECT_EQ(GetScene().ObjectCount(), 0u);
}

TEST_F(ResourceLimitsTest, ATreeAtTheDepthLimitStillLoads) {
    // One less than the limit, because the innermost "{}" is a level too: 63 wrappers make exactly
    // 64 levels.
    Write("Prefab/Deep.json", Nested(Resources::kDeepestTree - 1));
    EXPECT_NE(Res().LoadTemplate("Prefab/Deep"), nullptr);
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(ResourceLimitsTest, ASceneWithMoreObjectsThanAPhoneHoldsIsRefusedBeforeAnyIsBuilt) {
    std::string text = R"({"objects": [)";
    // The "<=" writes one object more than allowed. The first entry goes without a comma to keep
    // the JSON valid.
    for (std::size_t i = 0; i <= Resources::kMostObjects; ++i)
        text += i ? ",{}" : "{}";
    text += "]}";
    Write("scenes/Crowd.json", text);
    EXPECT_FALSE(Res().LoadSceneObjects("scenes/Crowd"));
    EXPECT_EQ(Errors(), 1u);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "more than 200000 objects"));
    EXPECT_EQ(GetScene().ObjectCount(), 0u);
}

TEST_F(ResourceLimitsTest, NumbersBeyondAFloatAndWrongTypesKeepTheirDefaultsWithAWarning) {
    // 1e300 fits a double but not a float, so this gives a warning, not a refusal. The whole
    // position falls back to zero although 2 and 3 are usable, while the scale next to it is kept.
    // The second warning is for the layer given as text.
    Write("Prefab/Odd.json", R"({"name": "odd", "layer": "three",
        "transform": {"position": [1e300, 2, 3], "scale": [2, 2, 2]}})");
    GameObject* o = Res().LoadTemplate("Prefab/Odd");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->transform().LocalPosition(), glm::vec3(0.f));
    EXPECT_EQ(o->transform().LocalScale(), glm::vec3(2.f));
    EXPECT_EQ(o->Layer(), 0);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "\"position\""));
}

TEST_F(ResourceLimitsTest, AFileBiggerThanTheLimitIsNotRead) {
    Write("Prefab/Big.json", "{}");
    // Grows the file to one byte past the limit without building that much text in memory.
    fs::resize_file(root.Path() / "Prefab/Big.json", Resources::kLargestFile + 1);
    EXPECT_EQ(Res().LoadTemplate("Prefab/Big"), nullptr);
    EXPECT_EQ(Errors(), 1u);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Big.json"));
}

}  // namespace
}  // namespace engine
