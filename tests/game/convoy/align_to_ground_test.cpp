// Objects stay seated on uneven ground: four corner rays give the ground's normal, the object
// turns its up axis onto it and drops onto the ground below itself.
#include "game/convoy/align_to_ground.hpp"

#include <gtest/gtest.h>

#include <array>

#include "engine/physics/physics.hpp"
#include "engine/spline/spline_computer.hpp"
#include "engine/spline/spline_follower.hpp"
#include "tests/support/engine_fixture.hpp"

using namespace engine;

namespace {

constexpr int kGroundLayer = 8;
constexpr int kOtherLayer = 3;

class AlignToGroundTest : public holdline::testing::EngineTest {
 protected:
  AlignToGround* aligner = nullptr;
  GameObject* object = nullptr;
  SplineFollower* follower = nullptr;

  // A ground slab whose top face is centred on centreOfTop, turned by tilt (Euler degrees).
  GameObject* Ground(const Vec3& centreOfTop, const Vec3& tilt = Vec3(0.0f), int layer = kGroundLayer,
                     const Vec3& size = {20.0f, 2.0f, 20.0f}) {
    GameObject* g = Make("Ground");
    g->SetLayer(layer);
    g->transform().SetRotation(Euler(tilt));
    g->transform().SetPosition(centreOfTop - g->transform().up() * (size.y * 0.5f));
    g->AddComponent<BoxCollider>()->size = size;
    return g;
  }
  static constexpr std::array<Vec3, 4> kBox = {Vec3{-1, 0, -2}, Vec3{1, 0, -2}, Vec3{-1, 0, 2},
                                               Vec3{1, 0, 2}};

  // The aligned object with its corners at the given local points (back-left, back-right,
  // front-left, front-right); with a ride, a follower on it moves the object before it is aligned.
  void Object(const Vec3& at, const std::array<Vec3, 4>& corners = kBox, SplineComputer* ride = nullptr) {
    object = Make("Car");
    object->transform().SetPosition(at);
    if (ride) {
      follower = object->AddComponent<SplineFollower>();
      follower->SetSpline(ride);
    }
    aligner = object->AddComponent<AlignToGround>();
    aligner->groundMask = LayerBit(kGroundLayer);
    Ref<Transform>* slots[] = {&aligner->backLeft, &aligner->backRight, &aligner->frontLeft,
                               &aligner->frontRight};
    const char* names[] = {"BackLeft", "BackRight", "FrontLeft", "FrontRight"};
    for (int i = 0; i < 4; ++i) {
      GameObject* c = Make(names[i], &object->transform());
      c->transform().SetLocalPosition(corners[static_cast<std::size_t>(i)]);
      *slots[i] = &c->transform();
    }
  }
  static void ExpectNear(const Vec3& got, const Vec3& want, float tolerance = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
  }
};

TEST_F(AlignToGroundTest, OnFlatGroundTheObjectStandsUpRightAtTheGroundsHeight) {
  for (float h : {0.0f, 2.5f, -3.0f}) {
    SCOPED_TRACE(h);
    engine.DestroyAllObjects();
    engine.BeginBuild();
    Ground({0, h, 0});
    Object({1, h + 4, 1});
    object->transform().SetEulerAngles({0, 30, 0});
    engine.EndBuild();
    driver.Step();
    ExpectNear(aligner->upDir, vec3::up);
    ExpectNear(object->transform().position(), {1, h, 1});
    ExpectNear(object->transform().up(), vec3::up);
    EXPECT_NEAR(aligner->lr.point.y, h, 1e-4f);
    EXPECT_NEAR(aligner->rf.point.y, h, 1e-4f);
    EXPECT_NE(aligner->hit.collider, nullptr);
  }
}

TEST_F(AlignToGroundTest, OnASlopeTheUpAxisTakesTheGroundNormalAndTheHeadingIsKept) {
  const struct {
    Vec3 tilt;  // of the ground
    float yaw;  // of the object
  } cases[] = {{{0, 0, 15}, 0}, {{-12, 0, 0}, 0}, {{10, 0, 8}, 40}, {{0, 0, -20}, 90}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "tilt " << c.tilt.x << "," << c.tilt.z << " yaw " << c.yaw);
    engine.DestroyAllObjects();
    engine.BeginBuild();
    GameObject* ground = Ground({0, 1, 0}, c.tilt);
    Object({0, 6, 0});
    object->transform().SetEulerAngles({0, c.yaw, 0});
    const Vec3 heading = object->transform().forward();
    engine.EndBuild();
    driver.Step();
    const Vec3 normal = ground->transform().up();
    ExpectNear(aligner->upDir, normal);
    ExpectNear(object->transform().up(), normal);
    // Seated on the slope under where it was.
    EXPECT_NEAR(glm::dot(object->transform().position() - Vec3(0, 1, 0), normal), 0.0f, 1e-3f);
    // The smallest turn: the heading moves by no more than the slope's tilt.
    EXPECT_LE(Angle(object->transform().forward(), heading), Angle(normal, vec3::up) + 0.01f);
  }
}

