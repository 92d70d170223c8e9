/*
 * Runs the window manager against small recording windows and compares the hooks they log, the
 * open list and what is visible. A test writes its JSON templates first, because a name whose load
 * failed is remembered as missing, then opens and closes windows through Mgr(). The windows share
 * one call log; Take() empties it, so a comparison covers what happened since the last one.
 * Animated cases also advance frames, stopping shortly before and after the end of the animation,
 * and the pointer cases tap screen positions.
 */
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/WindowInfo.h"

namespace island::window_test {
namespace {

using Calls_ = std::vector<std::string>;
using engine::Log;
using engine::LogLevel;

// Members without braces, since WriteWindow puts them into the WindowInfo object after its type. A
// popup of group 0 counts against IsOnMainWindow.
constexpr const char* kPopup = R"("windowType": "Modal", "mask": true, "group": 0)";
constexpr const char* kMain = R"("IsMainWindow": true, "group": -1)";

// ---- loading ----

TEST_F(WindowTest, AWindowIsCreatedClosedOnFirstRequestAndKeptForTheRun) {
    WriteWindow("PopA", kPopup);
    PopA* a = PopA::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Take(), (Calls_{"PopA.InitCtrl"})) << "created once, not opened";
    EXPECT_EQ(a->gameObject().Name(), "Win_PopA");
    EXPECT_FALSE(a->hasOpen);
    EXPECT_FALSE(Visible(a));
    EXPECT_EQ(a->transform().Parent(), &UIRootTwoD::Instance()->modalCanvas->transform())
        << "placed on the canvas of its layer";
    EXPECT_EQ(Mgr().GetWindow("PopA"), a);
    EXPECT_EQ(PopA::Instance(), a);
    EXPECT_TRUE(Mgr().openList.empty());
    EXPECT_TRUE(Log().empty());
}

TEST_F(WindowTest, AMissingTemplateIsReportedOnceAndRememberedAsMissing) {
    Mgr().OpenWindow("Nope");
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Failed UIPrb_Local from ui/Win_Nope"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "无法获得窗口Nope资源！"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "open window fail window is null Nope"));
    // One failed open logs three errors: the template load, the window lookup and the open itself.
    // The count is kept so that the close can be shown to add exactly one.
    const auto errors = Log::Count(LogLevel::Error);
    EXPECT_EQ(errors, 3u);

    Mgr().CloseWindow("Nope");
    EXPECT_EQ(Mgr().GetWindow("Nope"), nullptr);
    EXPECT_EQ(Log::Count(LogLevel::Error), errors + 1) << "only the close is reported: no reload";
    EXPECT_TRUE(Mgr().allList.contains("Nope"));
    EXPECT_TRUE(Mgr().openList.empty());
}

TEST_F(WindowTest, ATemplateWithoutItsWindowClassIsHandledAsMissing) {
    // The class "-" makes WriteWindow leave the window component out, so the template loads but
    // carries WindowInfo alone.
    WriteWindow("PopB", "", "-");
    EXPECT_EQ(PopB::Instance(), nullptr);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "预制上没有挂对应的脚本:PopB"));
    Mgr().OpenWindow<PopB>();
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "open window fail window is null PopB"));
    EXPECT_TRUE(Mgr().openList.empty());
}

TEST_F(WindowTest, TheTypedAccessorRefusesAWindowOfAnotherClass) {
    // The template is named PopC but carries a PopA, so the lookup by name finds a window while
    // PopC::Instance() yields null and not a wrongly cast pointer.
    WriteWindow("PopC", "", "PopA");
    EXPECT_EQ(PopC::Instance(), nullptr);
    EXPECT_NE(Mgr().GetWindow("PopC"), nullptr);
}

