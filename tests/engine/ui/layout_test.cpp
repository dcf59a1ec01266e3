/*
 * Checks how a canvas and its RectTransforms turn anchors, pivots and offsets into canvas units
 * and screen pixels. A typical test builds a small tree with the fixture's helpers, sometimes
 * changes the screen size or a transform, then compares the resulting rectangles with values
 * worked out by hand. Data runs from screen size to scale factor, from there to canvas size, and
 * then down the parent chain to each rectangle. The later tests run the other way, from a screen
 * or world point back to a position inside the canvas.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/camera.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;

namespace {

// Tolerance in pixels or canvas units, wide enough for float rounding on coordinates in the
// thousands.
constexpr float kTol = 1e-2f;

void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, kTol);
  EXPECT_NEAR(actual.y, expected.y, kTol);
  EXPECT_NEAR(actual.width, expected.width, kTol);
  EXPECT_NEAR(actual.height, expected.height, kTol);
}

class LayoutTest : public holdline::testing::UiTest {};

// Each ratio is screen over the 1080x1920 reference, and match blends the logarithms of the two.
// For 2160x1920 the ratios are 2 and 1, so match 0.5 gives 2^((1 + 0) / 2) = 1.414, where a plain
// average would give 1.5.
TEST_F(LayoutTest, ScaleFactorBlendsWidthAndHeightRatiosInLogSpace) {
  struct Case {
    Vec2 screen;
    float match;
    float factor;
  };
  const Case cases[] = {{{1080, 1920}, 0.0f, 1.0f},
                        {{1080, 1920}, 1.0f, 1.0f},
                        {{540, 960}, 0.5f, 0.5f},
                        {{2160, 1920}, 0.0f, 2.0f},
                        {{2160, 1920}, 1.0f, 1.0f},
                        {{2160, 1920}, 0.5f, std::sqrt(2.0f)},
                        {{1536, 2048}, 0.0f, 1536.0f / 1080.0f}};
  Canvas* canvas = MakeCanvas();
  for (const Case& c : cases) {
    driver.SetScreenSize(c.screen);
    canvas->SetMatchWidthOrHeight(c.match);
    EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-4f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
    // Whatever the match, canvas size times factor must give back the screen, so the canvas covers
    // it exactly.
    EXPECT_NEAR(canvas->size().x * c.factor, c.screen.x, kTol);
    EXPECT_NEAR(canvas->size().y * c.factor, c.screen.y, kTol);
  }
}

// Expanding uses the smaller of the two ratios, so neither side drops below the reference. For
// 1536x2048 the ratios are 1.422 and 1.067; dividing by 1.067 gives 1440x1920. Matching the width
// alone, as the 0 here asks, would leave a canvas only 1440 high.
TEST_F(LayoutTest, AnExpandingCanvasAlwaysHoldsTheWholeReference) {
  struct Case {
    Vec2 screen;
    Vec2 size;  // canvas units
  };
  const Case cases[] = {{{540, 960}, {1080, 1920}},
                        {{1080, 2520}, {1080, 2520}},   // a tall phone: taller
                        {{1536, 2048}, {1440, 1920}},   // a tablet: wider
                        {{1920, 1080}, {3413.33f, 1920}}};  // a wide window: much wider
  Canvas* canvas = MakeCanvas({.matchWidthOrHeight = 0.0f, .expand = true});
  for (const Case& c : cases) {
    driver.SetScreenSize(c.screen);
    EXPECT_NEAR(canvas->size().x, c.size.x, kTol) << c.screen.x << "x" << c.screen.y;
    EXPECT_NEAR(canvas->size().y, c.size.y, kTol) << c.screen.x << "x" << c.screen.y;
  }
}

// Anchors and pivots in a layout, read at two screen sizes: the canvas is 1080 units wide both
// times (match width), 1920 high on the first screen and 960 on the second, twice as wide.
TEST_F(LayoutTest, AnchorsAndPivotsPlaceRectanglesAtEveryScreenSize) {
  Canvas* canvas = MakeCanvas({.matchWidthOrHeight = 0.0f});
  // Pinned by its upper right corner: the left edge is w - 20 - 200 and the bottom h - 30 - 100,
  // which is where the 220 and 130 below come from.
  RectTransform* corner = MakeRect("Corner", canvas,
                                   {.anchorMin = {1, 1},
                                    .anchorMax = {1, 1},
                                    .pivot = {1, 1},
                                    .anchoredPosition = {-20, -30},
                                    .sizeDelta = {200, 100}});
  // With anchors at both ends, sizeDelta.x is added to the parent's width: w - 40 wide, centred by
  // the 0.5 pivot, so 20 units stay free on each side.
  RectTransform* bar = MakeRect("Bar", canvas,
                                {.anchorMin = {0, 0},
                                 .anchorMax = {1, 0},
                                 .pivot = {0.5f, 0},
                                 .anchoredPosition = {0, 10},
                                 .sizeDelta = {-40, 150}});
  RectTransform* inner = MakeRect("Inner", corner,
                                  {.anchorMin = {0.5f, 0.5f},
                                   .anchorMax = {0.5f, 0.5f},
                                   .pivot = {0, 0},
                                   .anchoredPosition = {0, 0},
                                   .sizeDelta = {50, 50}});
  RectTransform* probe = MakeRect("Probe", canvas,
                                  {.anchorMin = {1, 0},
                                   .anchorMax = {1, 0},
                                   .pivot = {1, 0},
                                   .anchoredPosition = {0, 10},
                                   .sizeDelta = {5, 5}});
  // Stretches over the left half of the bar, so its expected width is half the bar's and not half
  // the canvas's: (1080 - 40) * 0.5 = 520.
  RectTransform* fill = MakeRect("Fill", bar,
                                 {.anchorMin = {0, 0},
                                  .anchorMax = {0.5f, 1},
                                  .pivot = {0, 0},
                                  .anchoredPosition = {0, 0},
                                  .sizeDelta = {0, 0}});
  struct Case {
    Vec2 screen;
    float factor;
    float w, h;
  };
  for (const Case& c : {Case{{1080, 1920}, 1.0f, 1080, 1920}, Case{{2160, 1920}, 2.0f, 1080, 960}}) {
    SCOPED_TRACE(c.screen.x);
    // The same tree is laid out again for the second screen, so this also checks that a resize
    // reaches rectangles that were already computed.
    driver.SetScreenSize(c.screen);
    EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-5f);
    const Rect cornerRect{c.w - 220, c.h - 130, 200, 100};
    ExpectRect(corner->CanvasRect(), cornerRect);
    ExpectRect(corner->ScreenRect(),
               {cornerRect.x * c.factor, cornerRect.y * c.factor, 200 * c.factor, 100 * c.factor});
    ExpectRect(bar->CanvasRect(), {20, 10, c.w - 40, 150});
    ExpectRect(inner->CanvasRect(), {cornerRect.center().x, cornerRect.center().y, 50, 50});
    ExpectRect(fill->CanvasRect(), {20, 10, (c.w - 40) * 0.5f, 150});
    ExpectRect(corner->rect(), {-200, -100, 200, 100});  // own space, around the pivot
    ExpectRect(canvas->GetComponent<RectTransform>()->rect(), {-c.w / 2, -c.h / 2, c.w, c.h});

    // Nothing reads the probe through its RectTransform: the frame brings its transform up to date.
    driver.Step();
    const Vec3 pivot = probe->transform().position();
    EXPECT_NEAR(pivot.x, c.screen.x, kTol);
    EXPECT_NEAR(pivot.y, 10 * c.factor, kTol);
  }
}

// The link between transform and anchoredPosition works both ways: a move made through the
// transform is read back as an anchored position.
TEST_F(LayoutTest, MovingTheTransformDirectlyMovesTheAnchoredPosition) {
  Canvas* canvas = MakeCanvas();
  RectTransform* rt = MakeRect("Coin", canvas, At(100, 200, 10, 10));
  EXPECT_EQ(rt->anchoredPosition(), Vec2(100, 200));
  const Vec2 local{rt->transform().localPosition().x, rt->transform().localPosition().y};
  EXPECT_EQ(local, Vec2(100 - 540, 200 - 960));  // relative to the canvas's centre pivot

  // Local zero is the canvas's centre, which lies (540, 960) from the lower left anchor.
  rt->transform().SetLocalPosition({0, 0, 0});
  EXPECT_EQ(rt->anchoredPosition(), Vec2(540, 960));
  rt->transform().SetPosition({300, 400, 0});  // world is screen pixels
  EXPECT_NEAR(rt->anchoredPosition().x, 300, kTol);
  EXPECT_NEAR(rt->anchoredPosition().y, 400, kTol);

  // Reparenting keeps the world position, so the anchored position has to change: 300 - 50 = 250
  // from the container's left edge.
  RectTransform* other = MakeRect("Container", canvas, At(50, 50, 500, 500));
  rt->transform().SetParent(&other->transform());  // keeps its place on screen
  ExpectRect(rt->ScreenRect(), {300, 400, 10, 10});
  EXPECT_NEAR(rt->anchoredPosition().x, 250, kTol);
}

// A position set on the transform before the RectTransform exists wins over the description's
// anchoredPosition, while the size still comes from the description. The second object, whose
// transform was never moved, takes (5, 5) as described.
TEST_F(LayoutTest, AnObjectPlacedBeforeItsFirstLayoutKeepsItsPlace) {
  Canvas* canvas = MakeCanvas();
  GameObject* popup = Make("Popup", &canvas->transform());
  popup->transform().SetPosition({700, 800, 0});
  auto* rt = popup->AddComponent<RectTransform>(At(5, 5, 20, 20));
  ExpectRect(rt->ScreenRect(), {700, 800, 20, 20});

  auto* fresh = Make("Fresh", &canvas->transform())->AddComponent<RectTransform>(At(5, 5, 20, 20));
  ExpectRect(fresh->ScreenRect(), {5, 5, 20, 20});
}

// Each offset moves its own corner and must leave the opposite one alone. The corners end at (10,
// 20) and (1050, 1880), which makes 1040x1860.
TEST_F(LayoutTest, OffsetsResizeFromTheirCorner) {
  Canvas* canvas = MakeCanvas();
  RectTransform* panel =
      MakeRect("Panel", canvas, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
  panel->SetOffsetMin({10, 20});
  panel->SetOffsetMax({-30, -40});
  EXPECT_NEAR(panel->offsetMin().x, 10, kTol);
  EXPECT_NEAR(panel->offsetMax().y, -40, kTol);
  ExpectRect(panel->CanvasRect(), {10, 20, 1080 - 40, 1920 - 60});
}

TEST_F(LayoutTest, ChangingAParentsSizeMovesItsAnchoredChildren) {
  Canvas* canvas = MakeCanvas();
  RectTransform* parent = MakeRect("Parent", canvas, At(0, 0, 100, 100));
  RectTransform* child = MakeRect("Child", parent,
                                  {.anchorMin = {1, 1},
                                   .anchorMax = {1, 1},
                                   .pivot = {1, 1},
                                   .anchoredPosition = {0, 0},
                                   .sizeDelta = {10, 10}});
  // The child hangs on the parent's upper right corner, so growing the parent from 100x100 to
  // 300x200 must carry it to (300, 200). No frame runs in between; reading the position alone has
  // to give the new place.
  parent->SetSizeDelta({300, 200});
  const Vec3 p = child->transform().position();  // read straight from the transform
  EXPECT_NEAR(p.x, 300, kTol);
  EXPECT_NEAR(p.y, 200, kTol);
}

TEST_F(LayoutTest, ScaleAndRotationOfTheChainCountInScreenRectangles) {
  Canvas* canvas = MakeCanvas();
  RectTransform* rt = MakeRect("Needle", canvas, {.anchoredPosition = {0, 0}, .sizeDelta = {100, 20}});
  rt->transform().SetLocalScale({2, 2, 1});
  // Scaling works around the centre pivot at (540, 960): 100x20 becomes 200x40, starting at (540 -
  // 100, 960 - 20).
  ExpectRect(rt->ScreenRect(), {440, 940, 200, 40});
  rt->transform().SetLocalEulerAngles({0, 0, 90});
  ExpectRect(rt->ScreenRect(), {520, 860, 40, 200});
  // After the quarter turn the long side is vertical. A point 90 above the centre is inside the
  // half length of 100, while 90 to the right is beyond the half width of 20; before the turn it
  // was the other way round.
  EXPECT_TRUE(rt->ContainsScreenPoint({540, 1050}));
  EXPECT_FALSE(rt->ContainsScreenPoint({630, 960}));
  // A zero scale leaves no area to hit, so even the pivot point itself counts as outside.
  rt->transform().SetLocalScale({0, 0, 1});
  EXPECT_FALSE(rt->ContainsScreenPoint({540, 960}));
}

// Only x is out of order here, and the two x values are exchanged instead of the description being
// rejected. The log names the object, so a bad layout can be traced.
TEST_F(LayoutTest, SwappedAnchorsAreLoggedAndFixed) {
  Canvas* canvas = MakeCanvas();
  RectTransform* rt = MakeRect("Bad", canvas, {.anchorMin = {0.8f, 0}, .anchorMax = {0.2f, 1}});
  EXPECT_FLOAT_EQ(rt->anchorMin().x, 0.2f);
  EXPECT_FLOAT_EQ(rt->anchorMax().x, 0.8f);
  EXPECT_TRUE(log.HasFragment("RectTransform on 'Bad': anchor min 0.8"));
}

// The way popups and flying coins are placed: a world point through the camera's viewport,
// scaled by the canvas size, in a container at the canvas's centre.
TEST_F(LayoutTest, ViewportPointsPlacedInACentredContainerLandOnTheCamerasScreenPoint) {
  driver.SetScreenSize({720, 1600});
  Canvas* canvas = MakeCanvas();
  RectTransform* canvasRect = canvas->GetComponent<RectTransform>();
  RectTransform* container = MakeRect("Container", canvas, {.sizeDelta = {0, 0}});
  RectTransform* popup = MakeRect("Popup", container, {.sizeDelta = {10, 10}});
  GameObject* camObject = Make("Camera");
  camObject->transform().SetPosition({0, 5, -10});
  auto* cam = camObject->AddComponent<Camera>();
  for (Vec3 world : {Vec3(0, 5, 0), Vec3(3, 2, 4), Vec3(-2, 7, 1)}) {
    const Vec3 v = cam->WorldToViewportPoint(world);
    // The canvas rectangle is in canvas units, so no scale factor appears here: the canvas's own
    // transform applies it. Subtracting half the size moves the origin from the lower left to the
    // centre, so a viewport x of 0.5 gives local 0.
    const float w = canvasRect->rect().width, h = canvasRect->rect().height;
    popup->transform().SetLocalPosition({v.x * w - w * 0.5f, v.y * h - h * 0.5f, 0});
    const Vec3 screen = cam->WorldToScreenPoint(world);
    EXPECT_NEAR(popup->ScreenRect().center().x, screen.x, 0.05f);
    EXPECT_NEAR(popup->ScreenRect().center().y, screen.y, 0.05f);
  }
}

// A floating joystick: the base anchored at the lower left takes the touch's pixels divided by
// the scale factor, and is then centred on the touch at any screen size.
TEST_F(LayoutTest, LowerLeftAnchoredPositionTimesTheScaleFactorIsTheScreenPoint) {
  Canvas* canvas = MakeCanvas();
  RectTransform* base =
      MakeRect("Base", canvas, {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .sizeDelta = {240, 240}});
  for (Vec2 screen : {Vec2(1080, 1920), Vec2(1440, 2960)}) {
    driver.SetScreenSize(screen);
    const Vec2 touch{300, 500};
    // The factor has to be read after the screen size is set, since it changes with the screen; a
    // factor kept from the previous pass would put the base off the touch.
    base->SetAnchoredPosition(touch / canvas->scaleFactor());
    EXPECT_NEAR(base->ScreenRect().center().x, touch.x, kTol);
    EXPECT_NEAR(base->ScreenRect().center().y, touch.y, kTol);
  }
}

}  // namespace
