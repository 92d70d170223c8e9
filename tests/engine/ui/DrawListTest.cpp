// The draw list is kept between calls and redone only where the UI changed:
// after every kind of change it must be the list a walk of the whole UI
// gives, and the pointer must land where it would on that list.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

using ui_test::kCentre;
using ui_test::TestCamera;
using ui_test::UiTest;

// A snapshot held by value: BuildDrawList keeps and redoes its own list, so a test that compares
// two moments has to copy the first before asking again. The pointers inside are not owned and may
// outlive their objects.
struct ListCopy {
    std::vector<const Canvas*> layers;
    std::vector<std::size_t> layerFirst;
    std::vector<UiDrawItem> items;
};

ListCopy Copy(const UiDrawList& list) {
    return {list.layers, list.layerFirst, list.items};
}

// Floats are compared exactly, without a tolerance, because a kept item has to hold the very
// values a fresh walk computes.
bool SameItem(const UiDrawItem& a, const UiDrawItem& b) {
    return a.graphic == b.graphic && a.layer == b.layer && a.localToWorld == b.localToWorld &&
           a.rect == b.rect && a.alpha == b.alpha && a.clipped == b.clipped &&
           a.clipRect == b.clipRect;
}

bool Same(const ListCopy& a, const ListCopy& b) {
    if (a.layers != b.layers || a.layerFirst != b.layerFirst || a.items.size() != b.items.size())
        return false;
    for (std::size_t i = 0; i < a.items.size(); ++i) {
        if (!SameItem(a.items[i], b.items[i]))
            return false;
    }
    return true;
}

// Follows each graphic pointer, so it needs a list whose graphics still exist. The last name is
// followed by a space too, as the expected string in the first test shows.
std::string Names(const ListCopy& list) {
    std::string out;
    for (const UiDrawItem& item : list.items)
        out += item.graphic->gameObject().Name() + " ";
    return out;
}

// Two overlay canvases under one root, a window with a group, overlapping
// images, a graphic-less box, a masked view, an inactive object, a disabled
// image and a nested canvas sorting on its own; and a camera canvas with a
// masked view.
class KeptDrawListTest : public UiTest {
  public:
    using UiTest::Driver;
    using UiTest::GetScene;
    using UiTest::MakeImage;
    using UiTest::Step;
    using UiTest::Ui;

  protected:
    void SetUp() override {
        UiTest::SetUp();
        root = CreateUiObject("UiRoot");
        low = MakeCanvasUnder("Low", 0);
        high = MakeCanvasUnder("High", 5);
        window = MakeRect("Window", low->transform(), {0, 0}, {400, 400});
        group = window->gameObject().AddComponent<CanvasGroup>();
        panel = window->gameObject().AddComponent<Image>();
        // A covers x from -110 to 10 and B from -60 to 60. The probe kOverlap at x = -30 lies in
        // both: it hits B, or A once B is gone, moved off or drawn first.
        a = MakeImage("A", *window, {-50, 0}, {120, 120});
        b = MakeImage("B", *window, {0, 0}, {120, 120});
        // Box has no graphic and spans 75 to 125, with C at 90 to 110 in its middle. A probe at
        // (100, 100) finds C, while (115, 115) misses C and tells whether Box itself draws.
        box = MakeRect("Box", *window, {100, 100}, {50, 50});
        c = MakeImage("C", *box, {0, 0}, {20, 20});
        // View shows x from -50 to 50 of D, which reaches from -150 to 150. The point (140, -150)
        // therefore hits D only with the mask off; E lies there too but starts disabled.
        view = MakeRect("View", *window, {0, -150}, {100, 50});
        mask = view->gameObject().AddComponent<RectMask2D>();
        d = MakeImage("D", *view, {0, 0}, {300, 20});
        off = MakeRect("Off", *window, {-150, -150}, {40, 40});
        hidden = off->gameObject().AddComponent<Image>();
        off->gameObject().SetActive(false);
        e = MakeImage("E", *window, {150, -150}, {40, 40});
        e->SetEnabled(false);
        nested =
            MakeRect("Nested", *window, {0, 150}, {40, 40})->gameObject().AddComponent<Canvas>();
        // Order 3 falls between Low at 0 and High at 5, so N is drawn after Low's images although
        // it sits inside Low's window.
        nested->SetOverrideSorting(true);
        nested->SetSortingOrder(3);
        n = MakeImage("N", nested->transform(), {0, 0}, {40, 40});
        h = MakeImage("H", high->transform(), {300, 500}, {60, 60}, {0, 0});
        spacer = MakeRect("Spacer", *window, {-100, 100}, {10, 10});
        emptyOff = MakeRect("EmptyOff", *window, {100, -100}, {10, 10});
        emptyOff->gameObject().SetActive(false);
        text = MakeRect("Label", high->transform(), {0, 300}, {100, 30})
                   ->gameObject()
                   .AddComponent<Text>();

        camera = GameObject::Create("Cam")->AddComponent<TestCamera>();
        camera->SetOrthographic({0, 0, -10}, 5.f, {750, 1334});
        // The order is 0 like Low's, yet in camera mode its content comes first in the list, under
        // the overlay canvases. Switched to overlay it is drawn over Low, and M, cut by its view
        // to -50 to 50, takes the probe at x = -30.
        cameraCanvas = MakeCanvas("CameraCanvas", 0);
        cameraCanvas->SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
        cameraCanvas->SetWorldCamera(camera);
        RectTransform* camView = MakeRect("CamView", cameraCanvas->transform(), {0, 0}, {100, 100});
        camView->gameObject().AddComponent<RectMask2D>();
        MakeImage("M", *camView, {0, 0}, {200, 200});
        Step();
    }

