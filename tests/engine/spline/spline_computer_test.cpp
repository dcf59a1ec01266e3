// A placed spline keeps its world curve between reads; every change to where it stands must still
// show in the next read, whether its points were given as points or as a curve built beforehand.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/spline/spline_computer.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

using namespace engine;

const std::vector<Vec3> kPoints = {{0, 0, 0}, {0, 1, 20}, {15, 0, 35}, {30, 2, 35}, {40, 0, 10}};

// Two splines with the same points stand under one parent, one filled by SetPoints and one by
// SetCurve, so the same check serves both. Members are public because the case lambdas reach them
// through a SplineComputerTest reference, which protected access from the derived test class
// wouldn't allow.
class SplineComputerTest : public holdline::testing::EngineTest {
 public:
  GameObject* parent = nullptr;
  SplineComputer* fromPoints = nullptr;  // SetPoints
  SplineComputer* fromCurve = nullptr;   // SetCurve, sharing a curve built beforehand
  Spline shared{kPoints};

  void Build() {
    parent = Make("Parent");
    fromPoints = Make("Points", &parent->transform())->AddComponent<SplineComputer>();
    fromPoints->SetPoints(kPoints);
    fromCurve = Make("Curve", &parent->transform())->AddComponent<SplineComputer>();
    fromCurve->SetCurve(shared);
  }

  // The curve a spline of kPoints standing under this transform chain must have.
  static void ExpectWorldCurve(const SplineComputer& s, const char* which) {
    const Transform& t = s.transform();
    std::vector<Vec3> world;
    // Points are placed in the world first and the curve is built from them afterwards, so an
    // uneven scale such as (2, 1, 2) gives the true world length, not a multiple of the local one.
    for (const Vec3& p : kPoints) world.push_back(t.TransformPoint(p));
    const Spline expected(world, t.up());
    // A failed ASSERT leaves only this helper; the calling test goes on with its next check.
    ASSERT_NEAR(s.length(), expected.length(), 1e-3) << which;
    EXPECT_LT(Distance(s.spline().up(), expected.up()), 1e-5f) << which;
    for (double percent : {0.0, 0.2, 0.5, 0.77, 1.0}) {
      EXPECT_LT(Distance(s.Evaluate(percent).position, expected.Evaluate(percent).position), 1e-3f)
          << which << " at " << percent;
      // q and -q are the same rotation, hence the absolute value; 0.9999 allows about 1.6 degrees
      // between the two.
      EXPECT_GT(std::abs(glm::dot(s.Evaluate(percent).rotation, expected.Evaluate(percent).rotation)), 0.9999f)
          << which << " at " << percent;
    }
  }
};

TEST_F(SplineComputerTest, EveryMoveOfItsObjectOrItsParentsShowsInTheNextRead) {
  struct Case {
    const char* change;
    std::function<void(SplineComputerTest&)> apply;
  };
  const std::vector<Case> cases = {
      {"nothing", [](SplineComputerTest&) {}},
      {"its object moved", [](SplineComputerTest& f) {
         f.fromPoints->transform().SetLocalPosition({3, 0, -2});
         f.fromCurve->transform().SetLocalPosition({3, 0, -2});
       }},
      {"its object scaled", [](SplineComputerTest& f) {
         f.fromPoints->transform().SetLocalScale({2, 1, 2});
         f.fromCurve->transform().SetLocalScale({2, 1, 2});
       }},
      {"its parent moved", [](SplineComputerTest& f) { f.parent->transform().SetPosition({-5, 4, 9}); }},
      {"its parent turned", [](SplineComputerTest& f) { f.parent->transform().SetLocalEulerAngles({0, 75, 10}); }},
      {"its parent moved away and back", [](SplineComputerTest& f) {
         // The reads at the far place make any kept curve one for x = 8; coming back must replace
         // it, though the parent stands where it began.
         f.parent->transform().SetPosition({8, 0, 0});
         (void)f.fromPoints->spline();
         (void)f.fromCurve->spline();
         f.parent->transform().SetPosition({0, 0, 0});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    // Destroying the old objects leaves the fixture's pointers stale until Build sets them again,
    // so nothing may use them in between.
    engine.DestroyAllObjects();
    Build();
    ExpectWorldCurve(*fromPoints, "points");  // read once, so a kept curve exists
    ExpectWorldCurve(*fromCurve, "curve");
    c.apply(*this);
    ExpectWorldCurve(*fromPoints, "points");
    ExpectWorldCurve(*fromCurve, "curve");
  }
}

TEST_F(SplineComputerTest, ItsCurveRevisionRisesOnlyWhenTheWorldCurveChanged) {
  Build();
  const std::uint64_t first = fromCurve->curveRevision();
  EXPECT_EQ(fromCurve->curveRevision(), first) << "nothing changed";
  // Only the sibling's own transform changes; nothing in the parent chain of fromCurve does, so
  // its revision must stay.
  fromPoints->transform().SetLocalPosition({1, 0, 0});  // a sibling moved
  EXPECT_EQ(fromCurve->curveRevision(), first);
  parent->transform().SetPosition({0, 0, 5});
  const std::uint64_t moved = fromCurve->curveRevision();
  EXPECT_GT(moved, first) << "its parent moved";
  fromCurve->SetPoints({{0, 0, 0}, {0, 0, 10}});
  EXPECT_GT(fromCurve->curveRevision(), moved) << "new points";
  // The parent was only shifted, so 10 units along z are still 10 long in the world.
  EXPECT_NEAR(fromCurve->length(), 10.0, 1e-3);
}

}  // namespace
