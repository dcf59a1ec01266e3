/*
 * Builds small figures, turns them into ragdolls with BuildRagdoll and checks the parts, joints,
 * masses and motion that follow. Two fixture helpers supply the shapes: a flat block figure whose
 * meshes give the collider sizes, and a nested skeleton without meshes, whose colliders have to be
 * made. A test builds the doll, then usually reads its start state before the driver runs any
 * frame, because later checks compare against it. Joint error, the gap that opens at a joint, is
 * the shared measure of whether a figure holds together. Gravity acts in each test that steps, and
 * only those that call Ground give the figure something to land on.
 */
#include "engine/fx/ragdoll.hpp"

#include <gtest/gtest.h>

#include "engine/physics/physics.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "tests/support/engine_fixture.hpp"

using namespace engine;

namespace {

// One block of the figure. The scale is also its size in metres, since the mesh is a unit cube:
// the hips measure 0.5 by 0.3 by 0.3.
struct PartSpec {
  const char* name;
  Vec3 position;  // local to the figure
  Vec3 scale;
};

// A low-poly figure: unit cubes scaled, side by side under the figure, about 2.1 high.
const PartSpec kBlockFigure[] = {
    {"Hips", {0.0f, 1.0f, 0.0f}, {0.5f, 0.3f, 0.3f}},
    {"Spine", {0.0f, 1.45f, 0.0f}, {0.5f, 0.5f, 0.3f}},
    {"Head", {0.0f, 1.95f, 0.0f}, {0.35f, 0.35f, 0.35f}},
    {"LeftUpperArm", {-0.4f, 1.45f, 0.0f}, {0.2f, 0.45f, 0.2f}},
    {"LeftLowerArm", {-0.4f, 0.95f, 0.0f}, {0.18f, 0.45f, 0.18f}},
    {"RightUpperArm", {0.4f, 1.45f, 0.0f}, {0.2f, 0.45f, 0.2f}},
    {"RightLowerArm", {0.4f, 0.95f, 0.0f}, {0.18f, 0.45f, 0.18f}},
    {"LeftUpperLeg", {-0.15f, 0.6f, 0.0f}, {0.2f, 0.45f, 0.2f}},
    {"LeftLowerLeg", {-0.15f, 0.1f, 0.0f}, {0.18f, 0.45f, 0.18f}},
    {"RightUpperLeg", {0.15f, 0.6f, 0.0f}, {0.2f, 0.45f, 0.2f}},
    {"RightLowerLeg", {0.15f, 0.1f, 0.0f}, {0.18f, 0.45f, 0.18f}},
};

class RagdollTest : public holdline::testing::EngineTest {
 protected:
  // All parts become direct children of the figure, so the nesting does not tell which part hangs
  // from which. The lower legs reach 0.1 - 0.225 = -0.125, so the figure's lowest point lies 0.125
  // below the given position.
  GameObject* BlockFigure(const Vec3& at) {
    GameObject* figure = Make("Rider");
    figure->transform().SetPosition(at);
    for (const PartSpec& p : kBlockFigure) {
      GameObject* part = Make(p.name, &figure->transform());
      part->transform().SetLocalPosition(p.position);
      part->transform().SetLocalScale(p.scale);
      part->AddComponent<MeshRenderer>(MeshRendererDesc{.mesh = "cube"});
    }
    return figure;
  }

  // A skeleton: nested bones with no meshes, each bone's pivot at its joint.
  GameObject* Skeleton(const Vec3& at) {
    GameObject* figure = Make("Figure");
    figure->transform().SetPosition(at);
    // The position is relative to the parent bone, so heights add up down the chain: the head ends
    // at 1.0 + 0.15 + 0.55 = 1.7 above the figure.
    auto bone = [&](const char* name, GameObject* parent, const Vec3& local) {
      GameObject* b = Make(name, &parent->transform());
      b->transform().SetLocalPosition(local);
      return b;
    };
    // Eleven bones like the block figure, but under other names: LeftUpLeg here is looked up later
    // as HumanBone::LeftUpperLeg.
    GameObject* hips = bone("mixamorig:Hips", figure, {0.0f, 1.0f, 0.0f});
    GameObject* spine = bone("mixamorig:Spine", hips, {0.0f, 0.15f, 0.0f});
    bone("mixamorig:Head", spine, {0.0f, 0.55f, 0.0f});
    GameObject* arm = bone("mixamorig:LeftArm", spine, {-0.25f, 0.45f, 0.0f});
    bone("mixamorig:LeftForeArm", arm, {-0.3f, 0.0f, 0.0f});
    GameObject* rightArm = bone("mixamorig:RightArm", spine, {0.25f, 0.45f, 0.0f});
    bone("mixamorig:RightForeArm", rightArm, {0.3f, 0.0f, 0.0f});
    GameObject* thigh = bone("mixamorig:LeftUpLeg", hips, {-0.12f, -0.05f, 0.0f});
    bone("mixamorig:LeftLeg", thigh, {0.0f, -0.45f, 0.0f});
    GameObject* rightThigh = bone("mixamorig:RightUpLeg", hips, {0.12f, -0.05f, 0.0f});
    bone("mixamorig:RightLeg", rightThigh, {0.0f, -0.45f, 0.0f});
    return figure;
  }