TEST_F(WindowTest, EachLayerHasItsCanvasAndAValueOutsideTheLayersMovesNothing) {
    UIRootTwoD* root = UIRootTwoD::Instance();
    const std::pair<WindowType, engine::Canvas*> layers[] = {
        {WindowType::Normal, root->normalCanvas.Get()},
        {WindowType::Modal, root->modalCanvas.Get()},
        {WindowType::Tips, root->tipCanvas.Get()},
        {WindowType::System, root->systemCanvas.Get()},
    };
    auto* node = engine::GameObject::Create("node");
    for (const auto& [type, canvas] : layers) {
        ASSERT_NE(canvas, nullptr);
        root->SortWindow(node->transform(), type);
        EXPECT_EQ(node->transform().Parent(), &canvas->transform());
    }
    // The loop ended on the system canvas, so finding the node still there shows that the unknown
    // value moved nothing.
    root->SortWindow(node->transform(), static_cast<WindowType>(4));
    EXPECT_EQ(node->transform().Parent(), &root->systemCanvas->transform());
    EXPECT_NE(root->UICamera(), nullptr);
}

TEST_F(WindowTest, ASecondUiRootRemovesItself) {
    UIRootTwoD* first = UIRootTwoD::Instance();
    auto* second = engine::GameObject::Create("Root2");
    second->AddComponent<UIRootTwoD>();
    EXPECT_TRUE(Log::Contains(LogLevel::Info, " UIRoot2D Already Awaked !!! "));
    Step(1);
    EXPECT_EQ(GetScene().Find("Root2"), nullptr);
    EXPECT_EQ(UIRootTwoD::Instance(), first);
}

// ---- hooks ----

TEST_F(WindowTest, HookOrderWithoutAnimation) {
    WriteWindow("PopA", kPopup);
    Mgr().OpenWindow<PopA>();
    EXPECT_EQ(Take(), (Calls_{"PopA.InitCtrl", "PopA.OnPreOpen", "PopA.InitMsg", "PopA.OnOpen",
                              "PopA.InitBtn"}));
    PopA* a = PopA::Instance();
    EXPECT_TRUE(a->hasOpen);
    EXPECT_TRUE(Visible(a));
    EXPECT_EQ(Mgr().openList, (std::vector<std::string>{"PopA"}));

    Mgr().CloseWindow<PopA>();
    // Closing through the manager does not pass through the window's own CloseWindow, which would
    // have logged an entry first.
    EXPECT_EQ(Take(), (Calls_{"PopA.ClearMsg", "PopA.OnPreClose", "PopA.OnClose"}));
    EXPECT_FALSE(a->hasOpen);
    EXPECT_FALSE(Visible(a));
    EXPECT_TRUE(Mgr().openList.empty());
    EXPECT_TRUE(Mgr().OpenWindowList.empty());

    Mgr().OpenWindow<PopA>();
    EXPECT_EQ(Take(), (Calls_{"PopA.OnPreOpen", "PopA.InitMsg", "PopA.OnOpen", "PopA.InitBtn"}))
        << "the creation step runs once";
}

TEST_F(WindowTest, HookOrderWithAnimations) {
    WriteWindow("PopA", R"("animType": "Scale", "closeAnimType": "Scale", "animTime": 0.3)");
    Mgr().OpenWindow<PopA>();
    EXPECT_EQ(Take(), (Calls_{"PopA.InitCtrl", "PopA.OnPreOpen", "PopA.InitMsg"}));
    PopA* a = PopA::Instance();
    EXPECT_TRUE(Visible(a)) << "shown while it animates in";
    // 0.25 s is short of the 0.3 s animation and the next 0.1 s passes its end, so the hooks are
    // caught between 0.25 and 0.35 s.
    RunFor(0.25);
    EXPECT_TRUE(Log().empty());
    RunFor(0.1);
    // With an animation InitBtn comes before OnOpen, the reverse of the order without one, and
    // both wait for the end.
    EXPECT_EQ(Take(), (Calls_{"PopA.InitBtn", "PopA.OnOpen"}));

    Mgr().CloseWindow<PopA>();
    EXPECT_EQ(Take(), (Calls_{"PopA.ClearMsg", "PopA.OnPreClose"}));
    // hasOpen drops as soon as the closing starts, while the object stays visible until the
    // animation ends, so the two must not be taken for the same state.
    EXPECT_FALSE(a->hasOpen);
    RunFor(0.25);
    EXPECT_TRUE(Visible(a)) << "still visible while it animates out";
    EXPECT_TRUE(Log().empty());
    RunFor(0.1);
    EXPECT_EQ(Take(), (Calls_{"PopA.OnClose"}));
    EXPECT_FALSE(Visible(a));
}

