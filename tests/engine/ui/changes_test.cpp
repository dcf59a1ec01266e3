// The event system keeps what its walks found until something below a canvas changes: every
// change that moves, hides, covers or switches off a control counts at the next ask, with the
// pointer standing still.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>

#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;

namespace {

// On the 1080 by 1920 screen the button spans 100..300 by 100..200 and the other 400..600 by
// 100..200, so this point is 50 inside the button's left and lower edges and 250 short of the
// other.
constexpr Vec2 kPointer{150, 150};  // on the button; the other button is beside it

// A canvas with a stretched panel (with a group) holding two buttons, and an inactive panel.
class UiChangesTest : public holdline::testing::UiTest {
 public:
  // The panel fills the canvas, so positions inside it read as screen pixels from the lower left.
  // The other button is the later sibling: where a case makes the two overlap, it lies on top and
  // takes the tap.
  void SetUp() override {
    driver.SetScreenSize({1080, 1920});  // canvas units are pixels
    canvas = MakeCanvas();
    panel = MakeRect("Panel", canvas, Stretched());
    group = panel->gameObject().AddComponent<CanvasGroup>();
    button = MakeButton("Button", panel, At(100, 100, 200, 100), &clicks);
    other = MakeButton("Other", panel, At(400, 100, 200, 100), &otherClicks);
    // Stretched like the panel, so a button moved between the two keeps its place on the screen
    // and the inactive parent alone makes the difference.
    hidden = MakeRect("Hidden", canvas, Stretched());
    hidden->gameObject().SetActive(false);
  }

  // With anchors on opposite corners and no size added, the rectangle is the parent's own and
  // follows it when it is resized.
  static RectTransformDesc Stretched() {
    return {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}};
  }
  // The cases hold controls as components but get a Transform from Find; the two overloads let
  // them write RectOf for both.
  RectTransform* RectOf(Component* c) const { return c->GetComponent<RectTransform>(); }
  RectTransform* RectOf(Transform* t) const { return t->gameObject().GetComponent<RectTransform>(); }
  // A plain image over the whole canvas, not a control. It stops the ray, so buttons under it get
  // no tap, yet the pointer does not count as over UI there until the image is marked as blocking
  // the pointer.
  Image* Cover(Component* parent, const char* name = "Cover") {
    return MakeImage(name, parent, At(0, 0, 1080, 1920));
  }
  // Taps where the pointer is and says which button took it: 0 none, 1 the button, 2 the other.
  int Tapped() {
    // Both counts restart so that a click from an earlier tap is not taken for this one.
    clicks = otherClicks = 0;
    driver.Tap(kPointer);
    return clicks > 0 ? 1 : otherClicks > 0 ? 2 : 0;
  }

  using UiTest::At;
  using UiTest::driver;
  using UiTest::MakeCanvas;
  using UiTest::MakeButton;
  using UiTest::MakeRect;
  Canvas* canvas = nullptr;
  RectTransform* panel = nullptr;
  CanvasGroup* group = nullptr;
  Button* button = nullptr;
  Button* other = nullptr;
  RectTransform* hidden = nullptr;
  int clicks = 0, otherClicks = 0;
};

using Step = std::function<void(UiChangesTest&)>;

// One row of the table. The steps are built outside the fixture and get it as an argument, which
// is why the fixture makes its members public and re-exports the helpers it inherits.
struct Change {
  const char* what;
  Step before;  // the state before the first ask (may be empty)
  Step change;
  // True when a control that can answer, or an image that blocks the pointer, is under it. Being
  // drawn there is not enough: a locked or covered button gives false.
  bool overBefore;
  bool overAfter;
  int tappedAfter;        // 0 nothing, 1 the button, 2 the other button
  // When set, the ask right after the change must still give overBefore; overAfter holds only once
  // a frame has passed.
  bool deferred = false;  // the change waits for the end of the frame (a destruction)
};

