// Ball joints: held ends under gravity and swings, joints solved with the contacts (joined
// bodies lie on the ground and sleep), joined bodies sleeping and waking together, damping,
// kinematic and lost ends, and bodies that turn about a centre of mass off their origin.
#include <gmock/gmock.h>

#include "tests/engine/physics/physics_fixture.hpp"

using namespace engine;
using holdline::testing::BodyKind;
using holdline::testing::PhysicsTest;

namespace {

class JointTest : public PhysicsTest {
 protected:
  // A dynamic box held by a ball joint at a point of its own (local) to a body, or to the world.
  BallJoint* Join(GameObject* object, const Vec3& anchor, Rigidbody* to, const Vec3& connectedAnchor) {
    auto* joint = object->AddComponent<BallJoint>();
    joint->anchor = anchor;
    // With no body here, the connected anchor is a point of the world; with one, it is local to
    // that body. The same field therefore holds (0, 5, 0) for the bob and (0, -0.5, 0) for a load
    // under a crane.
    joint->connectedBody = to;
    joint->connectedAnchor = connectedAnchor;
    return joint;
  }
  // One unit thick and centred at -0.5, so its top is at y = 0 and heights in the tests are
  // heights above the ground.
  void Ground() { Box("Ground", {0, -0.5f, 0}, {40, 1, 40}); }
};

TEST_F(JointTest, ABodyHeldToAWorldPointSwingsBelowItAndKeepsTheEndsTogether) {
  GameObject* bob = Ball("Bob", {1, 5, 0}, 0.1f);
  AddBody(bob, BodyKind::Dynamic);
  BallJoint* joint = Join(bob, {-1, 0, 0}, nullptr, {0, 5, 0});  // a one-metre rope, level at first
  // Both start at values the first step can replace, so they end as the extremes over the whole
  // swing.
  float lowest = 5.0f, worst = 0.0f;
  for (int i = 0; i < 100; ++i) {
    driver.Step();
    lowest = std::min(lowest, bob->transform().position().y);
    worst = std::max(worst, joint->Error());
    // Measures the body's centre against the fixed point, apart from the joint's own error: the
    // anchor is one metre from the centre, so that distance must hold at each step.
    EXPECT_NEAR(Distance(bob->transform().position(), {0, 5, 0}), 1.0f, 0.01f) << i;
  }
  EXPECT_LT(lowest, 4.05f);  // through the bottom of the swing
  EXPECT_LT(worst, 0.005f);
  EXPECT_TRUE(joint->IsWorking());
  EXPECT_EQ(world().JointCount(), 1u);
}

TEST_F(JointTest, AChainSwingsFromItsTopEndWithoutComingApart) {
  GameObject* top = Box("Top", {0, 9.5f, 0}, {0.2f, 1, 0.2f});
  // Its upper end starts at (0.5, 9, 0) while the lower end of the top box is at (0, 9, 0). The
  // worst error is first read after one step, so that step has to close this half metre.
  GameObject* middle = Box("Middle", {0.5f, 8.5f, 0}, {0.2f, 1, 0.2f});  // askew: it swings
  GameObject* bottom = Box("Bottom", {0.5f, 7.5f, 0}, {0.2f, 1, 0.2f});
  Rigidbody* topBody = AddBody(top, BodyKind::Dynamic);
  Rigidbody* middleBody = AddBody(middle, BodyKind::Dynamic);
  AddBody(bottom, BodyKind::Dynamic);
  // Neighbours meet at the joint and tilt into each other as they swing; contacts between them
  // would push against the joints.
  Physics::IgnoreCollision(*top->GetComponent<Collider>(), *middle->GetComponent<Collider>());
  Physics::IgnoreCollision(*middle->GetComponent<Collider>(), *bottom->GetComponent<Collider>());
  const std::vector<BallJoint*> joints = {Join(top, {0, 0.5f, 0}, nullptr, {0, 10, 0}),
                                          Join(middle, {0, 0.5f, 0}, topBody, {0, -0.5f, 0}),
                                          Join(bottom, {0, 0.5f, 0}, middleBody, {0, -0.5f, 0})};
  float worst = 0.0f, leftmost = 1.0f;
  for (int i = 0; i < 200; ++i) {
    driver.Step();
    for (const BallJoint* j : joints) worst = std::max(worst, j->Error());
    // The bottom box starts at x = 0.5, so a value below -0.2 shows that it crossed under the top
    // end.
    leftmost = std::min(leftmost, bottom->transform().position().x);
  }
  EXPECT_LT(worst, 0.01f);
  EXPECT_LT(leftmost, -0.2f);  // swung through under the top end
  // The top box is held by its upper end, half its length of 1 from its centre.
  EXPECT_NEAR(Distance(top->transform().position(), {0, 10, 0}), 0.5f, 0.005f);
}

// A bar held at both ends by two blocks lying on the ground: the joints carry its weight while
// the contacts carry theirs, so nothing sags, sinks or keeps moving, and all three fall asleep.
TEST_F(JointTest, BodiesJoinedOverAGapLieStillAndFallAsleepTogether) {
  Ground();
  GameObject* left = Box("Left", {-1, 0.25f, 0}, {0.5f, 0.5f, 0.5f});
  GameObject* right = Box("Right", {1, 0.25f, 0}, {0.5f, 0.5f, 0.5f});
  GameObject* bar = Box("Bar", {0, 0.4f, 0}, {1.5f, 0.1f, 0.1f});  // 0.35 above the ground
  Rigidbody* leftBody = AddBody(left, BodyKind::Dynamic);
  Rigidbody* rightBody = AddBody(right, BodyKind::Dynamic);
  Rigidbody* barBody = AddBody(bar, BodyKind::Dynamic);
  // The bar's ends lie right against the inner faces of the blocks, at x = -0.75 and 0.75, so
  // contacts there would share the load meant for the joints.
  Physics::IgnoreCollision(*bar->GetComponent<Collider>(), *left->GetComponent<Collider>());
  Physics::IgnoreCollision(*bar->GetComponent<Collider>(), *right->GetComponent<Collider>());
  // The ends coincide from the start: -1 + 0.25 = -0.75 along x and 0.25 + 0.15 = 0.4 up, which is
  // the bar's own end. Nothing has to be pulled together before the bodies can rest.
  BallJoint* a = Join(bar, {-0.75f, 0, 0}, leftBody, {0.25f, 0.15f, 0});
  BallJoint* b = Join(bar, {0.75f, 0, 0}, rightBody, {-0.25f, 0.15f, 0});
  int asleepAt = -1;
  // Stops at the first step with all three asleep, and gives up after 150 steps, or three seconds.
  for (int i = 0; i < 150 && asleepAt < 0; ++i) {
    driver.Step();
    const int sleeping = leftBody->IsSleeping() + rightBody->IsSleeping() + barBody->IsSleeping();
    // A count of 1 or 2 would mean that a sleeping body is joined to a moving one, which the joint
    // could then drag or stretch away from.
    ASSERT_TRUE(sleeping == 0 || sleeping == 3) << "joined bodies sleep together, step " << i;
    if (sleeping == 3) asleepAt = i;
  }
  EXPECT_GE(asleepAt, 0) << "never fell asleep";
  EXPECT_LT(a->Error(), 0.002f);
  EXPECT_LT(b->Error(), 0.002f);
  EXPECT_NEAR(bar->transform().position().y, 0.4f, 0.01f);
  // The ground's top is at 0, so this allows the blocks to sink by at most 6 mm under their share
  // of the bar.
  EXPECT_GT(left->GetComponent<Collider>()->bounds().min().y, -0.006f);
  EXPECT_GT(right->GetComponent<Collider>()->bounds().min().y, -0.006f);

  // Waking one wakes them all; taking the ground away drops them all.
  barBody->AddForce({0, 0.1f, 0}, ForceMode::Impulse);
  // One step must be enough for the push on the bar to wake both blocks through the joints.
  driver.Step();
  EXPECT_FALSE(leftBody->IsSleeping());
  EXPECT_FALSE(rightBody->IsSleeping());
}

TEST_F(JointTest, JoinedBodiesAsleepOnTheGroundAllFallWhenItGoes) {
  Ground();
  GameObject* a = Box("A", {-0.3f, 0.25f, 0}, {0.5f, 0.5f, 0.5f});
  GameObject* b = Box("B", {0.3f, 0.25f, 0}, {0.5f, 0.5f, 0.5f});
  Rigidbody* aBody = AddBody(a, BodyKind::Dynamic);
  Rigidbody* bBody = AddBody(b, BodyKind::Dynamic);
  // The blocks are 0.1 apart, and both anchors lie at (0, 0.25, 0), in the middle of the gap. They
  // do not touch, so no collision has to be ignored.
  Join(b, {-0.3f, 0, 0}, aBody, {0.3f, 0, 0});
  driver.Step(100);
  // They have to be asleep before the ground goes; bodies still awake would fall anyway and prove
  // nothing about waking.
  ASSERT_TRUE(aBody->IsSleeping() && bBody->IsSleeping());
  // The ground is found by a small sphere at its centre, which reaches up only to y = -0.4 and so
  // cannot touch the blocks standing on y = 0.
  engine::Destroy(&Physics::OverlapSphere({0, -0.5f, 0}, 0.1f).front()->gameObject());
  driver.Step(30);
  EXPECT_LT(a->transform().position().y, -1.0f);
  EXPECT_LT(b->transform().position().y, -1.0f);
}

// The share is a band and not one value, wide enough for rounding but narrow enough to tell the
// rates apart.
struct DampingCase {
  const char* label;
  float damping;
  float lowestShare, highestShare;  // of the spin left after one second
};

class JointDamping : public JointTest, public ::testing::WithParamInterface<DampingCase> {};

TEST_P(JointDamping, SlowsTheTurningOfTheTwoEndsRelativeToEachOther) {
  GameObject* wheel = Ball("Wheel", {0, 5, 0});
  // Gravity is off and the body's own drag is set to 0 below, so that the joint's damping is the
  // only thing left to slow the spin.
  Rigidbody* body = AddBody(wheel, BodyKind::Dynamic, false);
  body->angularDrag = 0.0f;
  Join(wheel, vec3::zero, nullptr, {0, 5, 0})->damping = GetParam().damping;  // held at its centre
  body->angularVelocity = {0, 0, 4};
  driver.Step(50);
  // The other end is the world, which does not turn, so the relative spin is the wheel's own. With
  // damping 1 each step divides it by 1 + 1 x 0.02, which leaves about 1.5 of the 4 after 50
  // steps.
  const float share = body->angularVelocity.z / 4.0f;
  EXPECT_GE(share, GetParam().lowestShare);
  EXPECT_LE(share, GetParam().highestShare);
  EXPECT_NEAR(Distance(wheel->transform().position(), {0, 5, 0}), 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Physics, JointDamping,
                         ::testing::Values(DampingCase{"None", 0.0f, 0.999f, 1.001f},
                                           DampingCase{"One", 1.0f, 0.33f, 0.40f},      // 1.02^-50 = 0.37
                                           DampingCase{"Five", 5.0f, 0.005f, 0.012f}),  // 1.1^-50 = 0.0085
                         [](const ::testing::TestParamInfo<DampingCase>& info) {
                           return std::string(info.param.label);
                         });

TEST_F(JointTest, AKinematicBodyDragsWhatHangsFromIt) {
  GameObject* crane = Box("Crane", {0, 6, 0});
  Rigidbody* craneBody = AddBody(crane, BodyKind::Kinematic);
  GameObject* load = Ball("Load", {0, 4, 0}, 0.3f);
  AddBody(load, BodyKind::Dynamic);
  BallJoint* rope = Join(load, {0, 1.5f, 0}, craneBody, {0, -0.5f, 0});
  for (int i = 1; i <= 100; ++i) {
    // The target is set before each step, which carries the move out. At 0.03 a step the crane
    // goes 1.5 m a second and ends at x = 3.
    craneBody->MovePosition({0.03f * static_cast<float>(i), 6, 0});
    driver.Step();
  }
  EXPECT_LT(rope->Error(), 0.01f);
  // The load may lag or swing, so it only has to come most of the way.
  EXPECT_GT(load->transform().position().x, 2.0f);
  EXPECT_NEAR(crane->transform().position().x, 3.0f, 1e-4f);  // the load does not hold the crane back
}

TEST_F(JointTest, AJointWhoseOtherBodyIsGoneHoldsNothing) {
  GameObject* anchor = Box("Anchor", {0, 10, 0});
  Rigidbody* anchorBody = AddBody(anchor, BodyKind::Kinematic);
  GameObject* load = Ball("Load", {0, 8, 0}, 0.3f);
  AddBody(load, BodyKind::Dynamic);
  BallJoint* rope = Join(load, {0, 1.5f, 0}, anchorBody, {0, -0.5f, 0});
  driver.Step(10);
  EXPECT_NEAR(load->transform().position().y, 8.0f, 0.01f);
  // Turning the body off, with its object still there, must already release the load. The joint
  // must not take its missing body for the world and hold on to (0, -0.5, 0) there.
  anchorBody->SetEnabled(false);
  driver.Step(10);
  EXPECT_FALSE(rope->IsWorking());
  EXPECT_EQ(rope->Error(), 0.0f);
  // The height is kept so that the second half can show the load still falling once the anchor
  // object is destroyed as well.
  const float y = load->transform().position().y;
  EXPECT_LT(y, 7.8f);  // falling, not held to a point of the world
  Destroy(anchor);
  driver.Step(10);
  EXPECT_FALSE(rope->IsWorking());
  EXPECT_LT(load->transform().position().y, y - 0.3f);
}

TEST_F(JointTest, JointsComeAndGoWithTheirComponents) {
  GameObject* load = Ball("Load", {0, 8, 0}, 0.3f);
  AddBody(load, BodyKind::Dynamic, false);
  BallJoint* joint = Join(load, vec3::zero, nullptr, {0, 8, 0});
  // The joint is counted as soon as it is added, and switching it off or on changes the count at
  // once, with no step between.
  EXPECT_EQ(world().JointCount(), 1u);
  joint->SetEnabled(false);
  EXPECT_EQ(world().JointCount(), 0u);
  // Gravity is off for this body, so it would stay in place without a push: 1 m/s for 10 steps is
  // about 0.2 m, twice what is asked for below.
  load->GetComponent<Rigidbody>()->velocity = {1, 0, 0};
  driver.Step(10);
  EXPECT_GT(load->transform().position().x, 0.1f);  // not held while off
  joint->SetEnabled(true);
  EXPECT_EQ(world().JointCount(), 1u);
  Destroy(joint);
  // The count is read a step after the destruction, unlike after switching off, where it is read
  // straight away.
  driver.Step();
  EXPECT_EQ(world().JointCount(), 0u);
}

TEST_F(JointTest, BadJointsAreLoggedOnce) {
  GameObject* post = Box("Post", {0, 0, 0});
  Join(post, vec3::zero, nullptr, {0, 1, 0});  // no body of its own
  GameObject* load = Ball("Load", {3, 8, 0}, 0.3f);
  AddBody(load, BodyKind::Dynamic);
  Join(load, vec3::zero, nullptr, {3, 8, 0})->damping = -1.0f;
  // Three steps, so a message written on each step would be counted three times.
  driver.Step(3);
  EXPECT_EQ(log.Count("BallJoint on 'Post': no enabled Rigidbody on its object; it holds nothing"), 1);
  EXPECT_EQ(log.Count("BallJoint on 'Load': damping -1.000000 is below 0; using 0"), 1);
  EXPECT_NEAR(load->transform().position().y, 8.0f, 1e-3f);  // still held
}

// ---- centre of mass ------------------------------------------------------------------------

TEST_F(PhysicsTest, ABodyTurnsAboutItsCentreOfMass) {
  GameObject* bat = Box("Bat", {0, 5, 0}, {2, 0.2f, 0.2f});
  Rigidbody* body = AddBody(bat, BodyKind::Dynamic, false);
  body->angularDrag = 0.0f;
  body->centerOfMass = {0.8f, 0, 0};
  // The origin is 0.8 to the left of the centre of mass and circles it. After one second, or half
  // a turn, it is as far to the right: 0.8 + 0.8 = 1.6.
  body->angularVelocity = {0, 0, 3.14159f};  // half a turn a second
  driver.Step(50);
  EXPECT_NEAR(Distance(body->worldCenterOfMass(), {0.8f, 5, 0}), 0.0f, 0.01f);
  EXPECT_NEAR(Distance(bat->transform().position(), {1.6f, 5, 0}), 0.0f, 0.03f);  // swung round it
}

TEST_F(PhysicsTest, AnOffCentreBodyHeldAtItsOriginSwingsItsMassBelowIt) {
  GameObject* arm = Box("Arm", {0, 5, 0}, {0.2f, 0.2f, 0.2f});
  Rigidbody* body = AddBody(arm, BodyKind::Dynamic);
  body->centerOfMass = {0.5f, 0, 0};
  // The drags use up the swing, so that after 300 steps, or six seconds, the arm hangs still and
  // its resting place can be checked.
  body->drag = 2.0f;
  body->angularDrag = 2.0f;
  auto* joint = arm->AddComponent<BallJoint>();
  joint->connectedAnchor = {0, 5, 0};
  driver.Step(300);
  // The mass is 0.5 from the held origin and comes to rest straight below it: 5 - 0.5 = 4.5.
  EXPECT_NEAR(body->worldCenterOfMass().y, 4.5f, 0.02f);
  EXPECT_NEAR(Distance(arm->transform().position(), {0, 5, 0}), 0.0f, 0.005f);
}

TEST_F(PhysicsTest, MovePositionPlacesTheOriginWhereverTheMassIs) {
  GameObject* crate = Box("Crate", {0, 5, 0});
  Rigidbody* body = AddBody(crate, BodyKind::Dynamic, false);
  body->centerOfMass = {0.3f, 0.2f, 0};
  // The target is for the object's origin. Were the centre of mass put there instead, the origin
  // would end at (1.7, 2.8, 1).
  body->MovePosition({2, 3, 1});
  driver.Step();
  EXPECT_NEAR(Distance(crate->transform().position(), {2, 3, 1}), 0.0f, 1e-5f);
  EXPECT_NEAR(Distance(body->worldCenterOfMass(), {2.3f, 3.2f, 1}), 0.0f, 1e-5f);
}

}  // namespace