  public:
    Canvas* MakeCanvasUnder(const std::string& name, int order) {
        RectTransform* rt = CreateUiObject(name, root);
        auto* canvas = rt->gameObject().AddComponent<Canvas>();
        canvas->SetSortingOrder(order);
        return canvas;
    }

    // Public because the lambdas in kChanges are not members of the fixture and reach the UI
    // through a reference to it.
    RectTransform* root = nullptr;
    Canvas* low = nullptr;
    Canvas* high = nullptr;
    Canvas* nested = nullptr;
    Canvas* cameraCanvas = nullptr;
    TestCamera* camera = nullptr;
    RectTransform* window = nullptr;
    RectTransform* box = nullptr;
    RectTransform* view = nullptr;
    RectTransform* off = nullptr;
    RectTransform* spacer = nullptr;    // nothing drawn on it or below it
    RectTransform* emptyOff = nullptr;  // the same, inactive
    CanvasGroup* group = nullptr;
    RectMask2D* mask = nullptr;
    Image *panel = nullptr, *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
    Image *e = nullptr, *n = nullptr, *h = nullptr, *hidden = nullptr;
    Text* text = nullptr;
};

TEST_F(KeptDrawListTest, AListAskedAgainWithNothingChangedIsKeptWithoutAWalk) {
    const ListCopy first = Copy(Ui().BuildDrawList());
    // Read after the first build, so the walk that made the list is not counted and a further one
    // shows as a difference.
    const std::uint64_t walks = Ui().LayerWalks();
    // Things moving outside the UI, and frames passing, change nothing in it.
    Transform& other = GameObject::Create("Elsewhere")->transform();
    for (int i = 0; i < 3; ++i) {
        other.SetLocalPosition({static_cast<float>(i), 0.f, 0.f});
        Step();
    }
    EXPECT_TRUE(Same(first, Copy(Ui().BuildDrawList())));
    EXPECT_EQ(Ui().LayerWalks(), walks);
    // M comes from the camera canvas, then Low's tree with parents before children, then N at
    // order 3 and High at 5. Off is inactive, E is disabled and Spacer has no graphic, so none of
    // them appears.
    EXPECT_EQ(Names(first), "M Window A B C D N H Label ");
}

struct ChangeCase {
    const char* name;
    std::function<void(KeptDrawListTest&)> change;
    int listChanges;  // 1: the list differs from the one before; 0: the same (what
                      // changed is read from the graphic itself, or nothing drawn
                      // changed); -1: either (a change and its undoing)
    glm::vec2 probe;  // from the screen centre: what the pointer hits there
    const char* top;  // the object on top there after the change ("" for none)
};

// GoogleTest finds this by its argument type and prints a parameter with it; otherwise it would
// show the struct as raw bytes.
void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

class KeptDrawListChangeTest : public KeptDrawListTest,
                               public ::testing::WithParamInterface<ChangeCase> {};

// A and B overlap left of the centre; B is the later sibling, so on top.
constexpr glm::vec2 kOverlap{-30, 0};