// Each row runs on a fresh fixture, so rows may leave the UI in whatever state they like and their
// order does not matter.
const Change kChanges[] = {
    {"nothing", {}, [](UiChangesTest&) {}, true, true, 1},
    {"moved away by its anchored position",
     {},
     [](UiChangesTest& t) {
       // The button now spans 700..900 both ways but for its height of 100, far from (150, 150).
       t.RectOf(t.button)->SetAnchoredPosition({700, 700});
     },
     true,
     false,
     0},
    {"moved away by its transform",
     {},
     [](UiChangesTest& t) {
       // A local position counts from the parent's pivot, here the middle of the screen: 540 - 500
       // and 960 + 300 put the button's lower left corner at (40, 1260).
       t.button->transform().SetLocalPosition({-500, 300, 0});
     },
     true,
     false,
     0},
    {"the other moved onto the pointer",
     {},
     [](UiChangesTest& t) {
       // Now 50..250 by 60..160, which holds the pointer and overlaps the button; the later
       // sibling wins, hence 2.
       t.RectOf(t.other)->SetAnchoredPosition({50, 60});
     },
     true,
     true,
     2},
    {"resized",
     {},
     [](UiChangesTest& t) {
       // The lower left pivot stays at (100, 100), so the button ends at 120, short of the
       // pointer.
       t.RectOf(t.button)->SetSizeDelta({20, 20});
     },
     true,
     false,
     0},
    {"the other grown onto the pointer",
     {},
     [](UiChangesTest& t) {
       // Only the lower left corner moves; the upper right stays at (600, 200). The other then
       // spans 50..600 by 50..200 and covers the button.
       t.RectOf(t.other)->SetOffsetMin({50, 50});
     },
     true,
     true,
     2},
    {"its anchors changed",
     {},
     [](UiChangesTest& t) {
       // The same anchored position now counts from the panel's middle: 540 + 100 and 960 + 100
       // give (640, 1060).
       t.RectOf(t.button)->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
     },
     true,
     false,
     0},
    {"its pivot changed",
     {},
     [](UiChangesTest& t) {
       // The pivot point stays at (100, 100) but is now the upper right corner, so the button
       // spans -100..100 by 0..100.
       t.RectOf(t.button)->SetPivot({1, 1});
     },
     true,
     false,
     0},
    {"its panel shrunk under it",
     {},
     [](UiChangesTest& t) {
       // The button itself is untouched. The panel's left edge goes to 200 and carries the button
       // to 300..500, so a change in an ancestor has to count for what hangs below it.
       t.RectOf(t.panel)->SetOffsetMin({200, 0});
     },
     true,
     false,
     0},
    {"the other grown onto the pointer with its stretched parent",
     [](UiChangesTest& t) {
       // The other is made to fill a 100 by 100 parent, which leaves it short of the pointer, so
       // the first ask still finds the button. Anchors, pivot, size and position are all set
       // because it arrives with those of its old place.
       RectTransform* small = t.MakeRect("Small", t.panel, UiChangesTest::At(0, 0, 100, 100));
       t.other->transform().SetParent(&small->transform(), false);
       RectTransform* rt = t.RectOf(t.other);
       rt->SetAnchors({0, 0}, {1, 1});
       rt->SetPivot({0, 0});
       rt->SetSizeDelta({0, 0});
       rt->SetAnchoredPosition({0, 0});
     },
     [](UiChangesTest& t) {
       // Only the parent is resized; the other grows with it to 0..200 both ways. Small was added
       // after the button, so what is in it lies above and the tap goes to the other.
       t.RectOf(t.panel->transform().Find("Small"))->SetSizeDelta({200, 200});
     },
     true, true, 2},
    {"scaled to nothing",
     {},
     [](UiChangesTest& t) { t.button->transform().SetLocalScale(Vec3(0.0f)); },
     true,
     false,
     0},
    {"made non-interactable", {}, [](UiChangesTest& t) { t.button->SetInteractable(false); }, true, false, 0},
    {"made interactable", [](UiChangesTest& t) { t.button->SetInteractable(false); },
     [](UiChangesTest& t) { t.button->SetInteractable(true); }, false, true, 1},
    {"its button disabled", {}, [](UiChangesTest& t) { t.button->SetEnabled(false); }, true, false, 0},
    {"its image disabled",
     {},
     [](UiChangesTest& t) { t.button->GetComponent<Image>()->SetEnabled(false); },
     true,
     false,
     0},
    {"its image no raycast target",
     {},
     [](UiChangesTest& t) { t.button->GetComponent<Image>()->SetRaycastTarget(false); },
     true,
     false,
     0},
    // With nothing to hit under the panel, the walks pass it by until something there changes.
    {"made a raycast target under a panel with none",
     [](UiChangesTest& t) {
       // Both images have to go off: one left on would still give the walks something to hit under
       // the panel, and the row would no longer test a panel that is passed by.
       t.button->GetComponent<Image>()->SetRaycastTarget(false);
       t.other->GetComponent<Image>()->SetRaycastTarget(false);
     },
     [](UiChangesTest& t) { t.button->GetComponent<Image>()->SetRaycastTarget(true); }, false, true, 1},
    {"its image enabled under a panel with none",
     [](UiChangesTest& t) {
       t.button->GetComponent<Image>()->SetEnabled(false);
       t.other->GetComponent<Image>()->SetEnabled(false);
     },
     [](UiChangesTest& t) { t.button->GetComponent<Image>()->SetEnabled(true); }, false, true, 1},
    {"a button made under a panel with none",
     [](UiChangesTest& t) {
       // The new button adds to the same clicks as the old one, which is inactive here, so a 1
       // from Tapped can come only from the new button.
       t.button->gameObject().SetActive(false);
       t.other->gameObject().SetActive(false);
     },
     [](UiChangesTest& t) { t.MakeButton("New", t.panel, UiChangesTest::At(100, 100, 200, 100), &t.clicks); },
     false, true, 1},
    {"deactivated", {}, [](UiChangesTest& t) { t.button->gameObject().SetActive(false); }, true, false, 0},
    {"its panel deactivated",
     {},
     [](UiChangesTest& t) { t.panel->gameObject().SetActive(false); },
     true,
     false,
     0},
    {"reactivated", [](UiChangesTest& t) { t.button->gameObject().SetActive(false); },
     [](UiChangesTest& t) { t.button->gameObject().SetActive(true); }, false, true, 1},
    {"re-parented under an inactive panel",
     {},
     [](UiChangesTest& t) { t.button->transform().SetParent(&t.hidden->transform(), false); },
     true,
     false,
     0},
    {"re-parented off the canvas",
     {},
     [](UiChangesTest& t) { t.button->transform().SetParent(nullptr); },
     true,
     false,
     0},
    {"re-parented from the inactive panel",
     [](UiChangesTest& t) { t.button->transform().SetParent(&t.hidden->transform(), false); },
     [](UiChangesTest& t) { t.button->transform().SetParent(&t.panel->transform(), false); }, false, true, 1},
    {"destroyed", {}, [](UiChangesTest& t) { Destroy(&t.button->gameObject()); }, true, false, 0, true},
    {"its group made non-interactable",
     {},
     [](UiChangesTest& t) { t.group->SetInteractable(false); },
     true,
     false,
     0},
    {"its group lets rays through",
     {},
     [](UiChangesTest& t) { t.group->SetBlocksRaycasts(false); },
     true,
     false,
     0},
    {"its locking group disabled", [](UiChangesTest& t) { t.group->SetInteractable(false); },
     [](UiChangesTest& t) { t.group->SetEnabled(false); }, false, true, 1},
    {"a locking group added",
     {},
     [](UiChangesTest& t) {
       // The group goes on the button's own object, and it is a component added, not a setter
       // called, that has to be noticed.
       t.button->gameObject().AddComponent<CanvasGroup>(CanvasGroupDesc{.interactable = false});
     },
     true,
     false,
     0},
    {"covered by a new panel", {}, [](UiChangesTest& t) { t.Cover(t.canvas); }, true, false, 0},
    {"covered by a panel brought to the top",
     [](UiChangesTest& t) { t.Cover(t.canvas)->transform().SetAsFirstSibling(); },
     [](UiChangesTest& t) { t.canvas->transform().Find("Cover")->SetAsLastSibling(); }, true, false, 0},
    {"a covering panel marked as blocking the pointer", [](UiChangesTest& t) { t.Cover(t.canvas); },
     [](UiChangesTest& t) {
       // The two answers part here: the pointer is now over UI, but the image is no button and
       // still covers them, so the tap reaches neither.
       t.canvas->transform().Find("Cover")->gameObject().GetComponent<Image>()->SetBlocksPointer(true);
     },
     false, true, 0},
    {"the screen resized",
     {},
     [](UiChangesTest& t) {
       // Half the reference size halves the canvas: the button spans 50..150 by 50..100, and the
       // pointer at height 150 is above it.
       t.driver.SetScreenSize({540, 960});
     },
     true,
     false,
     0},
    {"the canvas scaled by its reference",
     {},
     [](UiChangesTest& t) {
       // Doubling the reference on an unchanged screen gives the same half scale as the row
       // before, this time from the canvas's side.
       t.canvas->SetReferenceResolution({2160, 3840});
     },
     true,
     false,
     0},
    {"a covering canvas sorted above",
     [](UiChangesTest& t) { t.Cover(t.MakeCanvas({.sortingOrder = -1}, "Top")); },
     [](UiChangesTest&) { engine::Find("Top")->GetComponent<Canvas>()->SetSortingOrder(1); }, true, false, 0},
    {"a covering canvas sorted below",
     [](UiChangesTest& t) { t.Cover(t.MakeCanvas({.sortingOrder = 1}, "Top")); },
     [](UiChangesTest&) { engine::Find("Top")->GetComponent<Canvas>()->SetSortingOrder(-1); }, false, true,
     1},
};