  // The box is 1 thick and centred at -0.5, so its top is at y = 0. The resting tests rely on this
  // when they read a negative lowest point as depth in the ground.
  void Ground() {
    GameObject* ground = Make("Ground");
    ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<BoxCollider>()->size = {40.0f, 1.0f, 40.0f};
  }

  // The largest gap over all joints, at this moment only. A caller that wants the worst of a whole
  // motion has to ask after each step. A doll without joints gives 0.
  static float WorstJointError(const Ragdoll& doll) {
    float worst = 0.0f;
    for (const RagdollJoint& j : doll.joints()) worst = std::max(worst, doll.JointError(j));
    return worst;
  }

  // Every collider of a part against every collider of another part.
  static bool PartsIgnoreEachOther(const Ragdoll& doll) {
    // One list per part, in the order of parts(), so that colliders of the same part are not
    // compared with each other.
    std::vector<std::vector<Collider*>> colliders;
    for (const RagdollPart& p : doll.parts()) {
      colliders.emplace_back();
      // Children are searched too, so a collider on a hand below the forearm counts as part of the
      // forearm.
      p.object->GetComponentsInChildren<Collider>(colliders.back(), true);
    }
    // Starting b at a + 1 takes each pair once: 11 parts give 55 pairs.
    for (std::size_t a = 0; a < colliders.size(); ++a)
      for (std::size_t b = a + 1; b < colliders.size(); ++b)
        for (Collider* ca : colliders[a])
          for (Collider* cb : colliders[b])
            if (!Physics::GetIgnoreCollision(*ca, *cb)) return false;
    return true;
  }
};

// Eleven parts joined as a tree need ten joints, as the root part hangs from nothing. The box
// keeps size one because the part's scale already gives it its real measures. The spine is 0.5 *
// 0.5 * 0.3 = 0.075 in volume against about 0.015 for a forearm, hence the heavier body.
TEST_F(RagdollTest, EveryBoneOfAFigureGetsABodyAndAFittingColliderTaggedRagDoll) {
  GameObject* figure = BlockFigure({0.0f, 3.0f, 0.0f});
  Ragdoll* doll = BuildRagdoll(*figure, {.totalMass = 22.0f});
  ASSERT_NE(doll, nullptr);
  ASSERT_EQ(doll->partCount(), 11);
  EXPECT_EQ(doll->joints().size(), 10u);
  for (const RagdollPart& part : doll->parts()) {
    ASSERT_TRUE(part.body && part.collider) << part.object->name();
    EXPECT_FALSE(part.body->isKinematic);
    EXPECT_TRUE(part.object->CompareTag("RagDoll")) << part.object->name();
    EXPECT_EQ(part.object->transform().parent(), &figure->transform());
    auto* box = dynamic_cast<BoxCollider*>(part.collider.Get());
    ASSERT_NE(box, nullptr) << part.object->name();  // a unit mesh gets a unit box
    EXPECT_EQ(box->size, vec3::one);
  }
  EXPECT_NEAR(doll->totalMass(), 22.0f, 1e-3f);
  EXPECT_GT(doll->Body(HumanBone::Spine)->mass, doll->Body(HumanBone::LeftLowerArm)->mass);
  EXPECT_TRUE(PartsIgnoreEachOther(*doll));
}

// One way to let a figure fall. The velocities are handed to BuildRagdoll, so they apply from the
// first step.
struct RestCase {
  const char* label;
  bool skeleton;  // else the block figure
  Vec3 velocity, angularVelocity;
};

// Adding the parameter interface to the fixture keeps BlockFigure, Skeleton and the other helpers
// at hand while GetParam supplies the case.
class RagdollRest : public RagdollTest, public ::testing::WithParamInterface<RestCase> {};

// Its joints hold it together while it falls and tumbles, its parts come to rest on the ground
// without sinking into it and then the whole figure falls asleep.
TEST_P(RagdollRest, TheFigureComesToRestOnTheGroundInOnePieceAndFallsAsleep) {
  const RestCase& c = GetParam();
  driver.SetFrameTime(0.02f);  // one physics step a frame
  Ground();
  GameObject* figure = c.skeleton ? Skeleton({0.0f, 2.0f, 0.0f}) : BlockFigure({0.0f, 2.0f, 0.0f});
  Ragdoll* doll = BuildRagdoll(*figure, {.velocity = c.velocity, .angularVelocity = c.angularVelocity});
  // Read before the first step, since the drop is measured against it.
  const float startHeight = doll->centerOfMass().y;
  float worstJoint = 0.0f, worstSink = 0.0f;
  int steps = 0;
  // The loop ends on sleep or after 400 steps, and the assertion below tells the two apart.
  for (; steps < 400 && !doll->IsSleeping(); ++steps) {  // eight seconds
    driver.Step();
    worstJoint = std::max(worstJoint, WorstJointError(*doll));
    // 100 steps of 0.02 are two seconds, so a brief dip at the first impact is not counted. If the
    // figure sleeps sooner, worstSink stays 0 and the check of each part's final bounds still
    // catches a sunken one.
    if (steps >= 100)  // landed and settling
      for (const RagdollPart& part : doll->parts())
        worstSink = std::max(worstSink, -part.collider->bounds().min().y);
  }
  ASSERT_TRUE(doll->IsSleeping()) << "still moving after eight seconds";
  EXPECT_LT(doll->centerOfMass().y, startHeight - 0.5f);
  EXPECT_LT(worstJoint, 0.01f);
  EXPECT_LT(worstSink, 0.01f) << "a part sank into the ground";
  for (const RagdollPart& part : doll->parts()) {
    // A part passes only if its lowest point is near or above the ground yet below one metre. A
    // figure left standing would fail: its head would begin about 1.9 up.
    const Bounds b = part.collider->bounds();
    EXPECT_GT(b.min().y, -0.01f) << part.object->name();
    EXPECT_LT(b.min().y, 1.0f) << part.object->name() << " did not come down";
  }
  // Stricter than the 0.01 allowed in motion, because a resting figure has no impact pulling at
  // its joints.
  EXPECT_LT(WorstJointError(*doll), 0.002f);
  // Asleep, it stays where it is.
  const Vec3 rest = doll->centerOfMass();
  // Another second of steps. The comparison after it is exact, so even a slight creep fails.
  driver.Step(50);
  EXPECT_TRUE(doll->IsSleeping());
  EXPECT_EQ(doll->centerOfMass(), rest);
}

// Both figures are dropped and thrown. The label becomes the end of the test's name, so it must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Fx, RagdollRest,
    ::testing::Values(RestCase{"BlockFigureDropped", false, vec3::zero, vec3::zero},
                      RestCase{"BlockFigureThrown", false, {3.0f, 4.0f, 0.0f}, {0.0f, 0.0f, 5.0f}},
                      RestCase{"SkeletonDropped", true, vec3::zero, vec3::zero},
                      RestCase{"SkeletonThrown", true, {3.0f, 4.0f, 1.0f}, {2.0f, 0.0f, 5.0f}}),
    [](const ::testing::TestParamInfo<RestCase>& info) { return std::string(info.param.label); });

