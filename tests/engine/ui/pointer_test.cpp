/*
 * Checks which UI element receives a tap and when a press and release count as a click, using
 * simulated pointer input. Tests queue pointer events on the driver and step frames; the effects
 * show up in click counters, in button state and in the pointer-over-UI query. Buttons sit on a
 * shared canvas created before each test, at positions chosen so that a tap point identifies one
 * case.
 */
#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;

namespace {

class PointerTest : public holdline::testing::UiTest {
 protected:
  void SetUp() override { canvas = MakeCanvas(); }
  // Both events reach the same frame, so a click must not depend on a frame having seen the button
  // held down.
  void QuickTap(Vec2 p) {  // down and up between two frames
    driver.PointerDown(p);
    driver.PointerUp();
    driver.Step();
  }
  Canvas* canvas = nullptr;
};

TEST_F(PointerTest, TapOnAnEnabledButtonClicksOnce) {
  int clicks = 0;
  MakeButton("Play", canvas, At(100, 100, 200, 100), &clicks);
  driver.Tap({150, 150});
  EXPECT_EQ(clicks, 1);
  // Further frames without input must not repeat the click.
  driver.Step(5);
  EXPECT_EQ(clicks, 1);
  // One unit inside the upper right corner of a button covering 100 to 300 by 100 to 200.
  QuickTap({299, 199});
  EXPECT_EQ(clicks, 2);
}

// Three separate ways to switch a button off: its own interactable flag, a CanvasGroup on its
// parent, and disabling the component. Each has its own tap point.
TEST_F(PointerTest, DisabledButtonsAndButtonsInNonInteractableGroupsDoNothing) {
  int disabled = 0, grouped = 0, switchedOff = 0;
  Button* off = MakeButton("Off", canvas, At(0, 0, 100, 100), &disabled, false);
  RectTransform* panel = MakeRect("Panel", canvas, At(200, 0, 300, 300));
  panel->gameObject().AddComponent<CanvasGroup>(CanvasGroupDesc{.interactable = false});
  MakeButton("Grouped", panel, At(0, 0, 100, 100), &grouped);
  Button* component = MakeButton("Component", canvas, At(600, 0, 100, 100), &switchedOff);
  component->SetEnabled(false);

  for (Vec2 p : {Vec2(50, 50), Vec2(250, 50), Vec2(650, 50)}) driver.Tap(p);
  EXPECT_EQ(disabled + grouped + switchedOff, 0);
  // Clicking from code obeys the flag too and reports that nothing happened.
  EXPECT_FALSE(off->Click());

  // The same point now works, which shows that the flag, and not a missed position, stopped the
  // earlier tap.
  off->SetInteractable(true);
  driver.Tap({50, 50});
  EXPECT_EQ(disabled, 1);
}

TEST_F(PointerTest, ATapMustStartAndEndOnTheSameButton) {
  int a = 0, b = 0;
  MakeButton("A", canvas, At(0, 0, 100, 100), &a);
  MakeButton("B", canvas, At(200, 0, 100, 100), &b);
  // Pressed on A and released on B: neither may click.
  driver.PointerDown({50, 50});
  driver.Step();
  driver.PointerMove({250, 50});
  driver.Step();
  driver.PointerUp();
  driver.Step();
  driver.PointerDown({500, 500});  // outside, released over A
  driver.Step();
  driver.PointerMove({50, 50});
  driver.PointerUp();
  driver.Step();
  EXPECT_EQ(a + b, 0);

  driver.PointerDown({10, 10});  // wandering off and back still clicks
  driver.Step();
  driver.PointerMove({500, 500});
  driver.Step();
  // The release is at another point than the press, but on the same button; only the button has to
  // match.
  driver.PointerMove({90, 90});
  driver.PointerUp();
  driver.Step();
  EXPECT_EQ(a, 1);
}

// Whether the button is interactable matters at release as well as at press. The frame after the
// press is needed before pressed() can be read.
TEST_F(PointerTest, ButtonTurnedOffDuringThePressDoesNotClick) {
  int clicks = 0;
  Button* button = MakeButton("Play", canvas, At(0, 0, 100, 100), &clicks);
  driver.PointerDown({50, 50});
  driver.Step();
  EXPECT_TRUE(button->pressed());
  EXPECT_EQ(button->state(), SelectionState::Pressed);
  button->SetInteractable(false);
  driver.PointerUp();
  driver.Step();
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button->pressed());
}

// Several buttons share a counter on purpose: under also counts Covered and Hidden, so it staying
// at 1 proves that neither was reached, and over going from 1 to 2 proves that Through was.
TEST_F(PointerTest, TopmostElementWins) {
  int under = 0, over = 0, label = 0, onTopCanvas = 0;
  MakeButton("Under", canvas, At(0, 0, 200, 200), &under);
  MakeButton("Over", canvas, At(100, 0, 200, 200), &over);  // later sibling: drawn on top

  Button* withLabel = MakeButton("WithLabel", canvas, At(500, 0, 200, 100), &label);
  MakeRect("Label", withLabel, {.sizeDelta = {150, 50}})
      ->gameObject()
      .AddComponent<Text>(TextDesc{.text = "Go"});

  MakeButton("Covered", canvas, At(0, 500, 200, 200), &under);
  MakeImage("Panel", canvas, At(0, 500, 400, 400));  // a plain panel above it swallows taps

  MakeButton("Through", canvas, At(0, 1000, 200, 200), &over);
  MakeImage("Glass", canvas, At(0, 1000, 400, 400), {.raycastTarget = false});
  MakeImage("Ghost", canvas, At(0, 1000, 400, 400))
      ->gameObject()
      .AddComponent<CanvasGroup>(CanvasGroupDesc{.blocksRaycasts = false});

  // The sorting order beats creation order: Popup is made before Hidden at the same place, yet it
  // takes the tap.
  Canvas* top = MakeCanvas({.sortingOrder = 5}, "Top");
  MakeButton("Popup", top, At(0, 1500, 100, 100), &onTopCanvas);
  MakeButton("Hidden", canvas, At(0, 1500, 100, 100), &under);  // later, but on the lower canvas

  driver.Tap({150, 100});  // overlap: Over only
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 0);
  driver.Tap({50, 100});
  EXPECT_EQ(under, 1);

  driver.Tap({600, 50});  // on the label: goes to the button it belongs to
  EXPECT_EQ(label, 1);

  driver.Tap({50, 550});
  EXPECT_EQ(under, 1);

  driver.Tap({50, 1050});  // no raycast target, and a group that lets rays through
  EXPECT_EQ(over, 2);

  driver.Tap({50, 1550});
  EXPECT_EQ(onTopCanvas, 1);
  EXPECT_EQ(under, 1);
}