// GoogleTest finds this by the argument's type, so it has to stay in the same namespace as Change;
// without it a failing row would be printed as raw bytes.
void PrintTo(const Change& c, std::ostream* os) { *os << c.what; }

// The parameter is added in a class of its own so that the plain tests below can use UiChangesTest
// with TEST_F.
class UiChangesTable : public UiChangesTest, public ::testing::WithParamInterface<Change> {};

TEST_P(UiChangesTable, CountAtTheNextAskWithThePointerStill) {
  const Change& c = GetParam();
  // Most rows have no such step, and calling an empty std::function throws.
  if (c.before) c.before(*this);
  driver.PointerMove(kPointer);
  driver.Step();
  ASSERT_EQ(EventSystem::IsPointerOverUI(), c.overBefore);
  EventSystem& events = EventSystem::Get();
  ASSERT_EQ(events.PointerOverUI(kPointer), c.overBefore);
  driver.Step();  // the answer is remembered from here on

  // No frame passes between the change and the first ask, so a remembered answer that was not
  // dropped shows up here. The Step after it lets a destruction happen and gives IsPointerOverUI a
  // new frame.
  c.change(*this);
  EXPECT_EQ(events.PointerOverUI(kPointer), c.deferred ? c.overBefore : c.overAfter) << "asked at once";
  driver.Step();
  EXPECT_EQ(EventSystem::IsPointerOverUI(), c.overAfter) << "asked the next frame";
  // The tap comes last because it drives the pointer and so would disturb the asks. It reads only
  // the counters, which matters for the destroyed row, where the button pointer no longer points
  // at a live object.
  EXPECT_EQ(Tapped(), c.tappedAfter);
}