// Sleep is expected to end for the whole figure together: a part still asleep would hang still
// while its neighbours move.
TEST_F(RagdollTest, AFigureAsleepOnTheGroundWakesWholeWhenSomethingLandsOnIt) {
  driver.SetFrameTime(0.02f);
  Ground();
  Ragdoll* doll = BuildRagdoll(*BlockFigure({0.0f, 0.5f, 0.0f}));
  for (int i = 0; i < 500 && !doll->IsSleeping(); ++i) driver.Step();
  ASSERT_TRUE(doll->IsSleeping());
  // Taken after the figure has come to rest, as the fall has moved the head away from where it was
  // built.
  const Vec3 head = doll->Body(HumanBone::Head)->worldCenterOfMass();
  GameObject* rock = Make("Rock");
  // The rock starts clear of the head. Falling the full 1.5 would take about 0.55 seconds or 28
  // steps, so the 40 below are enough.
  rock->transform().SetPosition(head + Vec3(0.0f, 1.5f, 0.0f));
  rock->AddComponent<SphereCollider>()->radius = 0.3f;
  rock->AddComponent<Rigidbody>()->mass = 30.0f;
  // Stops at the step in which the head wakes, so the other parts must be awake by that same step.
  for (int i = 0; i < 40 && doll->Body(HumanBone::Head)->IsSleeping(); ++i) driver.Step();
  for (const RagdollPart& part : doll->parts()) EXPECT_FALSE(part.body->IsSleeping()) << part.object->name();
}

