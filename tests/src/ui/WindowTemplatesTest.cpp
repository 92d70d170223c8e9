/*
 * Loads the UI templates that ship with the game and checks that the code can use them. One group
 * boots the whole game, then fetches each window by the name taken from its template file and
 * activates it, while a recorder gathers the child lookups that fail. The other group needs only
 * the UI root in the scene and looks at the canvases, at the close area, mask and flying diamond
 * prefabs, and at the recorder itself. The window names come from the directory, so a new template
 * is covered without a change here.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assets/LocalAssetMgr.h"
#include "assets/ObjectPool.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "src/game/GameBootFixture.h"
#include "support/GameFixture.h"
#include "ui/BaseWindow.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowInfo.h"
#include "ui/WindowMgr.h"
#include "ui/util/Util.h"

namespace island {
namespace {

// The game's own UI templates, loaded as the game loads them.
class WindowTemplatesTest : public testing_support::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // A fatal failure here makes gtest skip the test body, so the tests can use the root's
        // Instance() without checking it for null.
        ASSERT_NE(UIRootTwoD::EnsureInScene(), nullptr);
    }

  public:
    // Names of the windows under resources/ui ("LoadingWindow" for Win_LoadingWindow.json).
    static std::vector<std::string> WindowNames() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(
                 std::filesystem::path(ISLAND_RESOURCE_DIR) / "ui")) {
            const std::string file = entry.path().filename().string();
            // Cuts the 4 characters of the prefix and the 5 of the extension:
            // "Win_LoadingWindow.json" has 22, which leaves the 13 of "LoadingWindow". The
            // directory gives its entries in no set order, so callers must not rely on one.
            if (entry.is_regular_file() && file.starts_with("Win_") && file.ends_with(".json"))
                names.push_back(file.substr(4, file.size() - 4 - 5));
        }
        return names;
    }
};

// Every window under resources/ui, in the booted game (the HUD and the
// screens show the economy, so they are made once it is set up): each loads
// as its class and finds every control it looks up, from the boot on.
class BootedWindowTemplatesTest : public GameBootTest {};

TEST_F(BootedWindowTemplatesTest, EveryWindowLoadsAsItsClassAndHoldsEveryControlItLooksUp) {
    const std::vector<std::string> names = WindowTemplatesTest::WindowNames();
    // With no names the loop below would check nothing and the test would pass.
    ASSERT_FALSE(names.empty());
    // Must exist before Boot(), or lookups that fail while the game starts would go unnoticed.
    ChildLookupRecorder lookups;
    Boot();
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        BaseWindow* window = WindowMgr::Instance().GetWindow(name);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->WindowName(), name) << "the template carries the window of its name";
        // A template saved inactive is created at its first opening.
        const bool wasActive = window->gameObject().ActiveSelf();
        // Activating the window makes it awake, so the lookups it does on waking are recorded too.
        // The template's own state is put back at the end of the round, so windows do not pile up
        // open while the later ones are checked.
        window->gameObject().SetActive(true);
        EXPECT_TRUE(window->IsAwake());
        const WindowInfo& info = window->windowInfo();
        EXPECT_TRUE(EnumHelper<WindowType>::IsDefined(info.windowType));
        // A window has to hang under the canvas of its own type, since the canvases decide what is
        // drawn above what.
        EXPECT_EQ(window->transform().Parent(),
                  &UIRootTwoD::Instance()->CanvasOf(info.windowType)->transform());
        window->gameObject().SetActive(wasActive);
    }
    // Reported after the loop, so one run lists the misses of the boot and of all the windows
    // together.
    for (const auto& miss : lookups.Misses())
        ADD_FAILURE() << miss.object << " has no " << miss.type << " at \"" << miss.path << "\"";
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 0u);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), 0u)
        << "every field and sprite of the templates is found";
}

TEST_F(WindowTemplatesTest, TheLookupRecorderNotesWhatIsMissing) {
    auto* go = engine::GameObject::Create("Box");
    engine::GameObject::Create("Label", &go->transform());
    ChildLookupRecorder lookups;
    EXPECT_NE(Util::GetChildControl<engine::Transform>(go, "Label"), nullptr);
    // The child exists but carries no Image, so this miss is about the type; the next one is about
    // a path that leads nowhere. The successful lookup before them must leave no entry.
    EXPECT_EQ(Util::GetChildControl<engine::Image>(go, "Label"), nullptr);
    EXPECT_EQ(Util::GetChildControl<engine::Transform>(go, "Res/txtWood"), nullptr);
    // Fatal, because the lines below index into the list.
    ASSERT_EQ(lookups.Misses().size(), 2u);
    EXPECT_EQ(lookups.Misses()[0].path, "Label");
    EXPECT_EQ(lookups.Misses()[0].type, "Image");
    EXPECT_EQ(lookups.Misses()[1].path, "Res/txtWood");
}

TEST_F(WindowTemplatesTest, TheUiRootHasItsFourLayersInDrawOrderAndItsCamera) {
    UIRootTwoD* root = UIRootTwoD::Instance();
    // Listed from the bottom layer to the top, so each must sort strictly above its predecessor;
    // equal orders would leave the drawing order open.
    const engine::Canvas* layers[] = {root->normalCanvas.Get(), root->modalCanvas.Get(),
                                      root->tipCanvas.Get(), root->systemCanvas.Get()};
    for (std::size_t i = 0; i < 4; ++i) {
        ASSERT_NE(layers[i], nullptr) << i;
        EXPECT_TRUE(layers[i]->IsRootCanvas());
        if (i > 0) {
            EXPECT_GT(layers[i]->SortingOrder(), layers[i - 1]->SortingOrder());
        }
    }
    ASSERT_NE(root->UICamera(), nullptr);
    EXPECT_EQ(root->UICamera()->Name(), "UICamera");
}

TEST_F(WindowTemplatesTest, TheCloseAreaIsAFullScreenButtonAndTheMaskAFullScreenImage) {
    engine::GameObject* close = LocalAssetMgr::Instance().Load_UIPrefab("WindowClose");
    ASSERT_NE(close, nullptr);
    EXPECT_NE(close->GetComponent<engine::Button>(), nullptr);
    engine::GameObject* mask = LocalAssetMgr::Instance().Load_UIPrefab("WindowMask");
    ASSERT_NE(mask, nullptr);
    auto* image = mask->GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->RaycastTarget()) << "it keeps presses from the windows beneath";
    // Anchors at the parent's two corners with no size delta give a rectangle as large as the
    // parent, so both pieces cover the screen at any resolution.
    for (engine::GameObject* piece : {close, mask}) {
        auto* rt = piece->GetComponent<engine::RectTransform>();
        ASSERT_NE(rt, nullptr);
        EXPECT_EQ(rt->AnchorMin(), glm::vec2(0.f));
        EXPECT_EQ(rt->AnchorMax(), glm::vec2(1.f));
        EXPECT_EQ(rt->SizeDelta(), glm::vec2(0.f));
    }
}

TEST_F(WindowTemplatesTest, TheFlyingDiamondShowsItselfThroughItsFirstChild) {
    engine::GameObject* fly = LocalAssetMgr::Instance().Load_Prefab("UI/FlyDiamond");
    ASSERT_NE(fly, nullptr);
    // GetChild(0) below needs at least one child.
    ASSERT_GT(fly->transform().ChildCount(), 0u);
    auto* icon = fly->transform().GetChild(0)->gameObject().GetComponent<engine::Image>();
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->RaycastTarget()) << "flying icons never catch a press";
    EXPECT_NE(icon->GetSprite(), nullptr);
}

}  // namespace
}  // namespace island