// "moved away by its transform" -> MovedAwayByItsTransform
std::string NameOf(const char* what) {
  // GoogleTest accepts only letters, digits and underscores in a case name and wants each name
  // once in a suite. Other characters are dropped and start a new word: "made non-interactable"
  // gives MadeNonInteractable.
  std::string name;
  bool up = true;
  for (const char* p = what; *p; ++p) {
    // The casts matter: isalnum and toupper are undefined for a negative char other than EOF.
    if (std::isalnum(static_cast<unsigned char>(*p))) {
      name += up ? static_cast<char>(std::toupper(static_cast<unsigned char>(*p))) : *p;
      up = false;
    } else {
      up = true;
    }
  }
  return name;
}

std::string CaseName(const ::testing::TestParamInfo<Change>& info) { return NameOf(info.param.what); }

INSTANTIATE_TEST_SUITE_P(Changes, UiChangesTable, ::testing::ValuesIn(kChanges), CaseName);

// Within one frame the answer stays what it was at the first ask; the change counts from the
// next frame, as the event system's header says.
TEST_F(UiChangesTest, AChangeLaterInTheFrameCountsFromTheNext) {
  driver.PointerMove(kPointer);
  driver.Step();
  ASSERT_TRUE(EventSystem::IsPointerOverUI());
  // The table shows PointerOverUI with a point noticing such a change at once; IsPointerOverUI
  // without one answers for the whole frame.
  button->gameObject().SetActive(false);
  EXPECT_TRUE(EventSystem::IsPointerOverUI());
  driver.Step();
  EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

// The answer at one point does not stand for another, and coming back to a point asks afresh.
TEST_F(UiChangesTest, EachPointHasItsOwnAnswer) {
  EventSystem& events = EventSystem::Get();
  driver.Step();
  EXPECT_TRUE(events.PointerOverUI(kPointer));
  // Nothing is at (900, 900), while (450, 150) is on the other button, so the answers must be
  // false and true without a frame between them.
  EXPECT_FALSE(events.PointerOverUI({900, 900}));
  EXPECT_TRUE(events.PointerOverUI({450, 150}));
  // The button moves to 800..1000 by 800..900: the first point loses it and (900, 850) gains it,
  // again with no Step.
  RectOf(button)->SetAnchoredPosition({800, 800});
  EXPECT_FALSE(events.PointerOverUI(kPointer));
  EXPECT_TRUE(events.PointerOverUI({900, 850}));
}

// The layout the event system brings up to date once a frame: a corner marker hung from a
// panel's upper right, with a dot at the marker's centre, read from their transforms alone.
class UiLayoutChangesTest : public holdline::testing::UiTest {
 public:
  // The closing Step lays everything out once, so each case starts from a finished layout and its
  // change has to set off a new one.
  void SetUp() override {
    driver.SetScreenSize({1080, 1920});
    canvas = MakeCanvas();
    panel = MakeRect("Panel", canvas, At(100, 100, 400, 300));
    // Pivot and anchors are both the upper right corner, so the marker's transform sits exactly on
    // the panel's: 100 + 400 and 100 + 300 give (500, 400).
    corner = MakeRect("Corner", panel,
                      {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}, .sizeDelta = {10, 10}});
    // Default anchors and pivot are the middle, so the dot is half the marker's size in from that
    // corner: 5 units each way, (495, 395).
    dot = MakeRect("Dot", corner, {.sizeDelta = {2, 2}});
    wide = MakeRect("Wide", canvas, At(0, 0, 1000, 1000));
    driver.Step();
  }
  // A transform's position is where the pivot is, in screen pixels here.
  static Vec2 At2(const RectTransform* rt) {
    const Vec3 p = rt->transform().position();
    return {p.x, p.y};
  }
  using UiTest::driver;
  Canvas* canvas = nullptr;
  RectTransform* panel = nullptr;
  RectTransform* corner = nullptr;
  RectTransform* dot = nullptr;
  RectTransform* wide = nullptr;
};

