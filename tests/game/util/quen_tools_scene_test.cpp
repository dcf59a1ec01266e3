// The toolkit's operations on objects, the hierarchy, transforms and components.
#include "game/util/quen_tools_scene.hpp"

#include <gtest/gtest.h>

#include "tests/support/engine_fixture.hpp"

namespace {

namespace QT = TarnwickUtils::QuenTools;
using engine::Vec3;
using TarnwickUtils::Axis;

// Exercises the scene helpers on a four-object tree that is rebuilt for each test, with a and b
// under root and a1 under a. The two levels separate helpers that touch direct children from those
// that go all the way down, and the two branches show what must stay untouched. Pose tests move or
// turn the root first where local and world values need to differ. Positions and scales are
// compared by axis, rotations by the angle between them.
void ExpectNear(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class QuenToolsSceneTest : public holdline::testing::EngineTest {
 protected:
  // root -> a -> a1, root -> b
  void SetUp() override {
    root = Make("root");
    a = Make("a", &root->transform());
    a1 = Make("a1", &a->transform());
    b = Make("b", &root->transform());
  }
  engine::GameObject *root = nullptr, *a = nullptr, *a1 = nullptr, *b = nullptr;
};

TEST_F(QuenToolsSceneTest, SetActiveChildrenTouchesDirectChildrenOnly) {
  // Switched off beforehand, so a helper that recursed would turn it back on below and be caught.
  a1->SetActive(false);
  QT::SetActiveChildren(*root, false);
  EXPECT_TRUE(root->activeSelf());
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  QT::SetActiveChildren(*root, true);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_FALSE(a1->activeSelf()) << "grandchildren keep their flag";
}

TEST_F(QuenToolsSceneTest, ActiveSwitches) {
  // The first argument is switched off and the second on.
  QT::SetActiveOther(*a, *b);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());
  QT::SetActiveTrue(*a);
  QT::SetActiveFalse(*b);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  QT::SetActive(b->transform(), true);
  EXPECT_TRUE(b->activeSelf());
}

TEST_F(QuenToolsSceneTest, SetLayerRecursivelyReachesEveryDescendant) {
  // The object itself takes the layer along with its descendants; its parent and sibling keep 0.
  QT::SetLayerRecursively(*a, 5);
  EXPECT_EQ(a->layer(), 5);
  EXPECT_EQ(a1->layer(), 5);
  EXPECT_EQ(root->layer(), 0);
  EXPECT_EQ(b->layer(), 0);
}

TEST_F(QuenToolsSceneTest, DestroyAllChildrenKeepsTheParent) {
  // The fixture's plain pointers cannot tell that an object has gone, so these references are
  // tested instead. After the step a, a1 and b must not be used through the fixture.
  const engine::Ref<engine::GameObject> keep(root), gone(a), goneToo(a1);
  QT::DestroyAllChildren(root->transform());
  // The check waits for a frame, since destruction is expected to be complete only after the step.
  driver.Step();
  EXPECT_TRUE(keep);
  EXPECT_FALSE(gone);
  EXPECT_FALSE(goneToo);
  EXPECT_EQ(root->transform().childCount(), 0);
}

TEST_F(QuenToolsSceneTest, FindTagInParentWalksUpFromItself) {
  a->SetTag("Player");
  engine::Transform* found = nullptr;
  EXPECT_TRUE(QT::FindTagInParent(a1->transform(), "Player", found));
  EXPECT_EQ(found, &a->transform());
  EXPECT_TRUE(QT::FindTagInParent(a->transform(), "Player", found));
  EXPECT_EQ(found, &a->transform()) << "the transform itself when it carries the tag";
  EXPECT_FALSE(QT::FindTagInParent(b->transform(), "Player", found));
  // The pointer still held a from the search before, so null here proves that a failed search
  // clears it.
  EXPECT_EQ(found, nullptr);
  EXPECT_TRUE(QT::FindTagInParent(a1->transform(), "Player"));
  EXPECT_FALSE(QT::FindTagInParent(root->transform(), "Player"));
}

TEST_F(QuenToolsSceneTest, FindChildByRecursionPrefersADirectChild) {
  auto* deepTwin = Make("b", &a1->transform());  // earlier in depth-first order than root's b
  // A plain depth-first walk would reach the twin under a1 first. Direct children are looked at
  // before any descent, so root's own b wins.
  EXPECT_EQ(QT::FindChildByRecursion(&root->transform(), "b"), &b->transform());
  // Here a has no direct child of that name, so the search goes down through a1.
  EXPECT_EQ(QT::FindChildByRecursion(&a->transform(), "b"), &deepTwin->transform());
  EXPECT_EQ(QT::FindChildByRecursion(&root->transform(), "a1"), &a1->transform());
  EXPECT_EQ(QT::FindChildByRecursion(&root->transform(), "none"), nullptr);
  // A null start is accepted and finds nothing.
  EXPECT_EQ(QT::FindChildByRecursion(nullptr, "a"), nullptr);
  EXPECT_FALSE(QT::NotNull(nullptr));
  EXPECT_TRUE(QT::NotNull(&a->transform()));
}

TEST_F(QuenToolsSceneTest, PositionsWithOneAxisReplacedOrKept) {
  struct Case {
    Axis axis;
    // With y as the axis, the single number turns (1, 2, 3) into (1, 9, 3), while the vector (10,
    // 20, 30) gives (10, 2, 30) because y is the one coordinate kept. The value 7 names no axis
    // and acts like z.
    Vec3 replaced, kept;
  };
  for (const Case& c :
       {Case{Axis::x, {9, 2, 3}, {1, 20, 30}}, Case{Axis::y, {1, 9, 3}, {10, 2, 30}},
        Case{Axis::z, {1, 2, 9}, {10, 20, 3}}, Case{static_cast<Axis>(7), {1, 2, 9}, {10, 20, 3}}}) {
    auto& t = b->transform();
    t.SetPosition({1, 2, 3});
    QT::SetPosition(t, 9.0f, c.axis);
    ExpectNear(t.position(), c.replaced);
    // Put back because the call above has already overwritten one coordinate.
    t.SetPosition({1, 2, 3});
    QT::SetPosition(t, Vec3{10, 20, 30}, c.axis);
    ExpectNear(t.position(), c.kept);
  }
}

TEST_F(QuenToolsSceneTest, CopiesAndResetsOfPoses) {
  // The moved and turned parent makes local and world poses differ, so a reset in the wrong space
  // shows up.
  root->transform().SetPosition({5, 0, 0});
  root->transform().SetRotation(engine::Euler(0, 90, 0));
  auto& from = a->transform();
  auto& target = b->transform();
  target.SetPosition({1, 2, 3});
  target.SetRotation(engine::Euler(10, 20, 30));

  QT::SetPosition(from, target);
  ExpectNear(from.position(), {1, 2, 3});
  QT::SetTransform(from, target);
  // The angle between the two is used because a quaternion and its negative describe the same
  // rotation, which a comparison by component would reject.
  EXPECT_LT(engine::Angle(from.rotation(), target.rotation()), 0.01f);

  from.SetLocalScale({2, 2, 2});
  QT::ResetTransformation(from);
  // This reset works in world space: the child ends at the world origin although its parent stands
  // at x = 5.
  ExpectNear(from.position(), {0, 0, 0});
  EXPECT_LT(engine::Angle(from.rotation(), engine::Identity()), 0.01f);
  ExpectNear(from.localScale(), {1, 1, 1});

  from.SetLocalPosition({1, 1, 1});
  from.SetLocalScale({3, 3, 3});
  QT::ResetLocalScaleAndPosition(from);
  ExpectNear(from.localPosition(), {0, 0, 0});
  ExpectNear(from.localScale(), {1, 1, 1});
  // The world rotation was just set to identity under a parent turned by 90 degrees, so the local
  // rotation is a quarter turn. It must survive a reset of scale and position alone.
  EXPECT_GT(engine::Angle(from.localRotation(), engine::Identity()), 1.0f) << "rotation untouched";

  QT::ResetLocalTransformation(from);
  EXPECT_LT(engine::Angle(from.localRotation(), engine::Identity()), 0.01f);
  // With local position zero the child stands on its parent at x = 5, so this call has to move it
  // to reach the world origin.
  QT::ResetTransformPosition(from);
  ExpectNear(from.position(), {0, 0, 0});
  from.SetLocalScale({4, 4, 4});
  QT::ResetTransformScale(from);
  ExpectNear(from.localScale(), {1, 1, 1});
}

TEST_F(QuenToolsSceneTest, TransformValuesLocalOrWorld) {
  root->transform().SetPosition({5, 0, 0});
  auto& t = a->transform();
  t.SetLocalPosition({1, 0, 0});
  t.SetLocalScale({2, 2, 2});
  const auto local = QT::GetTransformValues(t, true);
  const auto world = QT::GetTransformValues(t, false);
  ExpectNear(local.Position, {1, 0, 0});
  // The parent's 5 plus the local 1.
  ExpectNear(world.Position, {6, 0, 0});
  ExpectNear(world.Scale, {1, 1, 1});  // scale is not read

  TarnwickUtils::LocationTransform values;
  values.Position = {0, 3, 0};
  values.Scale = {7, 7, 7};
  QT::SetTransformValues(t, values, false);
  ExpectNear(t.position(), {0, 3, 0});
  ExpectNear(t.localScale(), {2, 2, 2});  // scale is not applied
  QT::SetTransformValues(t, values, true);
  // The same numbers read as local: the parent's (5, 0, 0) plus (0, 3, 0).
  ExpectNear(t.position(), {5, 3, 0});

  b->transform().SetLocalPosition({0, 0, 4});
  b->transform().SetLocalEulerAngles({0, 45, 0});
  // The two transforms have different parents. Copying local values makes the local numbers agree,
  // while the world copy further down makes the poses coincide.
  QT::SetTransformValues(a1->transform(), b->transform(), true);
  ExpectNear(a1->transform().localPosition(), {0, 0, 4});
  QT::SetTransformValues(a1->transform(), b->transform(), false);
  ExpectNear(a1->transform().position(), b->transform().position());
  EXPECT_LT(engine::Angle(a1->transform().rotation(), b->transform().rotation()), 0.01f);
}

// Empty component types, told apart by type alone.
struct Marker : engine::Component {};
struct Other : engine::Component {};

TEST_F(QuenToolsSceneTest, ComponentHelpers) {
  auto* host = root->AddComponent<Other>();
  EXPECT_FALSE(QT::HasComponent<Marker>(*host));
  auto* deep = a1->AddComponent<Marker>();
  EXPECT_EQ(QT::GetComponentFirst<Marker>(*host), deep) << "found below when the object has none";
  auto* own = QT::GetOrAddComponent<Marker>(*host);
  // The first call adds the component and the second must return that same one.
  EXPECT_EQ(QT::GetOrAddComponent<Marker>(*host), own);
  EXPECT_TRUE(QT::HasComponent<Marker>(*host));
  // Now that the object has its own, it is preferred to the one further down.
  EXPECT_EQ(QT::GetComponentFirst<Marker>(*host), own);
  // A plain add creates another component even though one is already there.
  EXPECT_NE(QT::AddComponent<Marker>(*host), own);
}

}  // namespace
