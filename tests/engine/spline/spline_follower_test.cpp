/*
 * Checks how an object carried along a spline moves, faces, stops and changes track. The fixture's
 * helpers put a spline on one object and a follower on another; a test then steps the driver and
 * reads the follower's transform, percent and distance. The start position takes effect on the
 * first frame, so a step comes before the first reading. SetPercent, and SetSpline during a run,
 * move the object at once without one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/spline/spline_computer.hpp"
#include "engine/spline/spline_follower.hpp"
#include "tests/support/engine_fixture.hpp"

using namespace engine;

namespace {

class FollowerTest : public holdline::testing::EngineTest {
 protected:
  SplineComputer* MakeSpline(std::vector<Vec3> points, const std::string& name = "Track") {
    auto* s = Make(name)->AddComponent<SplineComputer>();
    s->SetPoints(std::move(points));
    return s;
  }
  SplineFollower* MakeFollower(SplineComputer* spline, float speed, double start = 0.0,
                               Spline::Direction dir = Spline::Forward) {
    // Everything is set before the spline is handed over; the test that swaps this order builds
    // its followers by hand.
    auto* f = Make("Rider")->AddComponent<SplineFollower>();
    f->direction = dir;
    f->startPosition = start;
    f->followSpeed = speed;
    f->SetSpline(spline);
    return f;
  }
  // An S-bend with a climb: the arc is well longer than the chord.
  static std::vector<Vec3> Bend() {
    // The straight lines between the points sum to about 35.9, against a chord of about 25.5 from
    // first to last.
    return {{0, 0, 0}, {5, 0, 5}, {0, 2, 10}, {-5, 2, 15}, {0, 0, 20}, {5, 0, 25}};
  }
  float dt() const { return driver.frameTime(); }
};

TEST_F(FollowerTest, AdvancesSpeedTimesTimeAlongTheArc) {
  SplineComputer* track = MakeSpline(Bend());
  SplineFollower* f = MakeFollower(track, 3.0f);
  const int frames = 240;
  float travelled = 0.0f;
  driver.Step(1);
  // The first frame already moves the object, so 239 of the 240 frames lie between here and the
  // end: 11.95 of 12 units.
  Vec3 last = f->transform().position();
  for (int i = 1; i < frames; ++i) {
    driver.Step(1);
    travelled += Distance(last, f->transform().position());
    last = f->transform().position();
  }
  const double expected = 3.0 * frames * dt();
  ASSERT_LT(expected, track->length());  // still on the track
  EXPECT_NEAR(f->distance(), expected, 1e-3);
  // Measured on the object itself: the chords of the frames sum to the arc (first frame excluded).
  EXPECT_NEAR(travelled, 3.0 * (frames - 1) * dt(), 0.01);
  EXPECT_NEAR(Distance(f->transform().position(), track->spline().EvaluateAtDistance(expected).position), 0.0f,
              1e-3f);
}

TEST_F(FollowerTest, FacesTheWayItTravelsBothWays) {
  SplineComputer* track = MakeSpline({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
  // Both start at x = 10 and move 0.1 in three frames, to percents of about 0.505 and 0.495.
  SplineFollower* ahead = MakeFollower(track, 2.0f, 0.5);
  SplineFollower* back = MakeFollower(track, 2.0f, 0.5, Spline::Backward);
  driver.Step(3);
  EXPECT_NEAR(Distance(ahead->transform().forward(), vec3::right), 0.0f, 1e-4f);
  EXPECT_NEAR(Distance(back->transform().forward(), vec3::left), 0.0f, 1e-4f);
  EXPECT_GT(ahead->percent(), 0.5);
  EXPECT_LT(back->percent(), 0.5);
}

TEST_F(FollowerTest, BackwardRunsFromTheEndTowardsTheStartAndStopsThere) {
  SplineComputer* track = MakeSpline({{0, 0, 0}, {10, 0, 0}});
  // Ten units at 5 a second take 120 frames, so the last 30 or so of the 151 are spent resting at
  // 0. Starting at percent 1 does not count as reaching an end.
  SplineFollower* f = MakeFollower(track, 5.0f, 1.0, Spline::Backward);
  int ends = 0;
  f->onEndReached.Add([&] { ++ends; });
  driver.Step(1);
  EXPECT_NEAR(f->transform().position().x, 10.0f - 5.0f * dt(), 1e-3f);
  std::vector<double> seen;
  for (int i = 0; i < 150; ++i) {
    driver.Step(1);
    seen.push_back(f->percent());
  }
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i], seen[i - 1]);
  EXPECT_EQ(f->percent(), 0.0);
  EXPECT_NEAR(f->transform().position().x, 0.0f, 1e-5f);
  EXPECT_EQ(ends, 1);  // clamped at the start, reported once
}

TEST_F(FollowerTest, StopsAtTheEndAndMovesAgainWhenTurnedRound) {
  SplineComputer* track = MakeSpline({{0, 0, 0}, {4, 0, 0}});
  SplineFollower* f = MakeFollower(track, 8.0f);
  int ends = 0;
  f->onEndReached.Add([&] { ++ends; });
  // The end comes after half a second; the rest of the time must neither repeat the event nor bank
  // any distance, so the way back starts from 4 and reaches 3.2 in six frames.
  driver.StepSeconds(2.0f);
  EXPECT_EQ(f->percent(), 1.0);
  EXPECT_EQ(ends, 1);
  f->direction = Spline::Backward;
  driver.Step(6);
  EXPECT_NEAR(f->distance(), 4.0 - 8.0 * 6 * dt(), 1e-3);
  EXPECT_EQ(ends, 1);
}

// Both orders in which a level may set up its vehicle place it at the start position on its
// first frame: spline first, or direction and start position first.
TEST_F(FollowerTest, FirstFramePlacesAtTheStartPositionWhicheverOrderItWasSetUp) {
  SplineComputer* track = MakeSpline({{0, 0, 0}, {10, 0, 0}});
  // The start position is set after the spline, so it must still count on the first frame and not
  // be fixed in SetSpline. followSpeed keeps its default, which must move the object by no more
  // than 0.001 in a frame for the check to hold.
  auto* a = Make("A")->AddComponent<SplineFollower>();
  a->SetSpline(track);
  a->startPosition = 0.25;
  auto* b = Make("B")->AddComponent<SplineFollower>();
  b->direction = Spline::Backward;
  b->startPosition = 0.75;
  b->SetSpline(track);
  driver.Step(1);
  EXPECT_NEAR(a->transform().position().x, 2.5f, 1e-3f);
  EXPECT_NEAR(b->transform().position().x, 7.5f, 1e-3f);
}

TEST_F(FollowerTest, NotFollowingOrAtRestItStaysPut) {
  SplineComputer* track = MakeSpline({{0, 0, 0}, {10, 0, 0}});
  SplineFollower* idle = MakeFollower(track, 0.0f, 0.3);
  SplineFollower* off = MakeFollower(track, 4.0f, 0.3);
  off->follow = false;
  driver.Step(30);
  EXPECT_NEAR(idle->percent(), 0.3, 1e-12);
  EXPECT_NEAR(off->percent(), 0.3, 1e-12);
  // Switching back on resumes from 3.0 and moves one frame's worth, about 0.067; the 30 idle
  // frames are not made up.
  off->follow = true;
  driver.Step(1);
  EXPECT_NEAR(off->distance(), 3.0 + 4.0 * dt(), 1e-4);
}

TEST_F(FollowerTest, ReplacingTheSplineMidRunCarriesOnFromWhereItIs) {
  SplineComputer* first = MakeSpline({{0, 0, 0}, {20, 0, 0}}, "First");
  // A parallel track one unit to the side, starting further back.
  SplineComputer* second = MakeSpline({{-10, 0, 1}, {30, 0, 1}}, "Second");
  SplineFollower* f = MakeFollower(first, 6.0f);
  driver.Step(60);  // 6 units along
  ASSERT_NEAR(f->transform().position().x, 6.0f, 1e-3f);
  // Changing track picks the nearest place on the new one and moves the object there before any
  // step. x = 6 is 16 units along the second track, and 30 more frames add 3, hence x = 9 and
  // distance 19.
  f->SetSpline(second);
  EXPECT_EQ(f->spline(), second);
  EXPECT_NEAR(f->transform().position().x, 6.0f, 1e-3f);
  EXPECT_NEAR(f->transform().position().z, 1.0f, 1e-4f);
  driver.Step(30);
  EXPECT_NEAR(f->transform().position().x, 9.0f, 1e-3f);
  EXPECT_NEAR(f->distance(), 19.0, 1e-3);
  const double before = f->percent();
  f->SetSpline(second);  // the same one again: stays exactly put
  EXPECT_EQ(f->percent(), before);
}

TEST_F(FollowerTest, SetPercentJumpsAtOnce) {
  SplineComputer* track = MakeSpline({{0, 0, 0}, {10, 0, 0}});
  SplineFollower* f = MakeFollower(track, 1.0f);
  // Gets the first-frame placement at the start position over with before the jump.
  driver.Step(1);
  f->SetPercent(0.8);
  EXPECT_NEAR(f->transform().position().x, 8.0f, 1e-3f);
  f->SetPercent(3.0);
  EXPECT_EQ(f->percent(), 1.0);
}

TEST_F(FollowerTest, FollowsTheSplineObjectWhenItMoves) {
  SplineComputer* track = MakeSpline({{0, 0, 0}, {10, 0, 0}});
  SplineFollower* f = MakeFollower(track, 0.0f, 0.5);
  driver.Step(1);
  track->transform().SetPosition({0, 3, 0});
  track->transform().SetRotation(Euler(0, 90, 0));  // +x turns towards -z
  driver.Step(1);
  // The follower sits at local (5, 0, 0); the turn makes that (0, 0, -5) and the move lifts it to
  // (0, 3, -5). Even at speed 0 it must be placed anew when the track moves.
  EXPECT_NEAR(Distance(f->transform().position(), Vec3(0, 3, -5)), 0.0f, 1e-3f);
  EXPECT_NEAR(Distance(f->transform().forward(), vec3::back), 0.0f, 1e-3f);
}

TEST_F(FollowerTest, ADestroyedSplineLeavesItStandingWhereItWas) {
  SplineComputer* track = MakeSpline({{0, 0, 0}, {10, 0, 0}});
  SplineFollower* f = MakeFollower(track, 2.0f);
  driver.Step(30);
  Destroy(&track->gameObject());  // gone at the end of the frame
  // The spline still exists during this frame, so the resting position is read only after it.
  driver.Step(1);
  const Vec3 at = f->transform().position();
  driver.Step(5);
  EXPECT_EQ(f->spline(), nullptr);
  EXPECT_EQ(f->transform().position(), at);
  EXPECT_EQ(log.ErrorCount(), 0);
}

}  // namespace