struct LayoutChange {
  const char* what;
  std::function<void(UiLayoutChangesTest&)> change;
  // The dot hangs two levels below the panel, so checking both points shows that a change reaches
  // past direct children.
  Vec2 corner;  // screen pixels after the next frame
  Vec2 dot;
};

const LayoutChange kLayoutChanges[] = {
    {"nothing", [](UiLayoutChangesTest&) {}, {500, 400}, {495, 395}},
    {"the panel resized",
     [](UiLayoutChangesTest& t) {
       t.panel->SetSizeDelta({200, 100});
     },
     {300, 200},
     {295, 195}},
    {"the panel's pivot moved",
     [](UiLayoutChangesTest& t) {
       // The panel's upper right corner is now its pivot and lands on its anchored position, (100,
       // 100).
       t.panel->SetPivot({1, 1});
     },
     {100, 100},
     {95, 95}},
    {"the panel's anchors moved",
     [](UiLayoutChangesTest& t) {
       // The panel's lower left goes to (540 + 100, 960 + 100); adding its size of 400 by 300
       // gives (1040, 1360).
       t.panel->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
     },
     {1040, 1360},
     {1035, 1355}},
    {"the panel moved by its transform",
     [](UiLayoutChangesTest& t) {
       // Local zero is the middle of the canvas, (540, 960), and the panel's lower left pivot goes
       // there.
       t.panel->transform().SetLocalPosition({0, 0, 0});
     },
     {940, 1260},
     {935, 1255}},
    {"the marker resized",
     [](UiLayoutChangesTest& t) {
       // The marker's own corner stays, as it is the pivot; the dot moves to 20 in from it.
       t.corner->SetSizeDelta({40, 40});
     },
     {500, 400},
     {480, 380}},
    {"the screen resized",
     [](UiLayoutChangesTest& t) {
       t.driver.SetScreenSize({540, 960});
     },
     {250, 200},
     {247.5f, 197.5f}},
    {"the screen resized while the panel was off",
     [](UiLayoutChangesTest& t) {
       // A frame passes with the new size while the panel is off. Switching it on again must bring
       // in the scale it missed, not the layout it had when it went off.
       t.panel->gameObject().SetActive(false);
       t.driver.Step();
       t.driver.SetScreenSize({540, 960});
       t.driver.Step();
       t.panel->gameObject().SetActive(true);
     },
     {250, 200},
     {247.5f, 197.5f}},
    {"the canvas scaled by its reference",
     [](UiLayoutChangesTest& t) {
       t.canvas->SetReferenceResolution({2160, 3840});
     },
     {250, 200},
     {247.5f, 197.5f}},
    {"the marker moved to a wider panel",
     [](UiLayoutChangesTest& t) { t.corner->transform().SetParent(&t.wide->transform(), false); },
     {1000, 1000},
     {995, 995}},
};

void PrintTo(const LayoutChange& c, std::ostream* os) { *os << c.what; }

class UiLayoutChangesTable : public UiLayoutChangesTest,
                             public ::testing::WithParamInterface<LayoutChange> {};

TEST_P(UiLayoutChangesTable, AreLaidOutByTheNextFrame) {
  const LayoutChange& c = GetParam();
  c.change(*this);
  driver.Step();
  // The expected values are worked out by hand in pixels, so the comparison leaves room for float
  // rounding.
  EXPECT_NEAR(At2(corner).x, c.corner.x, 1e-3f);
  EXPECT_NEAR(At2(corner).y, c.corner.y, 1e-3f);
  EXPECT_NEAR(At2(dot).x, c.dot.x, 1e-3f);
  EXPECT_NEAR(At2(dot).y, c.dot.y, 1e-3f);
}

std::string LayoutCaseName(const ::testing::TestParamInfo<LayoutChange>& info) {
  return NameOf(info.param.what);
}

// Both tables may use the prefix Changes because their suites differ; the names within each must
// still be distinct.
INSTANTIATE_TEST_SUITE_P(Changes, UiLayoutChangesTable, ::testing::ValuesIn(kLayoutChanges), LayoutCaseName);

}  // namespace