TEST_F(RagdollTest, EachPartHangsFromItsParentByABallJointWithTheSettingsDamping) {
  Ragdoll* doll = BuildRagdoll(*BlockFigure(vec3::zero), {.jointDamping = 2.0f});
  ASSERT_EQ(doll->joints().size(), 10u);
  for (const RagdollJoint& j : doll->joints()) {
    ASSERT_TRUE(j.joint);
    // A joint names its two ends by index into parts(), not by pointer.
    const RagdollPart& child = doll->parts()[static_cast<std::size_t>(j.child)];
    const RagdollPart& parent = doll->parts()[static_cast<std::size_t>(j.parent)];
    // The joint component sits on the child and points to the parent's body through connectedBody.
    EXPECT_EQ(&j.joint->gameObject(), child.object.Get());
    EXPECT_EQ(j.joint->connectedBody.Get(), parent.body.Get());
    EXPECT_FLOAT_EQ(j.joint->damping, 2.0f);
    EXPECT_LT(j.joint->Error(), 1e-4f);
  }
  // Depends on the order of the joints: the one between head and spine is expected second. The
  // bone is kept as an int because -1 stands for a part that is no known bone.
  const RagdollJoint& neck = doll->joints()[1];
  EXPECT_EQ(doll->parts()[static_cast<std::size_t>(neck.child)].bone, static_cast<int>(HumanBone::Head));
  EXPECT_EQ(doll->parts()[static_cast<std::size_t>(neck.parent)].bone, static_cast<int>(HumanBone::Spine));
}

TEST_F(RagdollTest, ASkeletonIsLaidOutFlatWithMadeCollidersThatIgnoreEachOther) {
  GameObject* figure = Skeleton({0.0f, 0.0f, 0.0f});
  // Looked up before the build, because the path runs through nested bones and the build moves
  // them all directly under the figure.
  const Vec3 headBefore =
      figure->transform().Find("mixamorig:Hips/mixamorig:Spine/mixamorig:Head")->position();
  Ragdoll* doll = BuildRagdoll(*figure);
  ASSERT_EQ(doll->partCount(), 11);
  EXPECT_EQ(figure->transform().childCount(), 11);
  Rigidbody* head = doll->Body(HumanBone::Head);
  ASSERT_NE(head, nullptr);
  // World positions are compared, since the head's local position changes with its new parent.
  EXPECT_NEAR(Distance(head->transform().position(), headBefore), 0.0f, 1e-5f);  // the pose is kept
  EXPECT_NE(dynamic_cast<SphereCollider*>(head->GetComponent<Collider>()), nullptr);
  EXPECT_NE(dynamic_cast<CapsuleCollider*>(doll->Body(HumanBone::LeftUpperLeg)->GetComponent<Collider>()),
            nullptr);
  // The pelvis is a ball as wide as the hips, not a sliver up to the spine far lighter than the legs.
  auto* pelvis = dynamic_cast<SphereCollider*>(doll->Body(HumanBone::Hips)->GetComponent<Collider>());
  ASSERT_NE(pelvis, nullptr);
  // The thigh pivots lie 0.12 to either side of the hips, so the radius is half of their 0.24
  // spacing. The straight distance from hips to thigh is 0.13 and would fail.
  EXPECT_NEAR(pelvis->worldShape().radius, 0.12f, 1e-4f);
  EXPECT_GT(doll->Body(HumanBone::Hips)->mass, 0.5f * doll->Body(HumanBone::LeftUpperLeg)->mass);
  EXPECT_TRUE(PartsIgnoreEachOther(*doll));
  EXPECT_LT(WorstJointError(*doll), 1e-4f);  // every joint starts closed
}

