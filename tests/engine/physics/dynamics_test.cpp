// Dynamic bodies: gravity, forces, coming to rest on the ground, being pushed, sleeping.
#include <gmock/gmock.h>

#include <cmath>

#include "tests/engine/physics/physics_fixture.hpp"

using namespace engine;
using holdline::testing::BodyKind;
using holdline::testing::PhysicsTest;

namespace {

// With the top of the ground at y = 0, the height at which a body rests is simply its half height
// or its radius, and the tests below compare against that.
class DynamicsTest : public PhysicsTest {
 protected:
  DynamicsTest() { ground = Box("Ground", {0, -0.5f, 0}, {40, 1, 40}); }  // top face at y = 0
  GameObject* ground;
};

TEST_F(DynamicsTest, ABodyFallsFreelyUnderGravity) {
  GameObject* ball = Ball("Ball", {0, 100, 0});
  Rigidbody* body = AddBody(ball, BodyKind::Dynamic);
  driver.Step(50);  // one second
  // 50 steps of 0.02 s add up to one second, so the speed equals the gravity value.
  EXPECT_NEAR(body->velocity.y, -9.81f, 1e-3f);
  // Each step changes the velocity before the position, so n steps cover g * dt² * n(n + 1) / 2 =
  // 5.003 m, not the 4.905 m of the exact formula. The difference is well above the tolerance.
  EXPECT_NEAR(ball->transform().position().y, 100.0f - 0.5f * 9.81f * (1.0f + 0.02f),
              0.01f);  // stepped, not exact
}

TEST_F(DynamicsTest, ABoxFallingOntoTheGroundComesToRestOnIt) {
  GameObject* crate = Box("Crate", {2, 3, 1});
  Rigidbody* body = AddBody(crate, BodyKind::Dynamic);
  Listen(crate, "crate");
  driver.Step(150);
  const Vec3 p = crate->transform().position();
  EXPECT_NEAR(p.y, 0.5f, 0.02f);
  EXPECT_NEAR(p.x, 2.0f, 0.02f);
  EXPECT_NEAR(p.z, 1.0f, 0.02f);
  EXPECT_LT(glm::length(body->velocity), 0.05f);
  EXPECT_LT(Angle(crate->transform().rotation(), Identity()), 1.0f);
  EXPECT_TRUE(body->IsSleeping());
  const auto& lines = journal.lines;
  // Exactly one Enter and no Exit: a crate that bounced off the ground or lost its contact while
  // settling would fail here.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "crate.CollisionEnter:Ground"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "crate.CollisionExit:Ground"), 0);
  EXPECT_EQ(lines.back(), "crate.CollisionStay:Ground");  // resting is touching, asleep or not
}

struct RestCase {
  const char* label;
  Vec3 euler;  // starting rotation
};

class TumblingCrate : public DynamicsTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(TumblingCrate, ATiltedBoxTipsOverAndSettlesOnAFace) {
  GameObject* crate = Box("Crate", {0, 2, 0}, {1, 1, 1});
  Rigidbody* body = AddBody(crate, BodyKind::Dynamic);
  // The rotation is set after the body was added, so the simulation has to pick up a pose written
  // through the Transform.
  crate->transform().SetRotation(Euler(GetParam().euler));
  driver.Step(300);
  // Resting on a face: its lowest point is on the ground and one of its axes points up.
  const Bounds b = crate->GetComponent<BoxCollider>()->bounds();
  EXPECT_NEAR(b.min().y, 0.0f, 0.03f);
  // Tells a face from an edge: a unit cube balanced on an edge would have its centre at about
  // 0.71.
  EXPECT_NEAR(b.center.y, 0.5f, 0.03f);
  const Quat q = crate->transform().rotation();
  // Whichever axis is nearest to vertical counts, pointing up or down, since the crate may land on
  // any face. 0.995 allows a tilt of a little under 6 degrees.
  float best = 0.0f;
  for (const Vec3& axis : {vec3::right, vec3::up, vec3::forward})
    best = std::max(best, std::abs((q * axis).y));
  EXPECT_GT(best, 0.995f);
  EXPECT_LT(glm::length(body->velocity), 0.05f);
  EXPECT_LT(glm::length(crate->transform().position() - Vec3(0, 0.5f, 0)), 1.5f);  // tumbled, not thrown
}

// The starts cover an edge contact, a corner contact and a small tilt from which the crate should
// drop back onto its face.
INSTANTIATE_TEST_SUITE_P(Physics, TumblingCrate,
                         ::testing::Values(RestCase{"OnAnEdge", {0, 0, 40}},
                                           RestCase{"OnACorner", {35, 20, 30}},
                                           RestCase{"SlightlyTilted", {0, 0, 12}}),
                         [](const ::testing::TestParamInfo<RestCase>& info) {
                           return std::string(info.param.label);
                         });

TEST_F(DynamicsTest, SpheresAndLyingCapsulesRestOnTheGround) {
  GameObject* ball = Ball("Ball", {0, 2, 0}, 0.3f);
  AddBody(ball, BodyKind::Dynamic);
  // This local name hides the fixture's log capture for the rest of the test.
  GameObject* log = Make("Log");
  log->transform().SetPosition({3, 2, 0});
  auto* capsule = log->AddComponent<CapsuleCollider>();
  capsule->radius = 0.25f;
  capsule->height = 2.0f;
  // Direction 0 lays the capsule along x. That is why the expected height is its radius, and why
  // the check below looks at the right axis.
  capsule->direction = 0;
  AddBody(log, BodyKind::Dynamic);
  driver.Step(150);
  EXPECT_NEAR(ball->transform().position().y, 0.3f, 0.02f);
  EXPECT_NEAR(log->transform().position().y, 0.25f, 0.02f);
  EXPECT_LT(std::abs((log->transform().rotation() * vec3::right).y), 0.05f);  // still lying
}

TEST_F(DynamicsTest, BoxesStackStayPutAndFallAsleep) {
  // Both boxes start in the air, Low 0.1 above the ground and High 0.2 above Low, so the stack has
  // to survive two small impacts.
  GameObject* low = Box("Low", {0, 0.6f, 0});
  // The centre of High is at x = 0.3, still over Low, whose top reaches to 0.5. The stack can
  // therefore stand.
  GameObject* high = Box("High", {0.3f, 1.8f, 0});  // overhanging by almost a third
  Rigidbody* lowBody = AddBody(low, BodyKind::Dynamic);
  Rigidbody* highBody = AddBody(high, BodyKind::Dynamic);
  driver.Step(200);
  EXPECT_NEAR(low->transform().position().y, 0.5f, 0.01f);
  EXPECT_NEAR(high->transform().position().y, 1.5f, 0.015f);
  EXPECT_NEAR(low->transform().position().x, 0.0f, 0.01f);
  EXPECT_NEAR(high->transform().position().x, 0.3f, 0.01f);
  EXPECT_LT(Angle(high->transform().rotation(), Identity()), 1.0f);
  EXPECT_TRUE(lowBody->IsSleeping());
  EXPECT_TRUE(highBody->IsSleeping());
}

TEST_F(DynamicsTest, AKinematicBodyPushesADynamicOneAside) {
  GameObject* crate = Box("Crate", {0, 0.5f, 0});
  AddBody(crate, BodyKind::Dynamic);
  GameObject* pusher = Box("Pusher", {-2, 0.5f, 0});
  Rigidbody* plough = AddBody(pusher, BodyKind::Kinematic);
  // Lets the crate settle first, so that only the pusher moves it afterwards.
  driver.Step(10);
  for (int i = 1; i <= 50; ++i) {  // 2 m/s for a second, from x = -2 to x = 0
    // The target is worked out from i instead of being added up, so rounding does not accumulate.
    // The 1 m gap closes halfway, at step 25.
    plough->MovePosition({-2.0f + 0.04f * static_cast<float>(i), 0.5f, 0});
    driver.Step();
  }
  EXPECT_NEAR(pusher->transform().position().x, 0.0f, 1e-4f);
  // The pusher's face ends at x = 0.5, which puts a crate resting against it at 1.0. The bound
  // allows 0.05 of overlap.
  EXPECT_GT(crate->transform().position().x, 0.95f);  // kept ahead of the pusher
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
}

// While no dynamic body is about, a kinematic body's moves are only noted; the first step a
// dynamic one meets it, it pushes with the speed of its last move, wherever its collider sits.
struct FirstPushCase {
  // The flags say where the collider is and when it arrives. With both false it sits on the plough
  // itself from the start.
  const char* label;
  bool colliderOnChild;
  bool colliderLater;  // the plough has no collider until the ball comes
};

class FirstPush : public PhysicsTest, public ::testing::WithParamInterface<FirstPushCase> {};

TEST_P(FirstPush, AKinematicBodyMovedWhileNoDynamicOneWasAboutPushesAtItsSpeedAtOnce) {
  const FirstPushCase& c = GetParam();
  GameObject* plough = c.colliderOnChild || c.colliderLater ? Make("Plough") : Box("Plough", {0, 0, 0});
  // The child is moved by its parent's Transform, so its collider must be recognised as belonging
  // to the plough's body.
  if (c.colliderOnChild) Box("Blade", {0, 0, 0}, vec3::one, false, &plough->transform());
  AddBody(plough, BodyKind::Kinematic);
  float x = -3.0f;
  auto advance = [&] {  // 2 m/s along x, through its Transform
    // Twenty steps of 0.04 take the plough from -3 to -2.2 before the ball exists.
    x += 0.04f;
    plough->transform().SetPosition({x, 0, 0});
    driver.Step();
  };
  for (int i = 0; i < 20; ++i) advance();
  // Half a box plus the radius is 1.0, so the gap is 0.02. The next move of 0.04 closes it and
  // reaches contact in that single step.
  GameObject* ball = Ball("Ball", {x + 1.02f, 0, 0});  // just ahead of the plough's face
  Rigidbody* body = AddBody(ball, BodyKind::Dynamic, false);
  // The plough's moves were made without any collider, and its speed must be known all the same.
  if (c.colliderLater) plough->AddComponent<BoxCollider>();
  advance();
  // 0.04 m in 0.02 s is 2 m/s, and only one step has passed since the ball appeared.
  EXPECT_NEAR(body->velocity.x, 2.0f, 0.3f);
}

INSTANTIATE_TEST_SUITE_P(Physics, FirstPush,
                         ::testing::Values(FirstPushCase{"ColliderOnTheBodysObject", false, false},
                                           FirstPushCase{"ColliderOnAChild", true, false},
                                           FirstPushCase{"ColliderAddedWithTheBall", false, true}),
                         [](const auto& info) { return std::string(info.param.label); });

// The expected velocities follow from mass 2 and a step of 0.02 s, worked out at the instantiation
// below.
struct ForceCase {
  const char* label;
  ForceMode mode;
  Vec3 amount;
  Vec3 velocityAfterOneStep;  // for a body of mass 2 without gravity
};

class Forces : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(Forces, ChangeTheVelocityByTheirMode) {
  const ForceCase& c = GetParam();
  Rigidbody* body = AddBody(Ball("Ball", {0, 0, 0}), BodyKind::Dynamic, false);
  body->mass = 2.0f;
  body->AddForce(c.amount, c.mode);
  driver.Step();
  EXPECT_NEAR(glm::length(body->velocity - c.velocityAfterOneStep), 0.0f, 1e-5f);
  // Without gravity or a new force the velocity must stay as it was; a force still being applied
  // would double it.
  driver.Step();  // forces last one step
  EXPECT_NEAR(glm::length(body->velocity - c.velocityAfterOneStep), 0.0f, 1e-5f);
}

// Force gives 100 / 2 * 0.02 = 1 and Acceleration 100 * 0.02 = 2, as it leaves out the mass.
// Impulse gives 4 / 2 = 2, and VelocityChange is taken as it stands.
INSTANTIATE_TEST_SUITE_P(
    Physics, Forces,
    ::testing::Values(ForceCase{"Force", ForceMode::Force, {100, 0, 0}, {1, 0, 0}},
                      ForceCase{"Acceleration", ForceMode::Acceleration, {100, 0, 0}, {2, 0, 0}},
                      ForceCase{"Impulse", ForceMode::Impulse, {0, 4, 0}, {0, 2, 0}},
                      ForceCase{"VelocityChange", ForceMode::VelocityChange, {0, 0, 3}, {0, 0, 3}}),
    [](const ::testing::TestParamInfo<ForceCase>& info) { return std::string(info.param.label); });

TEST_F(PhysicsTest, KinematicBodiesIgnoreForcesAndGravity) {
  GameObject* ball = Ball("Ball", {0, 1, 0});
  Rigidbody* body = AddBody(ball, BodyKind::Kinematic);
  // The mode that ignores mass: a dynamic body would rise 20 m in these ten steps, leaving gravity
  // aside.
  body->AddForce({0, 100, 0}, ForceMode::VelocityChange);
  driver.Step(10);
  EXPECT_EQ(ball->transform().position(), Vec3(0, 1, 0));
}

TEST_F(PhysicsTest, GravityComesFromTheWorldsSettingAndCanBeSwitchedOffPerBody) {
  Physics::SetGravity({0, 0, 5});
  Rigidbody* falls = AddBody(Ball("Falls", {0, 0, 0}), BodyKind::Dynamic);
  Rigidbody* floats = AddBody(Ball("Floats", {10, 0, 0}), BodyKind::Dynamic, false);
  driver.Step(10);
  // 5 m/s² over ten steps of 0.02 s gives 1 m/s.
  EXPECT_NEAR(falls->velocity.z, 1.0f, 1e-4f);
  EXPECT_EQ(floats->velocity, Vec3(0.0f));
}

// Uses worlds of its own instead of the fixture's, to show that the setting is not shared between
// them.
TEST(PhysicsGravity, IsEachWorldsOwnAndRefusesValuesThatAreNotFinite) {
  LogCapture logs;
  PhysicsWorld first, second;
  first.SetGravity({1, 2, 3});
  EXPECT_EQ(first.settings().gravity, Vec3(1, 2, 3));
  EXPECT_EQ(second.settings().gravity, Vec3(0, -9.81f, 0));
  // A bad value is handled differently by the two calls: SetGravity keeps the gravity in force,
  // while Configure falls back to the default.
  first.SetGravity({0, std::nanf(""), 0});
  EXPECT_EQ(first.settings().gravity, Vec3(1, 2, 3));
  PhysicsSettings settings;
  settings.gravity = {0, INFINITY, 0};
  second.Configure(settings);
  EXPECT_EQ(second.settings().gravity, Vec3(0, -9.81f, 0));
  EXPECT_TRUE(logs.Has("Physics.gravity: not finite; it stays as it was"));
  EXPECT_TRUE(logs.Has("PhysicsSettings.gravity is not finite; using (0, -9.81, 0)"));
}

TEST_F(PhysicsTest, DragSlowsABodyDown) {
  Rigidbody* body = AddBody(Ball("Ball", {0, 0, 0}), BodyKind::Dynamic, false);
  body->drag = 2.0f;
  body->velocity = {10, 0, 0};
  driver.Step(50);
  // Smooth decay at rate 2 for one second would leave about 1.35 of the 10 m/s. The bounds ask
  // only for strong slowing that does not reverse.
  EXPECT_LT(body->velocity.x, 2.0f);
  EXPECT_GT(body->velocity.x, 0.0f);
}

TEST_F(DynamicsTest, ASleepingBodyWakesWhenItsVelocityIsSetOrItsSupportGoes) {
  GameObject* crate = Box("Crate", {0, 0.5f, 0});
  Rigidbody* body = AddBody(crate, BodyKind::Dynamic);
  driver.Step(60);
  ASSERT_TRUE(body->IsSleeping());
  // Velocity is written directly as a member, so the sleeping body must notice the new value when
  // the world steps.
  body->velocity = {0, 5, 0};
  driver.Step();
  EXPECT_FALSE(body->IsSleeping());
  // One step at nearly 5 m/s lifts the crate by almost 0.1, to about 0.6.
  EXPECT_GT(crate->transform().position().y, 0.55f);
  // The hop lasts about a second; the rest of the 2.4 s is for landing and falling asleep again.
  driver.Step(120);
  ASSERT_TRUE(body->IsSleeping());
  ground->GetComponent<BoxCollider>()->SetEnabled(false);
  driver.Step(25);
  // Half a second of falling covers about 1.3 m, from 0.5 to well below the old surface. A body
  // that stayed asleep would still be at 0.5.
  EXPECT_LT(crate->transform().position().y, 0.0f);
}

TEST_F(PhysicsTest, ADynamicChildOfADynamicParentFallsOnlyOnce) {
  GameObject* parent = Ball("Parent", {0, 50, 0});
  AddBody(parent, BodyKind::Dynamic);
  GameObject* child = Ball("Child", {2, 50, 0}, 0.5f, false, &parent->transform());
  AddBody(child, BodyKind::Dynamic);
  // The parent's motion also carries the child's Transform. If that were added to the child's own
  // fall, it would drop twice as far as its parent.
  driver.Step(25);
  EXPECT_NEAR(child->transform().position().y, parent->transform().position().y, 1e-3f);
  EXPECT_NEAR(child->transform().position().x, 2.0f, 1e-3f);
}

TEST_F(PhysicsTest, AMassThatIsNotPositiveIsLoggedAndTakenAsOne) {
  Rigidbody* body = AddBody(Ball("Ball", {0, 0, 0}), BodyKind::Dynamic, false);
  body->mass = 0.0f;
  body->AddForce({3, 0, 0}, ForceMode::Impulse);
  driver.Step();
  // With the mass taken as 1, an impulse of 3 gives 3 m/s.
  EXPECT_NEAR(body->velocity.x, 3.0f, 1e-5f);
  EXPECT_TRUE(log.Has("Rigidbody on 'Ball': mass 0 is not above 0; using 1"));
}

// The inertia is a single number for all axes: mass * 2/9 * the sum of the squared half extents,
// which is the mean of a solid box's three principal moments. The half extents are those of the
// bounds around all colliders.
struct InertiaCase {
  const char* label;
  float mass;
  std::vector<std::pair<Vec3, Vec3>> boxes;  // (position on the body, size); none: no collider
  float inverseInertia;                      // that of a solid box the size of their bounds
};

class Inertia : public PhysicsTest, public ::testing::WithParamInterface<InertiaCase> {};

TEST_P(Inertia, IsWhatATorqueTurnsTheBodyByBeforeAndAfterItsFirstStep) {
  const InertiaCase& c = GetParam();
  GameObject* object = Make("Body");
  object->transform().SetPosition({0, 10, 0});
  // Each part is a child placed in world space relative to the body, so the inertia has to be
  // gathered from several colliders below it.
  for (const auto& [at, size] : c.boxes)
    Box("Part", object->transform().position() + at, size, false, &object->transform());
  Rigidbody* body = AddBody(object, BodyKind::Dynamic, false);
  body->mass = c.mass;
  // Leaves the torque as the only influence on the turning speed, so the result can be compared
  // closely.
  body->angularDrag = 0.0f;
  // Asked before any step has run, so the value has to be worked out on demand.
  EXPECT_NEAR(body->inverseInertia(), c.inverseInertia, 1e-4f);
  body->AddTorque({0, 0, 1}, ForceMode::Impulse);
  driver.Step();
  // A unit angular impulse changes the angular velocity by exactly the inverse inertia.
  EXPECT_NEAR(body->angularVelocity.z, c.inverseInertia, 1e-4f);
  EXPECT_NEAR(body->inverseInertia(), c.inverseInertia, 1e-4f);
}

// A 1 x 2 x 3 box has squared half extents 0.25 + 1 + 2.25 = 3.5. Two unit boxes 2 apart have
// bounds 3 x 1 x 1, which give 2.25 + 0.25 + 0.25 = 2.75. Without a collider a unit cube is
// assumed: 0.75, so an inverse of 6 at mass 1.
INSTANTIATE_TEST_SUITE_P(
    Physics, Inertia,
    ::testing::Values(
        InertiaCase{"OneBox", 2.0f, {{vec3::zero, {1, 2, 3}}}, 1.0f / (2.0f * 2.0f / 9.0f * 3.5f)},
        InertiaCase{"TwoBoxesApart",
                    1.0f,
                    {{vec3::zero, vec3::one}, {{2, 0, 0}, vec3::one}},
                    1.0f / (2.0f / 9.0f * 2.75f)},
        InertiaCase{"NoCollider", 1.0f, {}, 1.0f / (2.0f / 9.0f * 0.75f)}),
    [](const ::testing::TestParamInfo<InertiaCase>& info) { return std::string(info.param.label); });

}  // namespace

