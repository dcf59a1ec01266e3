/*
 * Checks what the UI hands to a renderer: which graphics are listed and in what order, their
 * colours and screen corners, the part a filled image shows, and when a text's revision rises. The
 * tests that need a scene build canvases through the fixture and have the event system fill a
 * vector of draw items, then compare these with hand-worked values or with what the graphic itself
 * reports. The fill tests use bare images, as fills depend on the image's settings alone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;
using ::testing::ElementsAre;

namespace {

class GraphicsTest : public holdline::testing::UiTest {};

// A graphic of the game's own kind: walks must find it like the engine's.
class Dot : public Graphic {
 public:
  // Nothing but a constructor, so the walks can know it only as a Graphic.
  Dot() : Graphic(Color::White(), true, false) {}
};

// Canvases come in sorting order, not in the order they were made, and within one a parent comes
// before its children and siblings follow their index. Inactive objects, a colour with no alpha
// and whatever is under a group of alpha 0 are left out.
TEST_F(GraphicsTest, DrawListFollowsSiblingOrderAndCanvasOrder) {
  Canvas* top = MakeCanvas({.sortingOrder = 2}, "Top");
  Canvas* base = MakeCanvas({}, "Base");
  Image* popup = MakeImage("Popup", top, At(0, 0, 10, 10));
  Image* panel = MakeImage("Panel", base, At(0, 0, 10, 10));
  Image* icon = MakeImage("Icon", panel, At(0, 0, 5, 5));
  Text* label = MakeRect("Label", panel, At(0, 0, 5, 5))->gameObject().AddComponent<Text>();
  Image* later = MakeImage("Later", base, At(0, 0, 10, 10));
  Image* hidden = MakeImage("Hidden", base, At(0, 0, 10, 10));
  hidden->gameObject().SetActive(false);
  Image* clear = MakeImage("Clear", base, At(0, 0, 10, 10), {.color = Color::Clear()});
  RectTransform* faded = MakeRect("Faded", base, At(0, 0, 10, 10));
  faded->gameObject().AddComponent<CanvasGroup>(CanvasGroupDesc{.alpha = 0.0f});
  MakeImage("InFaded", faded, At(0, 0, 10, 10));

  std::vector<UIDrawItem> items;
  // The same vector is used for each call; the exact matches below hold only because collecting
  // replaces what it held.
  auto drawn = [&] {
    EventSystem::Get().CollectDrawList(items);
    std::vector<Graphic*> graphics;
    for (const UIDrawItem& item : items) graphics.push_back(item.graphic);
    return graphics;
  };
  EXPECT_THAT(drawn(), ElementsAre(panel, icon, label, later, popup));

  // Three kinds of reordering at once: among the panel's children, among the base canvas's
  // children and between the canvases.
  label->transform().SetAsFirstSibling();
  later->transform().SetSiblingIndex(0);
  top->SetSortingOrder(-1);
  EXPECT_THAT(drawn(), ElementsAre(popup, later, panel, label, icon));
  (void)clear;
}

TEST_F(GraphicsTest, GraphicsOfOtherKindsAreDrawnAndHit) {
  Canvas* canvas = MakeCanvas();
  int clicks = 0;
  Button* button = MakeButton("Round", canvas, At(0, 0, 100, 100), &clicks);
  RectTransform* spot = MakeRect("Spot", button, At(0, 0, 100, 100));
  Dot* dot = spot->gameObject().AddComponent<Dot>();
  std::vector<UIDrawItem> items;
  EventSystem::Get().CollectDrawList(items);
  // The button's own image comes first and the dot, its child, second. The ray gives the dot as
  // the topmost, yet the tap on it still clicks the button above it in the hierarchy.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].graphic, dot);
  EXPECT_EQ(EventSystem::Get().Raycast({50, 50}), dot);
  driver.Tap({50, 50});
  EXPECT_EQ(clicks, 1);
}

// The drawn colour is the graphic's colour times the button's tint for its state, with the alpha
// of each group above multiplied in: 0.5 * 0.5 = 0.25 here.
TEST_F(GraphicsTest, DrawColourMultipliesTintAndGroupAlpha) {
  Canvas* canvas = MakeCanvas();
  RectTransform* panel = MakeRect("Panel", canvas, At(0, 0, 500, 500));
  auto* outer = panel->gameObject().AddComponent<CanvasGroup>(CanvasGroupDesc{.alpha = 0.5f});
  RectTransform* inner = MakeRect("Inner", panel, At(0, 0, 500, 500));
  inner->gameObject().AddComponent<CanvasGroup>(CanvasGroupDesc{.alpha = 0.5f});
  Button* button = MakeButton("Buy", inner, At(0, 0, 100, 100), nullptr);
  Image* image = button->GetComponent<Image>();
  image->SetColor({1, 0.5f, 1, 1});

  std::vector<UIDrawItem> items;
  // ASSERT macros cannot be used in a lambda that returns a value, so an empty list is caught by
  // hand before its first item is read.
  auto listed = [&] {  // the colour in the renderer's list agrees with the graphic's own
    EventSystem::Get().CollectDrawList(items);
    EXPECT_EQ(items.size(), 1u);
    return items.empty() ? Color{} : items[0].color;
  };
  EXPECT_EQ(image->DrawColor(), (Color{1, 0.5f, 1, 0.25f}));
  EXPECT_EQ(listed(), image->DrawColor());
  driver.PointerDown({50, 50});
  driver.Step();
  const Color pressed = ColorBlock{}.pressedColor;
  EXPECT_EQ(image->DrawColor(), (Color{pressed.r, 0.5f * pressed.g, pressed.b, 0.25f}));
  EXPECT_EQ(listed(), image->DrawColor());
  driver.PointerUp();
  driver.Step();
  // The outer group locks the button through the inner one. State and colour follow at once, with
  // no Step, unlike the press above.
  outer->SetInteractable(false);
  EXPECT_EQ(button->state(), SelectionState::Disabled);
  EXPECT_FLOAT_EQ(image->DrawColor().a, ColorBlock{}.disabledColor.a * 0.25f);
  EXPECT_EQ(listed(), image->DrawColor());
  // Without a transition the tint goes, though the button is still disabled.
  button->SetTransition(Transition::None);
  EXPECT_EQ(image->DrawColor(), (Color{1, 0.5f, 1, 0.25f}));
  outer->SetEnabled(false);  // a disabled group does nothing
  EXPECT_FLOAT_EQ(image->DrawColor().a, 0.5f);
  EXPECT_EQ(listed(), image->DrawColor());
  EXPECT_EQ(button->state(), SelectionState::Normal);
}

TEST_F(GraphicsTest, DrawItemsCarryScreenCornersOfTheMovedLaidOutRectangle) {
  driver.SetScreenSize({540, 960});  // half the reference: a canvas unit is half a pixel
  Canvas* canvas = MakeCanvas();
  RectTransform* panel = MakeRect("Panel", canvas, At(100, 200, 400, 400));
  Image* needle =
      MakeImage("Needle", panel, {.pivot = {0.5f, 0}, .anchoredPosition = {0, 0}, .sizeDelta = {20, 100}});
  // The needle turns about its pivot, the middle of its lower edge, so its 100 units of height run
  // to the left.
  needle->transform().SetLocalEulerAngles({0, 0, 90});  // turned a quarter: points left
  std::vector<UIDrawItem> items;
  EventSystem::Get().CollectDrawList(items);
  ASSERT_EQ(items.size(), 1u);
  const UIDrawItem& item = items[0];
  // The rectangle is in the needle's own units, from its pivot and before turning or scaling: 20
  // wide about a pivot of 0.5 starts at -10. Only the corners are in screen pixels.
  EXPECT_EQ(item.rect, (Rect{-10, 0, 20, 100}));
  const auto expected = needle->rectTransform()->WorldCorners();
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(item.corners[i].x, expected[i].x, 1e-3f) << i;
    EXPECT_NEAR(item.corners[i].y, expected[i].y, 1e-3f) << i;
  }
  // The pivot sits at the panel's centre: (300, 400) units, (150, 200) pixels; the tip 50 px left.
  EXPECT_NEAR((item.corners[1].x + item.corners[2].x) * 0.5f, 150 - 50, 1e-3f);
  // Corners 1 and 2 are the ends of the needle's upper edge, so their mean is the tip.
  EXPECT_NEAR((item.corners[1].y + item.corners[2].y) * 0.5f, 200, 1e-3f);
}

TEST_F(GraphicsTest, LinearFillsShowThePartFromTheirOrigin) {
  struct Case {
    FillMethod method;
    int origin;
    float amount;
    // In fractions of the image's rectangle. Origin 1 fills from the far side, so a quarter starts
    // at 1 - 0.25 = 0.75. Amounts are held to 0..1, and a radial fill keeps the whole region, as
    // its part is given by angles.
    Rect region;
  };
  const Case cases[] = {{FillMethod::Horizontal, 0, 0.25f, {0, 0, 0.25f, 1}},
                        {FillMethod::Horizontal, 1, 0.25f, {0.75f, 0, 0.25f, 1}},
                        {FillMethod::Vertical, 0, 0.6f, {0, 0, 1, 0.6f}},
                        {FillMethod::Vertical, 1, 0.6f, {0, 0.4f, 1, 0.6f}},
                        {FillMethod::Horizontal, 0, 1.7f, {0, 0, 1, 1}},
                        {FillMethod::Horizontal, 0, -2.0f, {0, 0, 0, 1}},
                        {FillMethod::Radial360, 0, 0.3f, {0, 0, 1, 1}}};
  for (const Case& c : cases) {
    Image image({.fillMethod = c.method, .fillOrigin = c.origin, .fillAmount = c.amount});
    const Rect r = image.FillRegion();
    EXPECT_NEAR(r.x, c.region.x, 1e-6f);
    EXPECT_NEAR(r.y, c.region.y, 1e-6f);
    EXPECT_NEAR(r.width, c.region.width, 1e-6f);
    EXPECT_NEAR(r.height, c.region.height, 1e-6f);
  }
}

TEST_F(GraphicsTest, RadialFillsSweepFromTheirOrigin) {
  struct Case {
    FillMethod method;
    int origin;
    bool clockwise;
    Vec2 centre;
    // Degrees run counter-clockwise from the right, so -90 is down and a clockwise sweep is
    // negative. The sweep is the amount times the method's full angle: 0.5 of 360, 180 or 90.
    float start, sweep;
  };
  const Case cases[] = {
      {FillMethod::Radial360, 0, true, {0.5f, 0.5f}, -90, -180},  // from the bottom, clockwise
      {FillMethod::Radial360, 2, false, {0.5f, 0.5f}, 90, 180},
      {FillMethod::Radial180, 0, true, {0.5f, 0}, 180, -90},  // bottom edge: left over the top
      {FillMethod::Radial180, 1, false, {0, 0.5f}, -90, 90},
      {FillMethod::Radial90, 0, true, {0, 0}, 90, -45},  // lower left: from up towards right
      {FillMethod::Radial90, 2, false, {1, 1}, 180, 45},
  };
  // What an origin number means depends on the method: 2 is the top for a full circle but the
  // upper right corner for a quarter.
  for (const Case& c : cases) {
    Image image(
        {.fillMethod = c.method, .fillOrigin = c.origin, .fillClockwise = c.clockwise, .fillAmount = 0.5f});
    const RadialFill r = image.Radial();
    EXPECT_EQ(r.centre, c.centre);
    EXPECT_FLOAT_EQ(r.startDegrees, c.start);
    EXPECT_FLOAT_EQ(r.sweepDegrees, c.sweep);
  }
}

TEST_F(GraphicsTest, BadContentIsLoggedAndReplaced) {
  Canvas* canvas = MakeCanvas();
  Image* image =
      MakeImage("Bar", canvas, At(0, 0, 10, 10), {.fillMethod = FillMethod::Vertical, .fillOrigin = 3});
  // A vertical fill has only the origins 0 and 1. The bad value is replaced when the component is
  // added, so later code reads a valid one.
  EXPECT_EQ(image->fillOrigin(), 0);
  EXPECT_TRUE(log.Has("Image on 'Bar': fill origin 3 does not exist for its fill method; using 0"));

  Text* text = MakeRect("Label", canvas)->gameObject().AddComponent<Text>(TextDesc{.fontSize = 0});
  EXPECT_EQ(text->fontSize(), 1);
  EXPECT_TRUE(log.Has("Text on 'Label': font size 0 is below 1; using 1"));

  Make("Loose")->AddComponent<Image>();
  EXPECT_TRUE(log.Has("UI graphic on 'Loose' has no RectTransform; it is neither drawn nor hit"));
}

TEST_F(GraphicsTest, TextRevisionRisesOnlyOnLayoutChanges) {
  Canvas* canvas = MakeCanvas();
  Text* text = MakeRect("Level", canvas)->gameObject().AddComponent<Text>(TextDesc{.text = "Level 01"});
  // The starting value is read, not assumed; only the rise counts. Setting an equal text or a new
  // colour leaves it, while text, size and alignment add one each.
  const auto start = text->revision();
  text->SetText("Level 01");
  text->SetColor(Color::Black());
  EXPECT_EQ(text->revision(), start);
  text->SetText("Level 02");
  text->SetFontSize(60);
  text->SetAlignment(TextAnchor::UpperLeft);
  EXPECT_EQ(text->revision(), start + 3);
  EXPECT_EQ(text->text(), "Level 02");
}

}  // namespace