TEST_F(RagdollTest, TheLaunchVelocityCarriesTheWholeFigure) {
  GameObject* figure = BlockFigure({0.0f, 10.0f, 0.0f});
  Ragdoll* doll = BuildRagdoll(*figure, {.velocity = {4.0f, 3.0f, 0.0f}});
  const Vec3 start = doll->centerOfMass();
  driver.StepSeconds(0.5f);
  const Vec3 moved = doll->centerOfMass() - start;
  // Time is counted in physics steps really run, not taken as 0.5, so the frame length does not
  // matter. Nothing may step before the launch, or the count would be too high. For 25 steps t is
  // 0.5, and the figure should move 2.0 across and 1.5 - 1.23 = 0.27 up.
  const float t = static_cast<float>(engine.time().fixedStepCount) * 0.02f;
  EXPECT_NEAR(moved.x, 4.0f * t, 0.1f);
  EXPECT_NEAR(moved.y, 3.0f * t - 0.5f * 9.81f * t * t, 0.1f);
  EXPECT_LT(WorstJointError(*doll), 0.002f);
}

// At 6 radians a second, 0.3 seconds turn the figure 1.8 radians, about 103 degrees, well past the
// 45 asked for. Only x is compared for the centre, because gravity changes y.
TEST_F(RagdollTest, ASpinTumblesTheFigureAboutItsCentreWithoutTearingIt) {
  GameObject* figure = BlockFigure({0.0f, 10.0f, 0.0f});
  Ragdoll* doll = BuildRagdoll(*figure, {.angularVelocity = {0.0f, 0.0f, 6.0f}});
  const Vec3 start = doll->centerOfMass();
  const Quat headStart = doll->Body(HumanBone::Head)->transform().rotation();
  driver.StepSeconds(0.3f);
  EXPECT_GT(Angle(doll->Body(HumanBone::Head)->transform().rotation(), headStart), 45.0f);
  EXPECT_NEAR(doll->centerOfMass().x, start.x, 0.05f);
  EXPECT_LT(WorstJointError(*doll), 0.01f);
}

// Sharing by mass gives each part the same speed, 20 / 10 = 2, whether heavy or light. Equal
// shares would throw the light forearms ahead and strain the joints.
TEST_F(RagdollTest, AnImpulseIsSharedByMass) {
  GameObject* figure = BlockFigure({0.0f, 10.0f, 0.0f});
  Ragdoll* doll = BuildRagdoll(*figure, {.totalMass = 10.0f});
  doll->AddImpulse({20.0f, 0.0f, 0.0f});
  driver.StepSeconds(0.03f);  // one physics step at least
  for (const RagdollPart& part : doll->parts()) EXPECT_NEAR(part.body->velocity.x, 2.0f, 0.05f);
}

// The pieces stand 1.2 apart in a row, so the ends are 2.4 from each other and each should join
// the middle one. Equal names show that parts are not told apart by name.
TEST_F(RagdollTest, AFigureWithoutBonesIsMadeOfItsChildrenJoinedToTheirNearestNeighbour) {
  GameObject* figure = Make("Crate");
  const Vec3 places[] = {{0.0f, 0.0f, 0.0f}, {1.2f, 0.0f, 0.0f}, {2.4f, 0.0f, 0.0f}};
  for (const Vec3& p : places) {
    GameObject* piece = Make("Piece", &figure->transform());
    piece->transform().SetLocalPosition(p);
    piece->AddComponent<MeshRenderer>(MeshRendererDesc{.mesh = "cube"});
  }
  Ragdoll* doll = BuildRagdoll(*figure);
  ASSERT_EQ(doll->partCount(), 3);
  ASSERT_EQ(doll->joints().size(), 2u);
  for (const RagdollJoint& j : doll->joints()) EXPECT_EQ(std::abs(j.parent - j.child), 1);  // neighbours
  for (const RagdollPart& p : doll->parts()) EXPECT_EQ(p.bone, -1);
}

// The figure itself becomes the only part and gets a sphere, though it has no mesh. Half a second
// of free fall covers about 1.2, more than the 0.5 required.
TEST_F(RagdollTest, AFigureWithoutChildrenBecomesOneBody) {
  GameObject* figure = Make("Ball");
  Ragdoll* doll = BuildRagdoll(*figure);
  ASSERT_EQ(doll->partCount(), 1);
  EXPECT_EQ(doll->parts()[0].object.Get(), figure);
  EXPECT_NE(figure->GetComponent<SphereCollider>(), nullptr);
  EXPECT_TRUE(figure->CompareTag("RagDoll"));
  const float y = figure->transform().position().y;
  driver.StepSeconds(0.5f);
  EXPECT_LT(figure->transform().position().y, y - 0.5f);
}

