// The easing curves at their ends and their middle.
#include "engine/tween/ease.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct EaseCase {
  Ease ease;
  float atHalf;
};

// Values at 0.5 worked out from each curve's formula by hand.
constexpr EaseCase kCases[] = {
    {Ease::Linear, 0.5f},       {Ease::InSine, 0.2928932f},    {Ease::OutSine, 0.7071068f},
    {Ease::InOutSine, 0.5f},    {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},
    {Ease::InOutQuad, 0.5f},    {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},
    {Ease::InOutCubic, 0.5f},   {Ease::InQuart, 0.0625f},      {Ease::OutQuart, 0.9375f},
    {Ease::InOutQuart, 0.5f},   {Ease::InQuint, 0.03125f},     {Ease::OutQuint, 0.96875f},
    {Ease::InOutQuint, 0.5f},   {Ease::InExpo, 0.03125f},      {Ease::OutExpo, 0.96875f},
    {Ease::InOutExpo, 0.5f},    {Ease::InCirc, 0.1339746f},    {Ease::OutCirc, 0.8660254f},
    {Ease::InOutCirc, 0.5f},    {Ease::InBack, -0.0876975f},   {Ease::OutBack, 1.0876975f},
    {Ease::InOutBack, 0.5f},    {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f},
    {Ease::InOutElastic, 0.5f}, {Ease::InBounce, 0.234375f},   {Ease::OutBounce, 0.765625f},
    {Ease::InOutBounce, 0.5f},
};

TEST(EaseTest, EveryCurveStartsAtZeroPassesItsMiddleAndEndsAtOne) {
  // A curve added to Ease without a row in kCases stops the build here.
  static_assert(std::size(kCases) == kEaseCount, "a case per curve");
  for (const EaseCase& c : kCases) {
    SCOPED_TRACE(std::string(EaseName(c.ease)));
    // The ends are compared exactly, because a tween must land on its end value without rounding;
    // only the middle has a tolerance.
    EXPECT_EQ(Evaluate(c.ease, 0.0f), 0.0f);
    EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.atHalf, 1e-5f);
    EXPECT_EQ(Evaluate(c.ease, 1.0f), 1.0f);
  }
}

TEST(EaseTest, ProgressOutsideZeroToOneIsClamped) {
  // OutBack rises above 1 on its way, to about 1.088 at half, so it is the progress that is
  // clamped and not the result.
  EXPECT_EQ(Evaluate(Ease::OutBack, -0.5f), 0.0f);
  EXPECT_EQ(Evaluate(Ease::OutBack, 1.5f), 1.0f);
  // Ordered comparisons with NaN are false, so an ordinary range check can let it through; it must
  // count as 0.
  EXPECT_EQ(Evaluate(Ease::InQuad, std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST(EaseTest, CurvesAreContinuousWhereTheirPiecesMeet) {
  for (int e = 0; e < kEaseCount; ++e) {
    // The cast relies on the curves being numbered from 0 without gaps.
    const Ease ease = static_cast<Ease>(e);
    SCOPED_TRACE(std::string(EaseName(ease)));
    // Each step is compared with the one before, so a jump of more than 0.06 shows wherever two
    // pieces join, such as at 0.5 in the InOut curves.
    for (int i = 1; i < 1000; ++i) {
      const float t = i / 1000.0f;
      // Elastic swings fastest: about 0.05 per step near its end.
      EXPECT_NEAR(Evaluate(ease, t), Evaluate(ease, t - 0.001f), 0.06f) << t;
    }
  }
}

TEST(EaseTest, NamesRoundTrip) {
  for (int e = 0; e < kEaseCount; ++e) {
    const Ease ease = static_cast<Ease>(e);
    EXPECT_EQ(EaseFromName(EaseName(ease)), ease);
  }
  EXPECT_EQ(EaseFromName("OutBack"), Ease::OutBack);
  // Names are case-sensitive, and an unknown one gives an empty optional, not a default curve.
  EXPECT_FALSE(EaseFromName("outback").has_value());
  EXPECT_FALSE(EaseFromName("").has_value());
}

}  // namespace