const ChangeCase kChanges[] = {
    {"AGraphicDisabled", [](KeptDrawListTest& t) { t.b->SetEnabled(false); }, 1, kOverlap, "A"},
    {"AGraphicEnabled", [](KeptDrawListTest& t) { t.e->SetEnabled(true); }, 1, {150, -150}, "E"},
    {"AnObjectDeactivated",
     [](KeptDrawListTest& t) { t.box->gameObject().SetActive(false); },
     1,
     {100, 100},
     "Window"},
    {"AnObjectActivated",
     [](KeptDrawListTest& t) { t.off->gameObject().SetActive(true); },
     1,
     {-150, -150},
     "Off"},
    {"AnObjectDeactivatedThenMoved",
     [](KeptDrawListTest& t) {
         t.box->gameObject().SetActive(false);
         t.box->SetAnchoredPosition({-100, 100});
     },
     1,
     {-100, 100},
     "Window"},
    {"MovedThroughTheTransform",
     [](KeptDrawListTest& t) {
         t.b->transform().SetLocalPosition({90, 0, 0});
     },
     1, kOverlap, "A"},
    {"MovedByItsAnchoredPosition",
     [](KeptDrawListTest& t) {
         t.box->SetAnchoredPosition({-100, 100});
     },
     1,
     {-100, 100},
     "C"},
    {"AParentResized",
     [](KeptDrawListTest& t) {
         t.window->SetSizeDelta({200, 200});
     },
     1,
     {100, 100},
     "C"},
    {"AParentReanchored",
     [](KeptDrawListTest& t) {
         // Box's anchored position of (100, 100) now counts from the window's corner at (-200,
         // -200), which takes C to (-100, -100) and leaves Window under the probe.
         t.box->SetAnchors({0.f, 0.f}, {0.f, 0.f});
     },
     1,
     {100, 100},
     "Window"},
    {"AParentScaled",
     [](KeptDrawListTest& t) {
         // C's centre goes from (100, 100) to (50, 50), clear of B, which then reaches only to 30.
         t.window->SetLocalScale({0.5f, 0.5f, 1.f});
     },
     1,
     {50, 50},
     "C"},
    {"AParentTurned",
     [](KeptDrawListTest& t) {
         t.window->SetLocalRotation(glm::angleAxis(3.14159265f, glm::vec3(0, 0, 1)));
     },
     1,
     {-100, -100},
     "C"},
    {"TheRootAboveTheCanvasesMoved",
     [](KeptDrawListTest& t) {
         // If the images follow the root, B spans x from -50 to 70 and still covers -30, so the
         // expected hit holds either way.
         t.root->SetLocalPosition({10, 20, 0});
     },
     -1, kOverlap, "B"},
    {"AGraphicLessObjectMoved",
     [](KeptDrawListTest& t) {
         t.spacer->SetAnchoredPosition({-90, 90});
     },
     0, kOverlap, "B"},
    {"AGraphicLessObjectActivated",
     [](KeptDrawListTest& t) { t.emptyOff->gameObject().SetActive(true); }, 0, kOverlap, "B"},
    {"Recoloured",
     [](KeptDrawListTest& t) {
         // An item holds no colour; its alpha follows the canvas groups, as the group cases show.
         // The list therefore stays equal here.
         t.a->SetColor({1, 0, 0, 1});
     },
     0, kOverlap, "B"},
    {"ItsSpriteChanged", [](KeptDrawListTest& t) { t.a->SetSprite(std::make_shared<Sprite>()); }, 0,
     kOverlap, "B"},
    {"ItsTextChanged", [](KeptDrawListTest& t) { t.text->SetText("changed"); }, 0, kOverlap, "B"},
    {"AGroupFaded", [](KeptDrawListTest& t) { t.group->SetAlpha(0.5f); }, 1, kOverlap, "B"},
    {"AGroupDisabled",
     [](KeptDrawListTest& t) {
         t.group->SetAlpha(0.5f);
         // The frame and the build make the faded list the kept one, so that undoing the fade is a
         // change of its own. The result may equal the list from before the fade, hence -1.
         t.Step();
         t.Ui().BuildDrawList();
         t.group->SetEnabled(false);
     },
     -1, kOverlap, "B"},
    {"AGroupIgnoringItsParents",
     [](KeptDrawListTest& t) {
         auto* inner = t.box->gameObject().AddComponent<CanvasGroup>();
         inner->SetAlpha(0.5f);
         t.group->SetAlpha(0.5f);
         // With both fades already in the kept list, the last call changes only how C's alpha is
         // worked out: the outer group's 0.5 no longer counts.
         t.Step();
         t.Ui().BuildDrawList();
         inner->SetIgnoreParentGroups(true);
     },
     1, kOverlap, "B"},
    {"AMaskDisabled", [](KeptDrawListTest& t) { t.mask->SetEnabled(false); }, 1, {140, -150}, "D"},
    {"AMaskedViewMoved",
     [](KeptDrawListTest& t) {
         t.view->SetAnchoredPosition({0, -100});
     },
     1,
     {0, -100},
     "D"},
    {"ACanvasDisabled", [](KeptDrawListTest& t) { t.high->SetEnabled(false); }, 1, kOverlap, "B"},
    {"ACanvasSortedBelowAnother", [](KeptDrawListTest& t) { t.high->SetSortingOrder(-1); }, 1,
     kOverlap, "B"},
    {"ANestedCanvasNoLongerSortingAlone",
     [](KeptDrawListTest& t) { t.nested->SetOverrideSorting(false); },
     1,
     {0, 150},
     "N"},
    {"ANestedCanvasDisabled",
     [](KeptDrawListTest& t) { t.nested->SetEnabled(false); },
     1,
     {0, 150},
     "Window"},
    {"ACanvasSwitchedToOverlay",
     [](KeptDrawListTest& t) {
         t.cameraCanvas->SetRenderMode(Canvas::RenderMode::ScreenSpaceOverlay);
     },
     1, kOverlap, "M"},
    {"TheCameraMoved",
     [](KeptDrawListTest& t) {
         t.camera->SetOrthographic({1, 0, -10}, 4.f, {750, 1334});
     },
     1, kOverlap, "B"},
    {"SiblingsReordered", [](KeptDrawListTest& t) { t.b->transform().SetAsFirstSibling(); }, 1,
     kOverlap, "A"},
    {"ACanvasReorderedAmongItsSiblings",
     [](KeptDrawListTest& t) {
         // High first gets Low's order, so that only their places among the siblings decide, and
         // the build keeps a list with that tie. Moving High to the front then has to reorder the
         // layers.
         t.high->SetSortingOrder(0);
         t.Step();
         t.Ui().BuildDrawList();
         t.high->transform().SetAsFirstSibling();
     },
     1, kOverlap, "B"},
    {"Reparented",
     [](KeptDrawListTest& t) { t.c->transform().SetParent(&t.high->transform(), false); },
     1,
     {0, 0},
     "C"},
    {"AnObjectAdded",
     [](KeptDrawListTest& t) {
         t.MakeImage("New", *t.box, {0, 0}, {50, 50});
     },
     1,
     {100, 100},
     "New"},
    {"AGraphicAddedToAGraphicLessObject",
     [](KeptDrawListTest& t) { t.box->gameObject().AddComponent<Image>(); },
     1,
     {115, 115},
     "Box"},
    {"AGraphicBeingDestroyed", [](KeptDrawListTest& t) { t.GetScene().Destroy(t.b); }, 1, kOverlap,
     "A"},
    {"AGraphicDestroyed",
     [](KeptDrawListTest& t) {
         // The step lets the destruction finish, while the case above asks for the list before
         // that. The earlier snapshot still holds B's pointer, which Same compares without
         // following.
         t.GetScene().Destroy(t.b);
         t.Step();
     },
     1, kOverlap, "A"},
    {"AnObjectBeingDestroyed",
     [](KeptDrawListTest& t) { t.GetScene().Destroy(&t.box->gameObject()); },
     1,
     {100, 100},
     "Window"},
    {"AGraphicLessObjectDestroyed",
     [](KeptDrawListTest& t) {
         t.GetScene().Destroy(&t.spacer->gameObject());
         t.Step();
     },
     0, kOverlap, "B"},
    {"AGraphicLessObjectDestroyedAndAnotherMadeInItsPlace",
     [](KeptDrawListTest& t) {
         // Window ends with as many children as it had, so the change cannot be told by counting
         // them.
         t.GetScene().Destroy(&t.spacer->gameObject());
         t.Step();
         CreateUiObject("Spacer2", t.window);
     },
     0, kOverlap, "B"},
    {"TheScreenResized", [](KeptDrawListTest& t) { t.Driver().SetScreenSize(1080, 1920); }, 1,
     kOverlap, ""},
};

