// Colliders remember their body and world shape between steps: every change that moves the
// shape or changes who carries it must still be seen at once.
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.hpp"

namespace holdline::testing {
namespace {

using engine::BoxCollider;
using engine::Rigidbody;
using engine::SphereCollider;
using engine::Vec3;

class ColliderCacheTest : public PhysicsTest {};

TEST_F(ColliderCacheTest, ShapeFollowsEveryKindOfChange) {
  engine::GameObject* root = Make("Root");
  engine::GameObject* mid = Make("Mid", &root->transform());
  engine::GameObject* go = Ball("Ball", Vec3(1, 0, 0), 0.5f, false, &mid->transform());
  auto* ball = go->GetComponent<SphereCollider>();
  driver.Step(1);
  EXPECT_NEAR(ball->worldShape().center.x, 1.0f, 1e-5f);

  root->transform().SetPosition(Vec3(0, 5, 0));  // a grandparent moves
  EXPECT_NEAR(ball->worldShape().center.y, 5.0f, 1e-5f);

  mid->transform().SetLocalScale(Vec3(2.0f));  // a parent scales
  EXPECT_NEAR(ball->worldShape().radius, 1.0f, 1e-5f);

  ball->radius = 0.25f;  // the collider's own values
  ball->center = Vec3(0, 1, 0);
  EXPECT_NEAR(ball->worldShape().radius, 0.5f, 1e-5f);
  EXPECT_NEAR(ball->worldShape().center.y, 5.0f + 2.0f, 1e-5f);

  engine::GameObject* other = Make("Other");
  other->transform().SetPosition(Vec3(0, -10, 0));
  go->transform().SetParent(&other->transform(), false);  // a new parent chain
  EXPECT_NEAR(ball->worldShape().center.y, -10.0f + 1.0f, 1e-5f);
}

TEST_F(ColliderCacheTest, AttachedBodyFollowsBodiesAndParents) {
  engine::GameObject* carrier = Make("Carrier");
  engine::GameObject* rider = Box("Rider", Vec3(0), engine::vec3::one, false, &carrier->transform());
  auto* box = rider->GetComponent<BoxCollider>();
  EXPECT_EQ(box->attachedRigidbody(), nullptr);

  Rigidbody* body = AddBody(carrier, BodyKind::Kinematic);
  EXPECT_EQ(box->attachedRigidbody(), body);

  body->SetEnabled(false);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  body->SetEnabled(true);
  EXPECT_EQ(box->attachedRigidbody(), body);

  carrier->SetActive(false);
  rider->transform().SetParent(nullptr);  // off the carrier, which is off too
  rider->SetActive(true);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  rider->transform().SetParent(&carrier->transform());
  carrier->SetActive(true);
  EXPECT_EQ(box->attachedRigidbody(), body);

  Rigidbody* own = AddBody(rider, BodyKind::Kinematic);  // the nearest body wins
  EXPECT_EQ(box->attachedRigidbody(), own);
  engine::Destroy(own);
  driver.Step(1);
  EXPECT_EQ(box->attachedRigidbody(), body);
}

}  // namespace
}  // namespace holdline::testing