namespace {

TEST_F(PhysicsTest, AFastFallDoesNotTunnelThroughAThinFloor) {
  Box("Floor", {0, -0.05f, 0}, {10, 0.1f, 10});  // thinner than one step of the fall
  GameObject* ball = Ball("Ball", {0, 0.5f, 0}, 0.25f);
  Rigidbody* body = AddBody(ball, BodyKind::Dynamic);
  // One step would carry the centre from 0.5 to about -0.3, below the floor's underside at -0.1.
  // Looking only at the end position would find the ball on the wrong side.
  body->velocity = {0, -40, 0};  // 0.8 m a step
  driver.Step(60);
  EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.02f);
}

TEST_F(PhysicsTest, BadSettingsAreLoggedAndReplacedByDefaults) {
  PhysicsSettings s;
  s.solverIterations = 0;
  s.friction = -1.0f;
  // A valid value among the bad ones: settings are replaced one by one, so this one must be kept.
  s.sleepTime = 2.0f;
  world().Configure(s);
  EXPECT_EQ(world().settings().solverIterations, PhysicsSettings{}.solverIterations);
  EXPECT_EQ(world().settings().friction, PhysicsSettings{}.friction);
  EXPECT_EQ(world().settings().sleepTime, 2.0f);
  EXPECT_TRUE(log.HasFragment("PhysicsSettings.solverIterations"));
  EXPECT_TRUE(log.HasFragment("PhysicsSettings.friction"));
}

}  // namespace
