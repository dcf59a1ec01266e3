/*
 * Drives two UI components through the engine fixture and checks what they leave behind in label
 * texts, needle rotation, slider values and a list of callback arguments. The gauge tests feed
 * hold values into a JumpUI and compare its speed and needle angle. The binder tests run
 * SliderBinder::Init first and then change the value from the slider's side or the binder's side.
 * Both fixtures build a new object tree in SetUp, so no test depends on another.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/ui/jump_ui.hpp"
#include "game/ui/slider_binder.hpp"
#include "tests/support/engine_fixture.hpp"

using namespace engine;

namespace {

class JumpUITest : public holdline::testing::EngineTest {
 protected:
  void SetUp() override {
    engine.BeginBuild();
    GameObject* root = Make("Gauge");
    gauge = root->AddComponent<JumpUI>();
    gauge->JumpAmount = Make("Amount", &root->transform())->AddComponent<Text>();
    gauge->needle = &Make("Needle", &root->transform())->transform();
    tap = Make("Tap", &root->transform());
    // The hint starts inactive, so the first check in EnablingShowsTheTapHint passes only if the
    // gauge itself switches it on.
    tap->SetActive(false);
    gauge->tapText = tap;
    // With these limits the angle is 90 - 45 * speed: speed 1 gives 45, 2 gives 0 and 4 gives -90.
    // The expected angles below all rest on this.
    gauge->Min_Speed_Angle = 90.0f;
    gauge->Max_Speed_Angle = -90.0f;
    gauge->MaxSpeed = 4.0f;
    engine.EndBuild();
  }
  float NeedleZ() const {
    // Angles from Euler reads come back in 0..360.
    float z = gauge->needle->eulerAngles().z;
    // A needle at -90 reads back as 270 and becomes -90 again, so results compare directly with
    // the signed limits.
    return z > 180.0f ? z - 360.0f : z;
  }

  JumpUI* gauge = nullptr;
  GameObject* tap = nullptr;
};

TEST_F(JumpUITest, EnablingShowsTheTapHint) {
  EXPECT_TRUE(tap->activeSelf());
  gauge->ShowText(false);
  gauge->gameObject().SetActive(false);
  gauge->gameObject().SetActive(true);
  EXPECT_TRUE(tap->activeSelf());
}

struct SweepCase {
  // Passed to UpdateValues one after another, on the same gauge.
  std::vector<float> holds;
  float speed;
  float angle;
};

class NeedleSweep : public JumpUITest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(NeedleSweep, FollowsTheValueLinearlyAndStopsAtTheMaximum) {
  for (float h : GetParam().holds) gauge->UpdateValues(h);
  EXPECT_FLOAT_EQ(gauge->speed, GetParam().speed);
  EXPECT_NEAR(NeedleZ(), GetParam().angle, 1e-3f);
  // The computed angle is already signed, so unlike the Euler read it needs no folding.
  EXPECT_NEAR(gauge->GetNeedleRortation(), GetParam().angle, 1e-3f);
}

// The cases fit a hold adding half its value: 2 gives speed 1, 4 then 4 gives 2 + 2 = 4, and 100
// would give 50 but is cut to 4.
INSTANTIATE_TEST_SUITE_P(Holds, NeedleSweep,
                         ::testing::Values(SweepCase{{2.0f}, 1.0f, 45.0f},         // a quarter of the way
                                           SweepCase{{4.0f, 4.0f}, 4.0f, -90.0f},  // exactly full
                                           SweepCase{{100.0f}, 4.0f, -90.0f},      // pinned at the maximum
                                           SweepCase{
                                               {4.0f, 0.0f}, 2.0f, 0.0f}));  // a zero hold keeps the value

TEST_F(JumpUITest, AZeroHoldStillPointsTheNeedleAtTheValue) {
  gauge->speed = 2.0f;  // set without moving the needle
  gauge->UpdateValues(0.0f);
  EXPECT_FLOAT_EQ(gauge->speed, 2.0f);
  EXPECT_NEAR(NeedleZ(), 0.0f, 1e-3f);
  gauge->speed = 1.0f;
  EXPECT_NEAR(gauge->GetNeedleRortation(), 45.0f, 1e-3f);
  EXPECT_NEAR(NeedleZ(), 0.0f, 1e-3f);  // reading the angle moves nothing
}

TEST_F(JumpUITest, ResetsAndLabels) {
  gauge->UpdateValues(6.0f);
  gauge->SetDefaultValues(2.5f);
  EXPECT_EQ(gauge->speed, 0.0f);
  EXPECT_EQ(gauge->JumpAmount->text(), "2.5");
  // A reset leaves the needle at rotation 0, not at the 90 that belongs to speed 0 on the scale.
  EXPECT_NEAR(NeedleZ(), 0.0f, 1e-3f);
  // Speed must be non-zero again, or ResetValues would have nothing to clear.
  gauge->UpdateValues(6.0f);
  gauge->ResetValues();
  EXPECT_EQ(gauge->speed, 0.0f);
  EXPECT_NEAR(NeedleZ(), 0.0f, 1e-3f);
  gauge->UpdateJumpText(12.0f);
  EXPECT_EQ(gauge->JumpAmount->text(), "12");
}

TEST_F(JumpUITest, AGaugeWithoutAFullScaleStaysAtItsMinimum) {
  // A zero maximum leaves no ratio to compute, so the gauge must hold speed 0 and point at
  // Min_Speed_Angle.
  gauge->MaxSpeed = 0.0f;
  gauge->UpdateValues(3.0f);
  EXPECT_EQ(gauge->speed, 0.0f);
  EXPECT_NEAR(NeedleZ(), 90.0f, 1e-3f);
}

TEST_F(JumpUITest, DeActivateSwitchesTheWidgetOff) {
  gauge->DeActivate();
  EXPECT_FALSE(gauge->gameObject().activeSelf());
}

class SliderBinderTest : public holdline::testing::EngineTest {
 protected:
  void SetUp() override {
    GameObject* canvas = Make("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>();
    GameObject* row = Make("Row", &canvas->transform());
    row->AddComponent<RectTransform>();
    binder = row->AddComponent<SliderBinder>();
    binder->nameText = Make("Name", &row->transform())->AddComponent<Text>();
    binder->valueText = Make("Value", &row->transform())->AddComponent<Text>();
    // The binder's slider field is not assigned here; Init has to find this child itself.
    GameObject* sliderObject = Make("Slider", &row->transform());
    sliderObject->AddComponent<RectTransform>();
    slider = sliderObject->AddComponent<Slider>();
  }
  SliderBinder* binder = nullptr;
  Slider* slider = nullptr;
  std::vector<float> calls;
};

TEST_F(SliderBinderTest, InitLabelsAndSetsTheSliderWithoutCallingBack) {
  binder->Init("Speed", 2.5f, {1.0f, 5.0f}, [this](float v) { calls.push_back(v); });
  EXPECT_EQ(binder->slider.Get(), slider);
  EXPECT_EQ(binder->nameText->text(), "Speed");
  // Init writes the short form "2.5"; the two-digit form "02.50" appears only after a change.
  EXPECT_EQ(binder->valueText->text(), "2.5");
  EXPECT_EQ(slider->minValue(), 1.0f);
  EXPECT_EQ(slider->maxValue(), 5.0f);
  EXPECT_EQ(slider->value(), 2.5f);
  EXPECT_TRUE(calls.empty());
}

TEST_F(SliderBinderTest, ALaterChangeShowsTwoDigitsAndTwoDecimalsAndCallsBackOnce) {
  binder->Init("Speed", 2.5f, {1.0f, 5.0f}, [this](float v) { calls.push_back(v); });
  slider->SetValue(3.0f);
  EXPECT_EQ(binder->valueText->text(), "03.00");
  // One call must move the slider, relabel and call back exactly once. Notifying both directly and
  // through the slider's change would add a second 4.25.
  binder->UpdateGivenValue(4.25f);
  EXPECT_EQ(slider->value(), 4.25f);
  EXPECT_EQ(binder->valueText->text(), "04.25");
  EXPECT_THAT(calls, ::testing::ElementsAre(3.0f, 4.25f));
}

TEST_F(SliderBinderTest, InitTwiceListensOnce) {
  binder->Init("A", 1.0f, {0.0f, 10.0f}, [this](float v) { calls.push_back(v); });
  // The negated value shows which callback ran: a listener left over from the first Init would add
  // 7 beside -7.
  binder->Init("B", 2.0f, {0.0f, 10.0f}, [this](float v) { calls.push_back(-v); });
  slider->SetValue(7.0f);
  EXPECT_THAT(calls, ::testing::ElementsAre(-7.0f));
  EXPECT_EQ(binder->nameText->text(), "B");
}

TEST_F(SliderBinderTest, WithoutACallbackOnlyTheLabelChanges) {
  binder->Init("Speed", 1.0f, {0.0f, 2.0f}, nullptr);
  binder->ValueChange(1.5f);
  EXPECT_EQ(binder->valueText->text(), "01.50");
}

TEST_F(SliderBinderTest, WithoutASliderTheLabelsStillWork) {
  Destroy(slider);
  // Destruction takes effect at the end of a frame, so one step is needed before Init looks for
  // the slider.
  driver.Step();
  binder->Init("Speed", 1.0f, {0.0f, 2.0f}, [this](float v) { calls.push_back(v); });
  EXPECT_FALSE(binder->slider);
  EXPECT_EQ(binder->valueText->text(), "1.0");
  EXPECT_TRUE(log.HasFragment("no slider"));
  // With no slider to pass the change on, the label and the callback must still be reached. The
  // list holds only 0.5, so Init did not report its 1.0.
  binder->UpdateGivenValue(0.5f);
  EXPECT_EQ(binder->valueText->text(), "00.50");
  EXPECT_THAT(calls, ::testing::ElementsAre(0.5f));
}

}  // namespace