TEST_F(WindowTest, CustomAnimationsRunTheirHooksAtOnceAndSayTheyAreMissing) {
    WriteWindow("PopA", R"("animType": "Custom", "closeAnimType": "Custom")");
    Mgr().OpenWindow<PopA>();
    EXPECT_EQ(Take(), (Calls_{"PopA.InitCtrl", "PopA.OnPreOpen", "PopA.InitMsg", "PopA.OnOpen",
                              "PopA.InitBtn"}));
    // Opening and closing log one error each and do not wait for an animation, so the window still
    // opens and closes fully.
    EXPECT_EQ(Log::Count(LogLevel::Error), 1u);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "未实现"));
    Mgr().CloseWindow<PopA>();
    EXPECT_EQ(Take(), (Calls_{"PopA.ClearMsg", "PopA.OnPreClose", "PopA.OnClose"}));
    EXPECT_EQ(Log::Count(LogLevel::Error), 2u);
}

// ---- animations ----

struct AnimCase {
    const char* type;
    // What the window shows right after opening and at half of the animation. The end pose is the
    // same for all types, so the test states it itself.
    glm::vec3 startPos, midPos;
    float startScale, midScale;
    float startAlpha, midAlpha;
    // gtest finds this by argument-dependent lookup and prints the type's name for a failing case
    // instead of the struct's bytes.
    friend void PrintTo(const AnimCase& c, std::ostream* os) { *os << c.type; }
};

class WindowAnimTest : public WindowTest, public ::testing::WithParamInterface<AnimCase> {};

// Open animations are linear, except the fade that runs beside the scale,
// which keeps the default ease; all run on real time, so at time scale 0 too.
TEST_P(WindowAnimTest, OpenAnimationRunsOnRealTimeFromItsStartToTheOpenPose) {
    const AnimCase& c = GetParam();
    WriteWindow("PopA",
                std::string(R"("animType": ")") + c.type +
                    R"(", "animTime": 0.4, "defaultPos": [0, -1000, 0], "openPos": [0, 100, 0])");
    // The scale is 0 before the window opens, so progress can come from real time alone; TearDown
    // sets it back to 1 for the next test.
    engine::Time::SetTimeScale(0.f);
    Mgr().OpenWindow<PopA>();
    PopA* a = PopA::Instance();
    engine::Transform& t = a->transform();
    // No frame has run since the opening, so the start pose must be set by the opening itself.
    EXPECT_EQ(t.LocalPosition(), c.startPos);
    EXPECT_FLOAT_EQ(t.LocalScale().x, c.startScale);
    EXPECT_FLOAT_EQ(a->canvasGroup->Alpha(), c.startAlpha);

    Step(12);  // 0.2 s of real time
    // For Position, half of the way from -1000 to 100 is -1000 + 0.5 * 1100 = -450; the other
    // types stay at 100 throughout.
    EXPECT_NEAR(t.LocalPosition().y, c.midPos.y, 1.f);
    EXPECT_NEAR(t.LocalScale().x, c.midScale, 0.01f);
    EXPECT_NEAR(a->canvasGroup->Alpha(), c.midAlpha, 0.01f);
    EXPECT_FALSE(std::find(Log().begin(), Log().end(), "PopA.OnOpen") != Log().end());

    // Twelve more frames make 24, or 0.4 s at 1/60 s each, which is exactly animTime.
    Step(12);
    EXPECT_EQ(Log().back(), "PopA.OnOpen") << "OnOpen after 0.4 s at time scale 0";
    EXPECT_EQ(t.LocalPosition(), glm::vec3(0, 100, 0));
    EXPECT_EQ(t.LocalScale(), glm::vec3(1.f));
    EXPECT_FLOAT_EQ(a->canvasGroup->Alpha(), 1.f);
}

// Position alone starts at defaultPos; the other types begin at openPos. The lambda ends each
// test's name with its type, such as Scale, so the types must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Types, WindowAnimTest,
    ::testing::Values(AnimCase{"Position", {0, -1000, 0}, {0, -450, 0}, 1.f, 1.f, 1.f, 1.f},
                      AnimCase{"Scale", {0, 100, 0}, {0, 100, 0}, 0.f, 0.5f, 1.f, 1.f},
                      AnimCase{"Alpha", {0, 100, 0}, {0, 100, 0}, 1.f, 1.f, 0.f, 0.5f},
                      // OutQuad at half-time: 1 - 0.5^2.
                      AnimCase{"ScaleAndAlpha", {0, 100, 0}, {0, 100, 0}, 0.f, 0.5f, 0.f, 0.75f}),
    [](const auto& info) { return std::string(info.param.type); });

