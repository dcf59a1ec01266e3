/*
 * Checks the slider's value rules, how its fill and handle follow the value, and how dragging sets
 * it. The fixture builds a complete slider and records each announced value in changes, so tests
 * can compare both the value and the notifications. Positions can be checked by hand: the track
 * starts at x = 40 and is 1000 units long, so value v on the default 0 to 1 range lies at 40 +
 * 1000 * v.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;
using ::testing::ElementsAre;

namespace {

class SliderTest : public holdline::testing::UiTest {
 protected:
  // A slider 1000 units wide at (40, 100): background, a fill area with its fill, a handle area
  // with a 40-unit handle.
  Slider* MakeSlider(const SliderDesc& desc = {}) {
    canvas = MakeCanvas();
    Image* background = MakeImage("Slider", canvas, At(40, 100, 1000, 40));
    Slider* s = background->gameObject().AddComponent<Slider>(desc);
    const RectTransformDesc stretch{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}};
    RectTransform* fillArea = MakeRect("Fill Area", s, stretch);
    fill = MakeImage("Fill", fillArea, stretch)->rectTransform();
    RectTransform* handleArea = MakeRect("Handle Area", s, stretch);
    handle = MakeImage("Handle", handleArea, {.sizeDelta = {40, 0}})->rectTransform();
    s->SetFillRect(fill);
    s->SetHandleRect(handle);
    // Added last, so changes holds only what happens after the slider is set up.
    s->onValueChanged.Add([this](float v) { changes.push_back(v); });
    return s;
  }
  Canvas* canvas = nullptr;
  RectTransform* fill = nullptr;
  RectTransform* handle = nullptr;
  std::vector<float> changes;
};

TEST_F(SliderTest, ValuesAreClampedRoundedAndAnnouncedOnlyWhenTheyChange) {
  Slider* s = MakeSlider({.minValue = 0, .maxValue = 10, .value = 20});
  EXPECT_FLOAT_EQ(s->value(), 10);  // clamped at construction, silently
  struct Case {
    float set, value;
  };
  // Setting 5 a second time announces nothing, and -3 and 12 are announced as the clamped 0 and
  // 10: five calls, four entries.
  for (const Case& c : {Case{5, 5}, Case{5, 5}, Case{-3, 0}, Case{12, 10}, Case{2.25f, 2.25f}}) {
    s->SetValue(c.set);
    EXPECT_FLOAT_EQ(s->value(), c.value);
  }
  EXPECT_THAT(changes, ElementsAre(5, 0, 10, 2.25f));

  changes.clear();
  // Switching to whole numbers rounds 2.25 to 2 and announces it. Later 7.6 becomes 8, the silent
  // 4 is left out, and the new maximum pulls 4 down to 3.
  s->SetWholeNumbers(true);
  EXPECT_FLOAT_EQ(s->value(), 2);
  s->SetValue(7.6f);
  s->SetValueWithoutNotify(4);
  s->SetMaxValue(3);  // shrinking the range pulls the value in
  EXPECT_THAT(changes, ElementsAre(2, 8, 3));
  EXPECT_FLOAT_EQ(s->normalizedValue(), 1.0f);
}

// A minimum above the maximum is kept as a reversed range: (2.5 - 10) / (0 - 10) = 0.75. With both
// ends equal that division would be 0 / 0, so the normalized value is defined as 0.
TEST_F(SliderTest, ReversedRangeAndEmptyRange) {
  Slider* s = MakeSlider({.minValue = 10, .maxValue = 0, .value = 2.5f});
  EXPECT_FLOAT_EQ(s->value(), 2.5f);
  EXPECT_FLOAT_EQ(s->normalizedValue(), 0.75f);
  s->SetNormalizedValue(0.0f);
  EXPECT_FLOAT_EQ(s->value(), 10);
  s->SetMinValue(0);
  s->SetMaxValue(0);
  EXPECT_FLOAT_EQ(s->value(), 0);
  EXPECT_FLOAT_EQ(s->normalizedValue(), 0);
}

TEST_F(SliderTest, FillAndHandleFollowTheValueAlongTheDirection) {
  Slider* s = MakeSlider({.value = 0.25f});
  EXPECT_NEAR(fill->ScreenRect().width, 250, 1e-2f);
  EXPECT_NEAR(fill->ScreenRect().x, 40, 1e-2f);
  EXPECT_NEAR(handle->ScreenRect().center().x, 40 + 250, 1e-2f);
  // The same value now counts from the right, so the fill covers 0.75 to 1 of its area.
  s->SetDirection(SliderDirection::RightToLeft);
  EXPECT_NEAR(fill->ScreenRect().x, 40 + 750, 1e-2f);
  EXPECT_NEAR(handle->ScreenRect().center().x, 40 + 750, 1e-2f);
  EXPECT_FLOAT_EQ(fill->anchorMin().x, 0.75f);
  EXPECT_FLOAT_EQ(fill->anchorMax().x, 1.0f);
}

TEST_F(SliderTest, DraggingSetsTheValueFromThePointer) {
  Slider* s = MakeSlider();
  // The handle is still at x = 40, so this press lands on the bare track and the value jumps
  // there: (290 - 40) / 1000 = 0.25.
  driver.PointerDown({40 + 250, 120});
  driver.Step();
  EXPECT_NEAR(s->value(), 0.25f, 1e-4f);
  driver.PointerMove({40 + 750, 400});  // off the slider but still dragging
  driver.Step();
  EXPECT_NEAR(s->value(), 0.75f, 1e-4f);
  driver.PointerMove({5000, 120});
  driver.Step();
  EXPECT_FLOAT_EQ(s->value(), 1.0f);
  driver.PointerUp();
  driver.Step();
  driver.PointerMove({40, 120});  // not pressed any more
  driver.Step();
  EXPECT_FLOAT_EQ(s->value(), 1.0f);
  // One entry each for 0.25, 0.75 and 1; the release and the move after it add none.
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_FLOAT_EQ(changes.back(), 1.0f);
}

TEST_F(SliderTest, GrabbingTheHandleOffCentreDoesNotJump) {
  Slider* s = MakeSlider({.value = 0.5f});
  driver.PointerDown({40 + 500 + 15, 120});  // 15 units right of the handle's centre
  driver.Step();
  EXPECT_NEAR(s->value(), 0.5f, 1e-4f);
  EXPECT_TRUE(changes.empty());
  // The grab offset of 15 is kept for the whole drag: (655 - 15 - 40) / 1000 = 0.6.
  driver.PointerMove({40 + 600 + 15, 120});
  driver.Step();
  EXPECT_NEAR(s->value(), 0.6f, 1e-4f);
}

TEST_F(SliderTest, NonInteractableSlidersIgnoreThePointer) {
  Slider* s = MakeSlider({.interactable = false});
  driver.PointerDown({40 + 500, 120});
  driver.Step();
  driver.PointerMove({40 + 700, 120});
  driver.Step();
  driver.PointerUp();
  driver.Step();
  EXPECT_FLOAT_EQ(s->value(), 0.0f);
  EXPECT_TRUE(changes.empty());
}

}  // namespace
