/*
 * Builds small transform trees and checks world and local poses, parenting, sibling order, and the
 * stamps and kept world values that make repeated reads cheap. The later tests run a table of
 * changes one after another on the same tree, so each case starts from the state the earlier ones
 * left. World results are compared with a matrix multiplied out from the local values alone, which
 * keeps the expectation independent of what the transforms have stored.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/support/engine_fixture.hpp"

using namespace engine;

namespace {

class TransformTest : public holdline::testing::EngineTest {};

// Compares each axis on its own with an absolute tolerance, so eps may need raising for large
// coordinates, where float steps grow.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(TransformTest, ChildFollowsParentPositionRotationAndScale) {
  GameObject* p = Make("p");
  p->transform().SetPosition({10, 0, 0});
  p->transform().SetRotation(Euler(0, 90, 0));
  p->transform().SetLocalScale({2, 2, 2});
  GameObject* c = Make("c", &p->transform());
  c->transform().SetLocalPosition({0, 0, 1});
  // Scale, then turn, then shift: (0,0,1) doubles to (0,0,2), the 90 degree yaw takes it to
  // (2,0,0), and the parent's position makes it (12,0,0).
  ExpectNear(c->transform().position(), {12, 0, 0});
  ExpectNear(c->transform().InverseTransformPoint({12, 0, 0}), {0, 0, 0});
  ExpectNear(p->transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});
  c->transform().SetPosition({10, 0, -4});
  ExpectNear(c->transform().localPosition(), {2, 0, 0});  // -z turned back by the yaw, halved
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseUnlessAsked) {
  GameObject* p = Make("p");
  p->transform().SetPosition({0, 5, 0});
  GameObject* c = Make("c");
  c->transform().SetPosition({1, 1, 1});
  // By default the world position is kept and the local one worked out anew: y becomes 1 - 5 = -4.
  c->transform().SetParent(&p->transform());
  ExpectNear(c->transform().position(), {1, 1, 1});
  ExpectNear(c->transform().localPosition(), {1, -4, 1});
  GameObject* d = Make("d");
  d->transform().SetPosition({1, 1, 1});
  // With false the local values are kept instead, so (1,1,1) is now read from the parent at height
  // 5 and the object jumps to y = 6.
  d->transform().SetParent(&p->transform(), false);
  ExpectNear(d->transform().position(), {1, 6, 1});
}

TEST_F(TransformTest, RefusesACycle) {
  GameObject* p = Make("p");
  GameObject* c = Make("c", &p->transform());
  // The child already hangs below p, so accepting this would close a loop and a walk up the
  // parents would never end. The call leaves p as a root and logs one error.
  p->transform().SetParent(&c->transform());
  EXPECT_EQ(p->transform().parent(), nullptr);
  EXPECT_EQ(log.ErrorCount(), 1);
}

TEST_F(TransformTest, SiblingOrder) {
  GameObject* p = Make("p");
  GameObject* a = Make("a", &p->transform());
  GameObject* b = Make("b", &p->transform());
  // Moving b to the front pushes a from index 0 to 1.
  b->transform().SetAsFirstSibling();
  EXPECT_EQ(p->transform().GetChild(0), &b->transform());
  EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
  // An index past the last child gives null, so callers can probe without checking the count
  // first.
  EXPECT_EQ(p->transform().GetChild(5), nullptr);
}

TEST_F(TransformTest, LookAtAndDirections) {
  GameObject* g = Make();
  // Forward is +z when unturned, so facing +x from the origin is a yaw of 90 degrees.
  g->transform().LookAt(Vec3(5, 0, 0));
  ExpectNear(g->transform().forward(), {1, 0, 0});
  ExpectNear(g->transform().eulerAngles(), {0, 90, 0});
}

}  // namespace

// A subtree cache is current while the root's stamp stays at or below the clock it was built at;
// each change below must move it, and a change beside it must not.
TEST_F(TransformTest, SubtreeStampMovesForEveryChangeBelowAndNoneBeside) {
  GameObject* root = Make("root");
  GameObject* mid = Make("mid", &root->transform());
  GameObject* leaf = Make("leaf", &mid->transform());
  GameObject* other = Make("other");
  GameObject* spare = Make("spare");
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  // The order matters. A component must be added before it can be disabled, and the leaf is taken
  // away only after the cases that change it, since from then on it is no longer below the root.
  const std::vector<Case> cases = {
      {"leaf moved", [&] { leaf->transform().SetLocalPosition({1, 2, 3}); }},
      {"leaf turned", [&] { leaf->transform().SetRotation(Euler(0, 30, 0)); }},
      {"leaf deactivated", [&] { leaf->SetActive(false); }},
      {"leaf relayered", [&] { leaf->SetLayer(5); }},
      {"component added", [&] { leaf->AddComponent<Component>(); }},
      {"component disabled", [&] { leaf->GetComponent<Component>()->SetEnabled(false); }},
      {"child taken away", [&] { leaf->transform().SetParent(nullptr); }},
      {"child brought in", [&] { spare->transform().SetParent(&mid->transform()); }},
  };
  for (const Case& c : cases) {
    // Read just before the change, as a cache built at this moment would do. The stamp must then
    // be strictly greater, because an equal one still counts as current.
    const std::uint64_t built = Transform::ChangeClock();
    c.change();
    EXPECT_GT(root->transform().subtreeChangeStamp(), built) << c.what;
  }
  const std::uint64_t built = Transform::ChangeClock();
  other->transform().SetLocalPosition({9, 9, 9});
  other->SetActive(false);
  // The changes to the unrelated object may move the shared clock, but the root's own stamp has to
  // stay where it was, or its cache would be rebuilt for nothing.
  EXPECT_LE(root->transform().subtreeChangeStamp(), built);
}

namespace {

// The world pose worked out from scratch: the product of the local matrices up the chain.
Mat4 ChainMatrix(const Transform& t) {
  // Each parent is multiplied on the left, so a point goes through the transform's own matrix
  // first and then outwards through its ancestors to the root.
  Mat4 m = TRS(t.localPosition(), t.localRotation(), t.localScale());
  for (const Transform* p = t.parent(); p; p = p->parent())
    m = TRS(p->localPosition(), p->localRotation(), p->localScale()) * m;
  return m;
}

}  // namespace

// World values are kept between reads; every change above or at a transform must show in the next
// read below it, however many levels down and whatever was read before.
TEST_F(TransformTest, WorldPoseReadAfterEachChangeAboveIsCurrent) {
  GameObject* top = Make("top");
  GameObject* mid = Make("mid", &top->transform());
  GameObject* leaf = Make("leaf", &mid->transform());
  GameObject* other = Make("other");
  // Gives the later parent a shifted and turned pose, so that moving mid under it changes both
  // position and rotation. At the identity a missed update could go unseen.
  other->transform().SetPosition({-3, 4, 5});
  other->transform().SetRotation(Euler(10, 20, 30));
  leaf->transform().SetLocalPosition({1, 0, 2});
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  // Each case relies on the tree left by those before it. Turning the new parent reaches the leaf
  // only because mid was just moved under it, and turning top reaches it only after the leaf was
  // brought there.
  const std::vector<Case> cases = {
      {"top moved", [&] { top->transform().SetPosition({5, 0, 0}); }},
      {"mid turned", [&] { mid->transform().SetLocalRotation(Euler(0, 90, 0)); }},
      {"top scaled unevenly", [&] { top->transform().SetLocalScale({2, 1, 3}); }},
      {"leaf moved in world", [&] { leaf->transform().SetPosition({7, 7, 7}); }},
      {"mid moved under a new parent", [&] { mid->transform().SetParent(&other->transform(), false); }},
      {"new parent turned", [&] { other->transform().Rotate({0, 45, 0}); }},
      {"mid taken out, world kept", [&] { mid->transform().SetParent(nullptr); }},
      {"leaf brought under top, world kept", [&] { leaf->transform().SetParent(&top->transform()); }},
      {"top turned about a point", [&] { top->transform().RotateAround({1, 1, 1}, {0, 0, 1}, 30); }},
      {"leaf placed and turned in the world at once",
       [&] { leaf->transform().SetPositionAndRotation({2, -1, 4}, Euler(0, 45, 10)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    (void)leaf->transform().position();  // kept from before the change
    (void)mid->transform().rotation();
    c.change();
    // Worked out after the change from local values only, so a stale world value cannot slip into
    // the expectation and hide itself.
    const Mat4 want = ChainMatrix(leaf->transform());
    // Column 3 of a glm matrix holds the translation, which is the world position.
    ExpectNear(leaf->transform().position(), Vec3(want[3]));
    // With w = 1 the translation applies, as a point needs; the vector below uses w = 0 to leave
    // it out.
    ExpectNear(leaf->transform().TransformPoint({1, 2, 3}), Vec3(want * glm::vec4(1, 2, 3, 1)));
    ExpectNear(leaf->transform().TransformVector({0, 1, 0}), Vec3(want * glm::vec4(0, 1, 0, 0)));
    const Mat4 got = leaf->transform().localToWorldMatrix();
    for (int col = 0; col < 4; ++col) ExpectNear(Vec3(got[col]), Vec3(want[col]));
    // The rotation is gathered from the local rotations and not taken from the matrix, whose
    // columns also carry top's uneven scale.
    Quat rotation = leaf->transform().localRotation();
    for (const Transform* p = leaf->transform().parent(); p; p = p->parent()) rotation = p->localRotation() * rotation;
    ExpectNear(leaf->transform().forward(), rotation * vec3::forward);
  }
  // Checks the last case against the very numbers it was given, without help from the chain
  // product. They must hold although the leaf hangs under a scaled and turned parent.
  ExpectNear(leaf->transform().position(), {2, -1, 4});
  EXPECT_LT(Angle(leaf->transform().rotation(), Euler(0, 45, 10)), 0.01f);
}