TEST_F(WindowTest, CloseAnimationsEndInTheirClosedPoseAndThenHideTheWindow) {
    struct Case {
        const char* type;
        glm::vec3 endPos;
        float endScale, endAlpha;
    };
    // Each type changes just its own properties: Position ends at defaultPos with scale and alpha
    // 1, while Scale leaves the window at openPos with scale 0.
    const Case cases[] = {
        {"Position", {0, -1000, 0}, 1.f, 1.f},
        {"Scale", {0, 100, 0}, 0.f, 1.f},
        {"Alpha", {0, 100, 0}, 1.f, 0.f},
        {"ScaleAndAlpha", {0, 100, 0}, 0.f, 0.f},
    };
    engine::Time::SetTimeScale(0.f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Each case needs its own name, such as CloseScale, because a window is loaded once per
        // name and would keep the settings of the first case. All four carry the class PopA.
        const std::string name = std::string("Close") + c.type;
        WriteWindow(
            name,
            std::string(R"("closeAnimType": ")") + c.type +
                R"(", "animTime": 0.3, "defaultPos": [0, -1000, 0], "openPos": [0, 100, 0])",
            "PopA");
        Mgr().OpenWindow(name);
        BaseWindow* w = Mgr().GetWindow(name);
        ASSERT_NE(w, nullptr);
        Mgr().CloseWindow(name);
        RunFor(0.25);
        EXPECT_TRUE(Visible(w));
        RunFor(0.1);
        EXPECT_FALSE(Visible(w));
        EXPECT_EQ(w->transform().LocalPosition(), c.endPos);
        EXPECT_FLOAT_EQ(w->transform().LocalScale().x, c.endScale);
        EXPECT_FLOAT_EQ(w->canvasGroup->Alpha(), c.endAlpha);
    }
}

TEST_F(WindowTest, OpeningDuringTheCloseAnimationCancelsTheClosing) {
    WriteWindow("PopA", R"("closeAnimType": "ScaleAndAlpha", "animTime": 0.3)");
    Mgr().OpenWindow<PopA>();
    PopA* a = PopA::Instance();
    Mgr().CloseWindow<PopA>();
    // Half of the 0.3 s closing has run, so scale and alpha are partly down; Take() then drops the
    // hooks logged so far.
    RunFor(0.15);
    Take();
    Mgr().OpenWindow<PopA>();
    EXPECT_EQ(Take(), (Calls_{"PopA.OnPreOpen", "PopA.InitMsg", "PopA.OnOpen", "PopA.InitBtn"}));
    RunFor(0.5);
    EXPECT_TRUE(Log().empty()) << "OnClose never runs for the cancelled closing";
    EXPECT_TRUE(Visible(a));
    EXPECT_TRUE(a->hasOpen);
    EXPECT_EQ(a->transform().LocalScale(), glm::vec3(1.f));
    EXPECT_FLOAT_EQ(a->canvasGroup->Alpha(), 1.f) << "the closing fade was stopped too";
}

// ---- the stack ----