TEST_F(PointerTest, InactiveElementsTakeNoTaps) {
  int clicks = 0;
  Button* button = MakeButton("Play", canvas, At(0, 0, 100, 100), &clicks);
  button->gameObject().SetActive(false);
  driver.Tap({50, 50});
  // Now the button itself is active but its canvas is not, so an inactive ancestor must block taps
  // as well. Turning the canvas back on is enough to restore them.
  canvas->gameObject().SetActive(false);
  button->gameObject().SetActive(true);
  driver.Tap({50, 50});
  EXPECT_EQ(clicks, 0);
  canvas->gameObject().SetActive(true);
  driver.Tap({50, 50});
  EXPECT_EQ(clicks, 1);
}

// Being under the pointer is not enough: an element counts if it can be hit and is either a usable
// control or a panel with blocksPointer. Glass sets blocksPointer but is no raycast target, so it
// does not count.
TEST_F(PointerTest, PointerOverUiCountsInteractableControlsAndBlockingPanelsOnly) {
  int ignored = 0;
  MakeImage("PlainPanel", canvas, At(0, 0, 200, 200));
  MakeImage("BlockingPanel", canvas, At(300, 0, 200, 200), {.blocksPointer = true});
  MakeButton("Button", canvas, At(600, 0, 200, 200), &ignored);
  MakeButton("Disabled", canvas, At(0, 300, 200, 200), &ignored, false);
  RectTransform* group = MakeRect("Locked", canvas, At(300, 300, 200, 200));
  group->gameObject().AddComponent<CanvasGroup>(CanvasGroupDesc{.interactable = false});
  MakeButton("InLockedGroup", group, At(0, 0, 200, 200), &ignored);
  MakeImage("Glass", canvas, At(600, 300, 200, 200), {.raycastTarget = false, .blocksPointer = true});
  Button* hidden = MakeButton("Hidden", canvas, At(0, 600, 200, 200), &ignored);
  hidden->gameObject().SetActive(false);
  MakeImage("PanelBehindAButton", canvas, At(300, 600, 400, 200));
  MakeButton("OnThePanel", canvas, At(300, 600, 100, 200), &ignored);
  auto* slider = MakeImage("Slider", canvas, At(0, 900, 400, 50))->gameObject().AddComponent<Slider>();

  struct Case {
    const char* where;
    Vec2 p;
    bool over;
  };
  const Case cases[] = {{"nothing", {900, 1800}, false},
                        {"plain panel", {100, 100}, false},
                        {"blocking panel", {400, 100}, true},
                        {"button", {700, 100}, true},
                        {"disabled button", {100, 400}, false},
                        {"locked group", {400, 400}, false},
                        {"no raycast target", {700, 400}, false},
                        {"inactive button", {100, 700}, false},
                        {"button on a panel", {350, 700}, true},
                        {"panel beside it", {600, 700}, false},
                        {"slider", {200, 925}, true}};
  for (const Case& c : cases) {
    // The static query answers for the current pointer, so a frame has to process the move first.
    driver.PointerMove(c.p);
    driver.Step();
    EXPECT_EQ(EventSystem::IsPointerOverUI(), c.over) << c.where;
  }
  // Once locked, the slider leaves only its plain image behind, which does not count. This query
  // takes the point directly and needs no frame.
  slider->SetInteractable(false);
  EXPECT_FALSE(EventSystem::Current()->PointerOverUI({200, 925}));
  driver.PointerDown({700, 100});  // held or not makes no difference
  driver.Step();
  EXPECT_TRUE(EventSystem::IsPointerOverUI());
}

// Uses no fixture, so the query runs first with no engine at all and then with one that has no
// canvas. Both must give a plain false.
TEST(PointerOverUiWithoutUi, IsFalse) {
  EXPECT_FALSE(EventSystem::IsPointerOverUI());
  Engine engine;
  EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

// The handler hides the button being clicked and builds a new canvas with a button at the same
// spot, all during the click. The first tap must not carry over to the new button: second is 1
// only after the second tap.
TEST_F(PointerTest, ClickHandlersMayChangeTheUi) {
  int second = 0;
  Button* play = nullptr;
  // No counter is passed; the handler is added afterwards because it captures play by reference
  // and needs it assigned by the time it runs.
  play = MakeButton("Play", canvas, At(0, 0, 100, 100), nullptr);
  play->onClick.Add([&] {
    play->gameObject().SetActive(false);  // the home panel goes, a new canvas comes
    Canvas* next = MakeCanvas({}, "Hud");
    MakeButton("Again", next, At(0, 0, 100, 100), &second);
  });
  driver.Tap({50, 50});
  EXPECT_FALSE(play->gameObject().activeSelf());
  driver.Tap({50, 50});
  EXPECT_EQ(second, 1);
}

}  // namespace
