/*
 * Moves an object one unit a frame and checks which points its trail records, when they expire and
 * how they look with age. The step size makes positions easy to predict: after n frames of Drive
 * the object is at x = n, so a point's x tells in which frame it was laid. MakeTrail has to run
 * before Drive, since it creates the object that Drive moves.
 */
#include "engine/fx/trail_renderer.hpp"

#include <gtest/gtest.h>

#include "tests/support/engine_fixture.hpp"

using namespace engine;

namespace {

class TrailTest : public holdline::testing::EngineTest {
 protected:
  TrailRenderer* MakeTrail(const TrailSettings& settings) {
    object = Make("Wheel");
    return object->AddComponent<TrailRenderer>(settings);
  }
  // Moves the object one unit along x per frame.
  void Drive(int frames) {
    for (int i = 0; i < frames; ++i) {
      // Moved before the step, so the frame records the new place and the first point lies at x =
      // 1, not 0.
      object->transform().Translate(vec3::right);
      driver.Step();
    }
  }
  GameObject* object = nullptr;
};

// The object keeps moving while paused: 5 frames unrecorded, points at 6, 7 and 8, a pause up to
// 12, then points at 13 and 14. The point at 13 must start a segment, or the trail would bridge
// the gap from 8.
TEST_F(TrailTest, RecordsOnlyWhileEmittingAndBreaksAtEachPause) {
  TrailRenderer* trail = MakeTrail({.time = 10.0f, .emitting = false});
  Drive(5);
  EXPECT_EQ(trail->pointCount(), 0);

  trail->emitting = true;
  Drive(3);
  ASSERT_EQ(trail->pointCount(), 3);
  EXPECT_FLOAT_EQ(trail->point(0).position.x, 6.0f);
  EXPECT_FLOAT_EQ(trail->point(2).position.x, 8.0f);

  trail->emitting = false;
  Drive(4);
  EXPECT_EQ(trail->pointCount(), 3);

  trail->emitting = true;
  Drive(2);
  ASSERT_EQ(trail->pointCount(), 5);
  EXPECT_FLOAT_EQ(trail->point(3).position.x, 13.0f);
  const bool starts[] = {true, false, false, true, false};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(trail->point(i).startsSegment, starts[i]) << i;
}

TEST_F(TrailTest, PointsExpireAfterTheirTimeEmittingOrNot) {
  TrailRenderer* trail = MakeTrail({.time = 0.5f});
  Drive(60);  // one second: only the last half second is kept
  // Half a second at 60 frames a second is 30 points; one either way allows for rounding at the
  // edge of expiry.
  EXPECT_GE(trail->pointCount(), 29);
  EXPECT_LE(trail->pointCount(), 31);
  EXPECT_GT(trail->point(0).position.x, 29.0f);

  trail->emitting = false;
  driver.StepSeconds(0.55f);
  EXPECT_EQ(trail->pointCount(), 0);
}

// Distance is measured from the last point laid, not from the last frame. The first move of 0.3 is
// too short, but the second makes 0.6 and passes 0.5.
TEST_F(TrailTest, AStandingObjectLaysOnePointAndShortMovesAreSkipped) {
  TrailRenderer* trail = MakeTrail({.minVertexDistance = 0.5f});
  driver.Step(10);
  EXPECT_EQ(trail->pointCount(), 1);
  object->transform().Translate({0.3f, 0.0f, 0.0f});
  driver.Step();
  EXPECT_EQ(trail->pointCount(), 1);
  object->transform().Translate({0.3f, 0.0f, 0.0f});
  driver.Step();
  EXPECT_EQ(trail->pointCount(), 2);
}

// Six frames lay points at 1 to 6. With room for four, 1 and 2 are dropped and index 0 is again
// the oldest, at 3.
TEST_F(TrailTest, TheOldestPointMakesRoomBeyondTheLimit) {
  TrailRenderer* trail = MakeTrail({.minVertexDistance = 0.0f, .maxPoints = 4});
  Drive(6);
  ASSERT_EQ(trail->pointCount(), 4);
  EXPECT_FLOAT_EQ(trail->point(0).position.x, 3.0f);
  EXPECT_FLOAT_EQ(trail->point(3).position.x, 6.0f);
}

TEST_F(TrailTest, WidthAndColourFollowAPointsAge) {
  TrailRenderer* trail = MakeTrail({.time = 1.0f,
                                    .startWidth = 2.0f,
                                    .endWidth = 0.0f,
                                    .startColor = Color::White(),
                                    .endColor = Color::Black()});
  Drive(1);
  // Stops further points, so the one under test stays alone.
  trail->emitting = false;
  ASSERT_EQ(trail->pointCount(), 1);
  // A copy, whose width and colour the trail works out from its age at each call.
  const TrailPoint first = trail->point(0);
  EXPECT_FLOAT_EQ(trail->WidthAt(first), 2.0f);
  // 30 frames are 0.5 of a life of 1 second, so the width is halfway from 2 to 0, which is 1.
  driver.Step(30);  // half its life
  EXPECT_NEAR(trail->AgeFraction(first), 0.5f, 1e-3f);
  EXPECT_NEAR(trail->WidthAt(first), 1.0f, 1e-3f);
  EXPECT_NEAR(trail->ColorAt(first).r, 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(trail->ColorAt(first).a, 1.0f);
}

TEST_F(TrailTest, ReactivatingTheObjectStartsANewSegment) {
  TrailRenderer* trail = MakeTrail({.time = 10.0f});
  Drive(2);
  object->SetActive(false);
  // A jump while inactive. Three points afterwards show that the old two are kept, and the new
  // segment avoids a streak across the jump.
  object->transform().Translate({50.0f, 0.0f, 0.0f});
  object->SetActive(true);
  Drive(1);
  ASSERT_EQ(trail->pointCount(), 3);
  EXPECT_TRUE(trail->point(2).startsSegment);
}

TEST_F(TrailTest, BadSettingsAreLoggedAndReplaced) {
  TrailRenderer* trail = MakeTrail({.time = -1.0f, .startWidth = -2.0f, .maxPoints = 0});
  EXPECT_TRUE(log.Has("TrailRenderer: time -1.000000 is negative; using 5.000000"));
  EXPECT_TRUE(log.HasFragment("TrailRenderer: startWidth -2.000000 is negative"));
  EXPECT_TRUE(log.HasFragment("TrailRenderer: maxPoints 0 is below 2"));
  EXPECT_FLOAT_EQ(trail->settings().time, 5.0f);
  EXPECT_FLOAT_EQ(trail->settings().startWidth, 1.0f);
  // Three points must fit, so the limit that replaces 0 is at least 3.
  Drive(3);
  EXPECT_EQ(trail->pointCount(), 3);
}

TEST_F(TrailTest, ClearForgetsThePoints) {
  TrailRenderer* trail = MakeTrail({});
  Drive(3);
  trail->Clear();
  EXPECT_EQ(trail->pointCount(), 0);
  Drive(1);
  ASSERT_EQ(trail->pointCount(), 1);
  // Emission never paused, yet the first point after Clear has nothing to join and starts a
  // segment.
  EXPECT_TRUE(trail->point(0).startsSegment);
}

}  // namespace