TEST_F(WindowTest, APopupHidesThePopupBeneathAndShowsItAgainWhenItCloses) {
    WriteWindow("MainWin", kMain);
    WriteWindow("PopA", kPopup);
    WriteWindow("PopB", kPopup);
    Mgr().OpenWindow<MainWin>();
    Mgr().OpenWindow<PopA>();
    MainWin* main = MainWin::Instance();
    PopA* a = PopA::Instance();
    EXPECT_TRUE(Visible(main)) << "a main window is never covered";
    Take();

    Mgr().OpenWindow<PopB>();
    PopB* b = PopB::Instance();
    // PopB is created before anything is covered, and PopA is covered before PopB's opening hooks
    // run.
    EXPECT_EQ(Take(), (Calls_{"PopB.InitCtrl", "PopA.OnCover", "PopB.OnPreOpen", "PopB.InitMsg",
                              "PopB.OnOpen", "PopB.InitBtn"}));
    EXPECT_FALSE(Visible(a));
    // The mask is a sibling of its window, not a child, so hiding the window does not hide it and
    // covering must switch it off too.
    EXPECT_FALSE(a->mask->ActiveSelf());
    EXPECT_TRUE(a->hasOpen) << "covered, still open";
    EXPECT_TRUE(Visible(b));
    EXPECT_EQ(Mgr().openList, (std::vector<std::string>{"MainWin", "PopA", "PopB"}));

    Mgr().CloseWindow<PopB>();
    // The window beneath recovers before the closing window runs its own hooks.
    EXPECT_EQ(Take(),
              (Calls_{"PopA.OnRecover", "PopB.ClearMsg", "PopB.OnPreClose", "PopB.OnClose"}));
    EXPECT_TRUE(Visible(a));
    EXPECT_TRUE(a->mask->ActiveSelf());

    Mgr().CloseWindow<PopA>();
    EXPECT_EQ(Take(), (Calls_{"PopA.ClearMsg", "PopA.OnPreClose", "PopA.OnClose"}))
        << "the main window beneath is neither covered nor recovered";
    EXPECT_TRUE(Visible(main));
    EXPECT_EQ(Mgr().openList, (std::vector<std::string>{"MainWin"}));
}

TEST_F(WindowTest, OpeningAnOpenWindowChangesNothing) {
    WriteWindow("PopA", kPopup);
    WriteWindow("PopB", kPopup);
    Mgr().OpenWindow<PopA>();
    Mgr().OpenWindow<PopB>();
    Take();
    // PopA is open but covered here; being in the open list is enough for the call to be ignored,
    // visible or not.
    Mgr().OpenWindow<PopA>();
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(Mgr().openList, (std::vector<std::string>{"PopA", "PopB"}));
    EXPECT_FALSE(Visible(PopA::Instance())) << "it does not move to the top";
}

TEST_F(WindowTest, ClosingAWindowInTheMiddleLeavesTheOnesItCoveredCovered) {
    WriteWindow("PopA", kPopup);
    WriteWindow("PopB", kPopup);
    WriteWindow("PopC", kPopup);
    Mgr().OpenWindow<PopA>();
    Mgr().OpenWindow<PopB>();
    Mgr().OpenWindow<PopC>();
    Take();

    Mgr().CloseWindow<PopB>();
    // OnRecover goes to the window left on top, PopC, even though it was visible all along; PopA
    // beneath it hears nothing.
    EXPECT_EQ(Take(),
              (Calls_{"PopC.OnRecover", "PopB.ClearMsg", "PopB.OnPreClose", "PopB.OnClose"}));
    EXPECT_TRUE(Visible(PopC::Instance()));
    EXPECT_FALSE(Visible(PopA::Instance())) << "A stays covered until it is the top";
    EXPECT_EQ(Mgr().openList, (std::vector<std::string>{"PopA", "PopC"}));

    Mgr().CloseWindow<PopC>();
    EXPECT_TRUE(Visible(PopA::Instance()));
}

TEST_F(WindowTest, ClosingAWindowNeverOpenedCreatesItAndDoesNothingElse) {
    WriteWindow("PopA", kPopup);
    Mgr().CloseWindow<PopA>();
    EXPECT_EQ(Take(), (Calls_{"PopA.InitCtrl"}));
    EXPECT_TRUE(Mgr().allList.contains("PopA"));
    EXPECT_FALSE(Visible(PopA::Instance()));
    EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
}

TEST_F(WindowTest, TheLastOpenedWindowIsDrawnAboveItsSiblings) {
    WriteWindow("MainWin", kMain);
    WriteWindow("PopA", R"("IsMainWindow": true)");
    Mgr().OpenWindow<PopA>();
    Mgr().OpenWindow<MainWin>();
    engine::Transform& canvas = UIRootTwoD::Instance()->normalCanvas->transform();
    // Neither template has a mask, so the canvas holds the two windows alone and index 1 is the
    // topmost.
    ASSERT_EQ(canvas.ChildCount(), 2u);
    EXPECT_EQ(canvas.GetChild(1), &MainWin::Instance()->transform());
    Mgr().CloseWindow<PopA>();
    Mgr().OpenWindow<PopA>();
    EXPECT_EQ(canvas.GetChild(1), &PopA::Instance()->transform());
}