TEST_P(KeptDrawListChangeTest, TheNextListIsTheOneAWholeWalkGives) {
    const ChangeCase& change = GetParam();
    const ListCopy before = Copy(Ui().BuildDrawList());
    change.change(*this);
    // No frame runs between the change and this build unless the case runs one itself, so a change
    // has to count at once.
    const ListCopy kept = Copy(Ui().BuildDrawList());
    // Taken before the list is forgotten, so that the hits are found with the kept list. The same
    // call at the end works from the walked one.
    const std::vector<std::string> keptHits = TopHits(kCentre + change.probe);

    // Drops the kept list, so the next build has to walk the whole UI and gives the reference for
    // the comparison.
    Ui().ForgetDrawList();
    const ListCopy walked = Copy(Ui().BuildDrawList());
    EXPECT_TRUE(Same(kept, walked)) << "kept:   " << Names(kept) << "\nwalked: " << Names(walked);
    // Guards against a case that passes because it changed nothing, which the equality of kept and
    // walked alone would not show.
    if (change.listChanges >= 0) {
        EXPECT_EQ(!Same(before, kept), change.listChanges == 1);
    }
    EXPECT_EQ(keptHits, TopHits(kCentre + change.probe));
    if (*change.top) {
        EXPECT_EQ(TopHit(kCentre + change.probe), change.top);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKindOfChange, KeptDrawListChangeTest, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