// The second call hands back the same component and only logs. Eleven bodies rather than more show
// that it added nothing.
TEST_F(RagdollTest, BuildingTwiceLeavesTheFirstRagdoll) {
  GameObject* figure = BlockFigure(vec3::zero);
  Ragdoll* first = BuildRagdoll(*figure);
  Ragdoll* second = BuildRagdoll(*figure);
  EXPECT_EQ(first, second);
  EXPECT_TRUE(log.Has("Ragdoll: 'Rider' is a ragdoll already; left as it is"));
  std::vector<Rigidbody*> bodies;
  figure->GetComponentsInChildren<Rigidbody>(bodies);
  EXPECT_EQ(bodies.size(), 11u);
}

// Parts that already have a collider or body keep them, but a kinematic body is made dynamic, or
// it would not fall. The root's own components are disabled rather than removed, so pointers to
// them stay valid.
TEST_F(RagdollTest, AuthoredCollidersAndBodiesAreKeptAndTheFiguresOwnAreSwitchedOff) {
  GameObject* figure = BlockFigure(vec3::zero);
  auto* rootBody = figure->AddComponent<Rigidbody>();
  rootBody->isKinematic = true;
  auto* rootCollider = figure->AddComponent<CapsuleCollider>();
  rootCollider->isTrigger = true;
  GameObject* head = &figure->transform().Find("Head")->gameObject();
  auto* authored = head->AddComponent<SphereCollider>();
  authored->radius = 0.4f;
  auto* headBody = head->AddComponent<Rigidbody>();
  headBody->isKinematic = true;
  GameObject* hand = Make("LeftHand", &figure->transform().Find("LeftLowerArm")->gameObject().transform());
  hand->AddComponent<SphereCollider>()->radius = 0.01f;

  Ragdoll* doll = BuildRagdoll(*figure);
  EXPECT_EQ(doll->Body(HumanBone::Head), headBody);
  EXPECT_FALSE(headBody->isKinematic);
  EXPECT_EQ(head->GetComponent<Collider>(), authored);
  EXPECT_FLOAT_EQ(authored->radius, 0.4f);
  EXPECT_FALSE(rootBody->enabled());
  EXPECT_FALSE(rootCollider->enabled());
  EXPECT_TRUE(hand->CompareTag("RagDoll"));  // it moves with its forearm's body
  EXPECT_EQ(hand->GetComponent<Collider>()->attachedRigidbody(), doll->Body(HumanBone::LeftLowerArm));
  EXPECT_TRUE(PartsIgnoreEachOther(*doll));  // the hand too
}

// Ignoring is set up pair by pair within one doll, so no pair across two dolls may be affected.
TEST_F(RagdollTest, PartsOfTwoFiguresStillCollide) {
  Ragdoll* first = BuildRagdoll(*BlockFigure({0.0f, 0.0f, 0.0f}));
  Ragdoll* second = BuildRagdoll(*BlockFigure({0.0f, 3.0f, 0.0f}));
  for (const RagdollPart& a : first->parts())
    for (const RagdollPart& b : second->parts())
      EXPECT_FALSE(Physics::GetIgnoreCollision(*a.collider, *b.collider));
}

TEST_F(RagdollTest, ALostPartLeavesTheRestWorking) {
  GameObject* figure = BlockFigure({0.0f, 5.0f, 0.0f});
  Ragdoll* doll = BuildRagdoll(*figure);
  // The spine is the part the head hangs from, so its loss takes a joint end away from the head.
  // Looking the spine up afterwards must give null, not a stale pointer.
  Destroy(&doll->Body(HumanBone::Spine)->gameObject());
  driver.Step();
  const float y = doll->Body(HumanBone::Head)->transform().position().y;
  driver.StepSeconds(0.3f);
  EXPECT_LT(doll->Body(HumanBone::Head)->transform().position().y, y);
  EXPECT_EQ(doll->Body(HumanBone::Spine), nullptr);
}

// Both bad values come in one call, and each gets its own log line with its replacement. The build
// still goes through, with the default mass of 20.
TEST_F(RagdollTest, BadSettingsAreLoggedAndReplaced) {
  GameObject* figure = BlockFigure(vec3::zero);
  Ragdoll* doll = BuildRagdoll(*figure, {.totalMass = -1.0f, .limbThickness = 2.0f});
  EXPECT_TRUE(log.Has("Ragdoll: totalMass -1.000000 is out of range; using 20.000000"));
  EXPECT_TRUE(log.Has("Ragdoll: limbThickness 2.000000 is out of range; using 0.250000"));
  EXPECT_NEAR(doll->totalMass(), 20.0f, 1e-3f);
}

}  // namespace