TEST_F(WindowTest, CloseGroupWindowClosesEveryOpenWindowOfTheGroup) {
    WriteWindow("MainWin", kMain);
    WriteWindow("PopA", R"("group": 1)");
    WriteWindow("PopB", R"("group": 2, "IsMainWindow": true)");
    WriteWindow("PopC", R"("group": 1, "IsMainWindow": true)");
    Mgr().OpenWindow<MainWin>();
    Mgr().OpenWindow<PopA>();
    Mgr().OpenWindow<PopB>();
    Mgr().OpenWindow<PopC>();
    Take();
    Mgr().CloseGroupWindow(1);
    EXPECT_EQ(Mgr().openList, (std::vector<std::string>{"MainWin", "PopB"}));
    EXPECT_EQ(Mgr().OpenWindowList.size(), 2u);
    EXPECT_FALSE(Visible(PopA::Instance()));
    EXPECT_FALSE(Visible(PopC::Instance()));
    const Calls_ calls = Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "PopA.CloseWindow"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "PopC.CloseWindow"), 1)
        << "through each window's own CloseWindow";
}

TEST_F(WindowTest, IsOnMainWindowWhileNoOpenWindowHasAGroupOfZeroOrMore) {
    WriteWindow("MainWin", kMain);
    WriteWindow("PopA", R"("group": 0)");
    EXPECT_TRUE(Mgr().IsOnMainWindow()) << "none open";
    Mgr().OpenWindow<MainWin>();
    EXPECT_TRUE(Mgr().IsOnMainWindow());
    // Group 0 is the lowest that counts, so this one window turns the answer to false.
    Mgr().OpenWindow<PopA>();
    EXPECT_FALSE(Mgr().IsOnMainWindow());
    Mgr().CloseWindow<PopA>();
    EXPECT_TRUE(Mgr().IsOnMainWindow());
}

// ---- mask and close area ----

TEST_F(WindowTest, TheMaskLiesDirectlyBeneathItsWindowWhileItIsOpen) {
    WriteWindow("PopA", kPopup);
    // PopB has no mask and shares the modal canvas, so there is a sibling that PopA's mask has to
    // lie above.
    WriteWindow("PopB", R"("windowType": "Modal")");
    Mgr().OpenWindow<PopB>();
    Mgr().OpenWindow<PopA>();
    PopA* a = PopA::Instance();
    ASSERT_TRUE(a->mask);
    engine::GameObject& mask = *a->mask;
    EXPECT_EQ(mask.Name(), "Mask");
    EXPECT_EQ(mask.transform().Parent(), a->transform().Parent()) << "on the canvas";
    EXPECT_EQ(mask.transform().GetSiblingIndex() + 1, a->transform().GetSiblingIndex());
    EXPECT_TRUE(mask.ActiveSelf());
    EXPECT_EQ(mask.Layer(), a->gameObject().Layer());

    Mgr().CloseWindow<PopA>();
    EXPECT_FALSE(mask.ActiveSelf());
    // Reopening both windows moves them on the canvas, so the mask has to be moved along to keep
    // the place just beneath PopA.
    Mgr().CloseWindow<PopB>();
    Mgr().OpenWindow<PopB>();
    Mgr().OpenWindow<PopA>();
    EXPECT_EQ(a->mask.Get(), &mask) << "made once";
    EXPECT_EQ(mask.transform().GetSiblingIndex() + 1, a->transform().GetSiblingIndex());
    EXPECT_EQ(a->transform().GetSiblingIndex(),
              static_cast<int>(a->transform().Parent()->ChildCount()) - 1);
}

TEST_F(WindowTest, TheMaskIsMadeHiddenWithItsWindowSoTheFirstOpeningMakesNothing) {
    WriteWindow("PopA", kPopup);
    PopA* a = PopA::Instance();
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->mask);
    EXPECT_FALSE(a->mask->ActiveSelf());
    EXPECT_EQ(a->mask->transform().Parent(), a->transform().Parent());
    // Counted after the creation, so an object made by the opening, such as a late mask, would
    // raise the number.
    const std::size_t objects = GetScene().ObjectCount();
    Mgr().OpenWindow<PopA>();
    EXPECT_EQ(GetScene().ObjectCount(), objects);
    EXPECT_TRUE(a->mask->ActiveSelf());
    EXPECT_EQ(a->mask->transform().GetSiblingIndex() + 1, a->transform().GetSiblingIndex());
}