// A follower carries the object along a line above the ground; every frame the aligner seats it
// on whichever level lies below.
TEST_F(AlignToGroundTest, FollowingATrackOverAStepTheObjectSitsOnEachLevel) {
  engine.BeginBuild();
  Ground({0, 0, 5}, Vec3(0.0f), kGroundLayer, {20, 2, 30});      // z -10..20 at height 0
  Ground({0, 1.5f, 40}, Vec3(0.0f), kGroundLayer, {20, 2, 40});  // z 20..60 at height 1.5
  auto* line = Make("Line")->AddComponent<SplineComputer>();
  line->SetPoints({{0, 3, 0}, {0, 3, 25}, {0, 3, 50}});
  Object({0, 3, 0}, kBox, line);
  follower->followSpeed = 20.0f;
  engine.EndBuild();
  driver.Step();
  EXPECT_NEAR(object->transform().position().y, 0.0f, 1e-4f);
  ASSERT_TRUE(driver.StepUntil([&] { return object->transform().position().z > 30.0f; }, 3.0f));
  driver.Step();
  EXPECT_NEAR(object->transform().position().y, 1.5f, 1e-4f);
  ExpectNear(aligner->upDir, vec3::up);
  ExpectNear(object->transform().forward(), vec3::forward);  // still facing the way of travel
}

TEST_F(AlignToGroundTest, OnlyTheGroundLayersCount) {
  engine.BeginBuild();
  Ground({0, 0, 0});
  Ground({0, 2, 0}, Vec3(0.0f), kOtherLayer);  // a roof over it on another layer
  Object({0, 5, 0});
  engine.EndBuild();
  driver.Step();
  EXPECT_NEAR(object->transform().position().y, 0.0f, 1e-4f);
}

TEST_F(AlignToGroundTest, CornersInOneLineGiveNoUpDirectionAndKeepTheRotation) {
  engine.BeginBuild();
  Ground({0, 0, 0});
  Object({0, 3, 0}, {Vec3{0, 0, -2}, Vec3{0, 0, -1}, Vec3{0, 0, 1}, Vec3{0, 0, 2}});
  object->transform().SetEulerAngles({5, 20, 0});
  const Quat before = object->transform().rotation();
  engine.EndBuild();
  driver.Step();
  EXPECT_EQ(aligner->upDir, vec3::zero);
  EXPECT_LT(Angle(object->transform().rotation(), before), 0.01f);
  EXPECT_NEAR(object->transform().position().y, 0.0f, 1e-4f);
}

TEST_F(AlignToGroundTest, WithNothingBelowTheHitsAreEmptyAndTheObjectStaysPut) {
  engine.BeginBuild();
  Ground({100, 0, 100});
  Object({0, 3, 0});
  engine.EndBuild();
  driver.Step();
  for (const RaycastHit* h : {&aligner->lr, &aligner->rr, &aligner->lf, &aligner->rf, &aligner->hit}) {
    EXPECT_EQ(h->point, vec3::zero);
    EXPECT_EQ(h->collider, nullptr);
  }
  EXPECT_EQ(aligner->upDir, vec3::zero);
  ExpectNear(object->transform().position(), {0, 3, 0});
}

TEST_F(AlignToGroundTest, OnDemandAlignsOnlyWhenAsked) {
  engine.BeginBuild();
  Ground({0, 0, 0});
  Object({0, 3, 0});
  aligner->OnDemand = true;
  engine.EndBuild();
  driver.Step(3);
  EXPECT_NEAR(object->transform().position().y, 3.0f, 1e-4f);
  aligner->AlignGround();
  EXPECT_NEAR(object->transform().position().y, 0.0f, 1e-4f);
}

TEST_F(AlignToGroundTest, AMissingCornerIsReportedOnceAndNothingMoves) {
  engine.BeginBuild();
  Ground({0, 0, 0});
  Object({0, 3, 0});
  aligner->frontRight.Reset();
  engine.EndBuild();
  driver.Step(3);
  EXPECT_NEAR(object->transform().position().y, 3.0f, 1e-4f);
  EXPECT_EQ(log.Count("AlignToGround on Car: a corner point is not set; the object is not aligned"), 1);
}

}  // namespace
