/*
 * Checks how LocalAssetMgr turns short names into resource paths and data files, and what it logs
 * when that fails. The first fixture loads from the test resources; the second builds its own
 * engine over a temporary data folder and compares the manager's reads, writes and listings with
 * the disk. A last test runs an engine with no data folder. The manager and the log outlive a
 * single engine, so tests reset static state around an engine and clear the log before counting or
 * searching its lines.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assets/LocalAssetMgr.h"
#include "core/StaticState.h"
#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "support/GameFixture.h"

namespace island {
namespace {

namespace fs = std::filesystem;
using engine::LogLevel;

fs::path TestResources() {
    return fs::path(ISLAND_TEST_DATA_DIR) / "resources";
}

class LocalAssetMgrTest : public testing_support::GameTest {
  protected:
    fs::path ResourceRoot() const override { return TestResources(); }
    static LocalAssetMgr& Mgr() { return LocalAssetMgr::Instance(); }
};

TEST_F(LocalAssetMgrTest, EveryLoaderLogsItsOwnErrorWithThePathItBuilt) {
    struct Case {
        const char* loader;
        // The loaders return different pointer types; comparing with null inside the lambda lets
        // one table hold them all.
        std::function<bool()> load;  // true when it gave something
        const char* error;
    };
    const Case cases[] = {
        {"Load_UI", [] { return Mgr().Load_UI("Nope") != nullptr; },
         "Failed UIPrb_Local from ui/Win_Nope"},
        {"Load_Prefab", [] { return Mgr().Load_Prefab("Nope") != nullptr; },
         "Failed Load_Prefab from Prefab/Nope"},
        {"Load_UIPrefab", [] { return Mgr().Load_UIPrefab("Nope") != nullptr; },
         "Failed Load_UIPrefab from ui/Prefab/Nope"},
        {"Load_UISprite", [] { return Mgr().Load_UISprite("Icons", "Nope") != nullptr; },
         "Load_UISprite: sprite = Atlas/Icons/Nope, failed!"},
        {"Load_Music", [] { return Mgr().Load_Music("Nope") != nullptr; },
         "Failed Load_Music from Sound/Nope"},
        {"Load_Avatar", [] { return Mgr().Load_Avatar("Nope") != nullptr; },
         "Failed Load_Avatar from Atlas/Avatar/Nope"},
        {"Load_Anim", [] { return Mgr().Load_Anim("Nope") != nullptr; },
         "Failed Load_Anim from Atlas/Anim/Nope"},
        // A resource of another kind at the path is no better than none.
        {"Load_Music of a template", [] { return Mgr().Load_Music("../Prefab/Worker") != nullptr; },
         "Failed Load_Music from Sound/../Prefab/Worker"},
    };
    for (const auto& c : cases) {
        // Without this the errors would add up over the loop, and the second case would already
        // count 2 instead of 1.
        engine::Log::ClearMemory();
        EXPECT_FALSE(c.load()) << c.loader;
        EXPECT_EQ(engine::Log::Count(LogLevel::Error), 1u) << c.loader;
        // Stops the test here when nothing was logged, because back() on an empty list is
        // undefined.
        ASSERT_FALSE(engine::Log::Recent().empty()) << c.loader;
        EXPECT_EQ(engine::Log::Recent().back().text, c.error) << c.loader;
    }
}

// The expected names show what a loader adds: Load_UI puts "Win_" before "Test", while Load_Prefab
// takes a subfolder in its argument and the object is named after the last part, "Wood". The
// closing count proves that none of these loads logged an error on the way to its result.
TEST_F(LocalAssetMgrTest, LoadersFindTheirResourcesUnderTheirFolders) {
    EXPECT_EQ(Mgr().Load_UI("Test")->Name(), "Win_Test");
    EXPECT_EQ(Mgr().Load_Prefab("Res/Wood")->Name(), "Wood");
    EXPECT_EQ(Mgr().Load_UIPrefab("Mask")->Name(), "Mask");
    EXPECT_EQ(Mgr().Load_Avatar("Face")->Name(), "Face");
    EXPECT_EQ(Mgr().Load_Anim("Spin")->Name(), "Spin");
    EXPECT_EQ(Mgr().Load_UISprite("Icons", "Coin")->width, 3);
    EXPECT_NEAR(Mgr().Load_Music("Beep")->length, 0.5f, 1e-4f);
    EXPECT_EQ(engine::Log::Count(LogLevel::Error), 0u);
}

TEST_F(LocalAssetMgrTest, LoadRefDataCallsBackAtOnceWithTheTextOrNull) {
    int calls = 0;
    std::string text;
    Mgr().Load_RefData("mini", [&](const engine::TextAsset* t) {
        ++calls;
        // A failed ASSERT returns from the lambda alone, not from the test; it still keeps the
        // next line from reading through null.
        ASSERT_NE(t, nullptr);
        text = t->text;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(text, "id\tname\nint\tstring\n1\tone\n");

    // Starts as a non-null marker that is never dereferenced, so finding null afterwards proves
    // that the callback ran and was handed null.
    const engine::TextAsset* missing = reinterpret_cast<const engine::TextAsset*>(1);
    Mgr().Load_RefData("nope", [&](const engine::TextAsset* t) {
        ++calls;
        missing = t;
    });
    EXPECT_EQ(calls, 2) << "called in the same call, even after a failure";
    EXPECT_EQ(missing, nullptr);
    EXPECT_TRUE(engine::Log::Contains(LogLevel::Error, "Failed Load_RefData from refdata/nope"));
}

TEST_F(LocalAssetMgrTest, LoadSceneWarnsThenReplacesTheSceneAtTheEndOfTheFrame) {
    // Stands for the scene being replaced: it must be gone once the load is done, when "A" from
    // the new scene can be found.
    auto* old = engine::GameObject::Create("Old");
    (void)old;
    auto load = Mgr().Load_Scene("Small");
    EXPECT_TRUE(engine::Log::Contains(LogLevel::Warning, "Load_Scene : Small"));
    ASSERT_NE(load, nullptr);
    // The call only queues the load; one stepped frame completes it, so code that needs the new
    // scene has to wait for isDone.
    EXPECT_FALSE(load->isDone);
    Step(1);
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(GetScene().Find("Old"), nullptr);
    EXPECT_NE(GetScene().Find("A"), nullptr);
}

// The file helpers need a data folder: an engine of its own with one.
class LocalAssetFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Clears what an earlier test left in the singletons before the new engine is built. Init
        // comes last, when the engine with its data folder exists.
        StaticState::ResetAll();
        engine::Log::ClearMemory();
        data = dir.Path() / "data";
        engine::EngineConfig config;
        config.resourceRoot = TestResources();
        config.dataFolder = data;
        game = std::make_unique<engine::Engine>(std::move(config));
        Mgr().Init();
    }
    void TearDown() override {
        // The engine goes first, while the static state it may still use is intact; the reset
        // follows.
        game.reset();
        StaticState::ResetAll();
    }
    static LocalAssetMgr& Mgr() { return LocalAssetMgr::Instance(); }
    fs::path Editor() const { return data / "Editor"; }
    // Makes the parent folders, so a test can write into Editor before the manager has created it.
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    // Binary mode keeps the bytes as given.
    static void Write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // A file that can't be opened reads as an empty string, so comparing with non-empty text also
    // proves that the file exists.
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Four pixels of four bytes each, 2 x 2 x 4 = 16. The last pixel's fourth byte is 40 rather
    // than 255, so a round trip that dropped or multiplied in the alpha would show.
    static engine::Sprite Picture() {
        engine::Sprite s;
        s.name = "Shot";
        s.width = 2;
        s.height = 2;
        s.SetPixels({255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 40});
        return s;
    }

    testing_support::TempDir dir;
    fs::path data;
    std::unique_ptr<engine::Engine> game;
};

TEST_F(LocalAssetFilesTest, TheEditorFolderIsInTheDataFolder) {
    EXPECT_EQ(fs::path(Mgr().EditorFilePath), Editor());
}

TEST_F(LocalAssetFilesTest, CreateOrOpenFileWritesAndReplacesTheTextThatLoadFileReads) {
    ASSERT_TRUE(Mgr().CreateOrOpenFile("island", "第一行\nline two"));
    // The second text is shorter on purpose: 5 bytes over 18. A write that did not truncate would
    // leave 13 old bytes behind.
    ASSERT_TRUE(Mgr().CreateOrOpenFile("island", "short"));
    EXPECT_EQ(Read(Editor() / "island.dp"), "short") << "replaced, not appended";

    std::vector<std::string> got;
    auto keep = [&](const std::string& text) { got.push_back(text); };
    EXPECT_TRUE(Mgr().LoadFile(Mgr().EditorFilePath, "island", keep));
    EXPECT_TRUE(Mgr().LoadFile("", "island", keep)) << "relative to the editor folder";
    // The three leading bytes are the UTF-8 byte order mark; the callback must get "text" without
    // them.
    Write(Editor() / "bom.dp", "\xEF\xBB\xBFtext");
    EXPECT_TRUE(Mgr().LoadFile(Mgr().EditorFilePath, "bom", keep));
    EXPECT_EQ(got, (std::vector<std::string>{"short", "short", "text"}));
}

TEST_F(LocalAssetFilesTest, LoadFileOfAMissingFileSaysLineIsNull) {
    bool called = false;
    EXPECT_FALSE(Mgr().LoadFile(Mgr().EditorFilePath, "nothing",
                                [&](const std::string&) { called = true; }));
    EXPECT_FALSE(called);
    EXPECT_TRUE(engine::Log::Contains(LogLevel::Warning, "line is null"));
}

TEST_F(LocalAssetFilesTest, CreatPngAndLoadPngRoundTripThePixels) {
    ASSERT_TRUE(Mgr().CreatPng("shot", Picture()));
    engine::SpritePtr back;
    EXPECT_TRUE(Mgr().LoadPng(Mgr().EditorFilePath, "shot.png",
                              [&](engine::SpritePtr s) { back = std::move(s); }));
    ASSERT_NE(back, nullptr);
    // The name comes from the file, without its extension, and not from the saved sprite, which
    // was called "Shot".
    EXPECT_EQ(back->name, "shot");
    EXPECT_EQ(back->width, 2);
    EXPECT_EQ(back->Pixels(), Picture().Pixels());

    // A sprite with no pixels is turned down before a file appears, so no empty png is left to be
    // listed or loaded later.
    engine::Sprite empty;
    EXPECT_FALSE(Mgr().CreatPng("empty", empty));
    EXPECT_FALSE(fs::exists(Editor() / "empty.png"));
}

TEST_F(LocalAssetFilesTest, LoadPngOfSomethingElseLogsAndDoesNotCallBack) {
    Write(Editor() / "notes.png", "not a picture");
    bool called = false;
    EXPECT_FALSE(Mgr().LoadPng(Mgr().EditorFilePath, "notes.png",
                               [&](engine::SpritePtr) { called = true; }));
    EXPECT_FALSE(Mgr().LoadPng(Mgr().EditorFilePath, "absent.png",
                               [&](engine::SpritePtr) { called = true; }));
    EXPECT_FALSE(called);
    // One error for the file that doesn't decode and one for the file that isn't there.
    EXPECT_EQ(engine::Log::Count(LogLevel::Error), 2u);
}

TEST_F(LocalAssetFilesTest, GetAllDPListsDpFilesSortedAtTheAskedDepth) {
    // Written in the order b, a, so the sorted result can't simply be the order of creation.
    Write(Editor() / "b.dp", "");
    Write(Editor() / "a.dp", "");
    Write(Editor() / "c.txt", "");
    Write(Editor() / "sub" / "d.dp", "");
    const std::string e = Editor().string();
    EXPECT_EQ(
        Mgr().GetAllDP(e, SearchOption::TopDirectoryOnly),
        (std::vector<std::string>{(Editor() / "a.dp").string(), (Editor() / "b.dp").string()}));
    EXPECT_EQ(Mgr().GetAllDP(e, SearchOption::AllDirectories),
              (std::vector<std::string>{(Editor() / "a.dp").string(), (Editor() / "b.dp").string(),
                                        (Editor() / "sub" / "d.dp").string()}));
}

TEST_F(LocalAssetFilesTest, GetAllPngListsPngsThenJpgsOfTheFolderItselfOnly) {
    Write(Editor() / "z.png", "");
    Write(Editor() / "a.jpg", "");
    Write(Editor() / "m.png", "");
    Write(Editor() / "sub" / "deep.png", "");
    EXPECT_EQ(
        Mgr().GetAllPng(Editor().string(), SearchOption::AllDirectories),
        (std::vector<std::string>{(Editor() / "m.png").string(), (Editor() / "z.png").string(),
                                  (Editor() / "a.jpg").string()}));
}

TEST_F(LocalAssetFilesTest, ListingAMissingFolderCreatesIt) {
    EXPECT_TRUE(Mgr().GetAllDP((Editor() / "new").string(), SearchOption::AllDirectories).empty());
    EXPECT_TRUE(fs::is_directory(Editor() / "new"));
    // A relative folder is taken from the editor folder, so "pictures" appears under Editor.
    EXPECT_TRUE(Mgr().GetAllPng("pictures", SearchOption::TopDirectoryOnly).empty());
    EXPECT_TRUE(fs::is_directory(Editor() / "pictures"));
}

TEST_F(LocalAssetFilesTest, NamesThatLeadOutOfTheDataFolderAreRefused) {
    const fs::path outside = dir.Path() / "outside";
    fs::create_directories(outside);
    Write(outside / "secret.dp", "secret");
    Write(outside / "secret.png", "");
    fs::create_directories(Editor());
    // The path "link/made" looks as if it stays inside the editor folder; only resolving the link
    // shows that it leads outside.
    fs::create_directory_symlink(outside, Editor() / "link");
    const std::string out = outside.string();

    struct Case {
        const char* what;
        // The listing cases negate empty(), so for them too true means that something got through.
        std::function<bool()> run;  // true when the helper did its job
    };
    // "../prefs" resolves to a place inside the data folder but outside Editor, and is refused:
    // writes are held to Editor, while reads may use the whole data folder. The NUL case passes
    // the length 3, as the string would otherwise end at "a".
    const Case cases[] = {
        {"write up", [] { return Mgr().CreateOrOpenFile("../../outside/made", "x"); }},
        {"write absolute", [out] { return Mgr().CreateOrOpenFile(out + "/made", "x"); }},
        {"write through a link", [] { return Mgr().CreateOrOpenFile("link/made", "x"); }},
        {"write beside the editor folder", [] { return Mgr().CreateOrOpenFile("../prefs", "x"); }},
        {"png up", [] { return Mgr().CreatPng("../../outside/made", Picture()); }},
        {"write with a NUL", [] { return Mgr().CreateOrOpenFile(std::string("a\0b", 3), "x"); }},
        {"read up", [] { return Mgr().LoadFile("../../outside", "secret", {}); }},
        {"read absolute", [out] { return Mgr().LoadFile(out, "secret", {}); }},
        {"read name up", [] { return Mgr().LoadFile("", "../../outside/secret", {}); }},
        {"read through a link", [] { return Mgr().LoadFile("link", "secret", {}); }},
        {"png read", [out] { return Mgr().LoadPng(out, "secret.png", {}); }},
        {"list up", [] { return !Mgr().GetAllDP("../..", SearchOption::AllDirectories).empty(); }},
        {"list absolute",
         [out] { return !Mgr().GetAllPng(out, SearchOption::TopDirectoryOnly).empty(); }},
    };
    for (const auto& c : cases) {
        // Each case must log its own refusal; a line left by the case before would satisfy the
        // check.
        engine::Log::ClearMemory();
        EXPECT_FALSE(c.run()) << c.what;
        EXPECT_TRUE(engine::Log::Contains(LogLevel::Error, "refused")) << c.what;
    }
    // A false return alone would not prove that nothing was written, so the targets are checked on
    // disk, with the extensions the helpers add.
    EXPECT_FALSE(fs::exists(outside / "made.dp"));
    EXPECT_FALSE(fs::exists(outside / "made.png"));
    EXPECT_FALSE(fs::exists(data / "prefs.dp"));
    EXPECT_EQ(Read(outside / "secret.dp"), "secret");
}

TEST_F(LocalAssetFilesTest, ReadsMayRangeOverTheWholeDataFolder) {
    Write(data / "notes" / "n.dp", "note");
    std::string got;
    // Starting from Editor, "../notes" is data/notes: climbing out of the editor folder is allowed
    // for a read as long as it ends in the data folder.
    EXPECT_TRUE(Mgr().LoadFile("../notes", "n", [&](const std::string& t) { got = t; }));
    EXPECT_EQ(got, "note");
}

TEST(LocalAssetNoDataFolderTest, WithoutADataFolderTheFileHelpersAreRefused) {
    StaticState::ResetAll();
    engine::Log::ClearMemory();
    {
        // dataFolder stays unset here. The inner block destroys the engine before the static state
        // is reset, the same order as in the fixture's TearDown.
        engine::EngineConfig config;
        config.resourceRoot = TestResources();
        engine::Engine game(std::move(config));
        EXPECT_TRUE(LocalAssetMgr::Instance().EditorFilePath.empty());
        EXPECT_FALSE(LocalAssetMgr::Instance().CreateOrOpenFile("x", "y"));
        EXPECT_TRUE(engine::Log::Contains(LogLevel::Error, "no data folder"));
    }
    StaticState::ResetAll();
}

}  // namespace
}  // namespace island