TEST_F(WindowTest, TheMaskBlocksPressesMeantForTheWindowsBeneath) {
    WriteWindow("MainWin", kMain);
    WriteWindow("PopA", R"("mask": true)");
    Mgr().OpenWindow<MainWin>();
    Mgr().OpenWindow<PopA>();
    engine::Image* back = Util::GetChildControl<engine::Image>(MainWin::Instance(), "Content");
    ASSERT_NE(back, nullptr);
    // Nothing of PopA covers the corner, but its mask does.
    auto* button = back->gameObject().AddComponent<engine::Button>();
    int clicks = 0;
    button->onClick().AddListener([&clicks] { ++clicks; });
    // Centred content 300 wide spans x 225 to 525 on the 750-wide screen, and the tap at 20 would
    // miss it even without a mask. At 750 by 1334 it reaches the corner.
    back->rectTransform()->SetSizeDelta({750, 1334});
    Driver().Tap({20, 20});
    EXPECT_EQ(clicks, 0);
    Mgr().CloseWindow<PopA>();
    // The same tap now counts, which proves that the mask and not the button's placement stopped
    // the first one.
    Driver().Tap({20, 20});
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowTest, ATapOnTheCloseAreaOutsideTheContentClosesTheWindow) {
    WriteWindow("PopA", R"("closeOnEmpty": true, "mask": true)");
    Mgr().OpenWindow<PopA>();
    PopA* a = PopA::Instance();
    EXPECT_TRUE(a->foundCloseArea) << "made before InitCtrl";
    ASSERT_TRUE(a->emptyClose);
    EXPECT_EQ(a->emptyClose->Name(), "EmptyClose");
    EXPECT_EQ(a->emptyClose->transform().GetSiblingIndex(), 0) << "behind the content";
    Take();

    Driver().Tap({375, 667});  // on the content
    EXPECT_TRUE(a->hasOpen);
    EXPECT_TRUE(Log().empty());
    // The 300 by 300 content spans x 225 to 525 and y 517 to 817, so (40, 1200) is on the close
    // area.
    Driver().Tap({40, 1200});  // outside it
    EXPECT_FALSE(a->hasOpen);
    // The tap closes through the window's own CloseWindow, so that entry comes first, unlike in a
    // close through the manager.
    EXPECT_EQ(Take(),
              (Calls_{"PopA.CloseWindow", "PopA.ClearMsg", "PopA.OnPreClose", "PopA.OnClose"}));
}

TEST_F(WindowTest, AWindowWithoutCloseAreaOrMaskMakesNeither) {
    WriteWindow("PopA", "");
    Mgr().OpenWindow<PopA>();
    PopA* a = PopA::Instance();
    EXPECT_FALSE(a->emptyClose);
    EXPECT_FALSE(a->mask);
    EXPECT_EQ(a->transform().Find("EmptyClose"), nullptr);
}

TEST_F(WindowTest, MissingMaskAndCloseAreaTemplatesLeaveAWorkingWindow) {
    // root is the test's temporary copy of the templates, so the game's own files stay. The
    // removal comes before the first request because both objects are made together with the
    // window.
    std::filesystem::remove(root.Path() / "ui/Prefab/WindowMask.json");
    std::filesystem::remove(root.Path() / "ui/Prefab/WindowClose.json");
    WriteWindow("PopA", R"("closeOnEmpty": true, "mask": true)");
    Mgr().OpenWindow<PopA>();
    PopA* a = PopA::Instance();
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Failed Load_UIPrefab from ui/Prefab/WindowMask"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Failed Load_UIPrefab from ui/Prefab/WindowClose"));
    EXPECT_TRUE(a->hasOpen);
    EXPECT_TRUE(Visible(a));
    Mgr().CloseWindow<PopA>();
    EXPECT_FALSE(Visible(a));
}

}  // namespace
}  // namespace island::window_test
