// The toolkit's collider, body and camera-ray helpers.
#include "game/util/quen_tools_physics.hpp"

#include <gtest/gtest.h>

#include "tests/support/engine_fixture.hpp"

namespace {

namespace QT = TarnwickUtils::QuenTools;
using engine::Vec3;

// Builds small scenes by hand and compares what the helpers find in them with worked positions and
// sizes. Colliders that a query should see are placed first and a frame is stepped before the
// query runs. The sensor also leaves its findings in a shared buffer, which the next query
// overwrites, so that buffer is read straight after the call it belongs to. Vectors are compared
// axis by axis to within a thousandth.
void ExpectNear(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(a.z, b.z, 1e-3f);
}

class QuenToolsPhysicsTest : public holdline::testing::EngineTest {
 protected:
  // A tagged parent with a sphere collider on a child, on layer 3.
  engine::GameObject* TaggedBody(const char* tag, Vec3 at) {
    // The tag sits on the parent and the collider on the child, so a helper that read the
    // collider's own tag would fail these tests.
    auto* parent = Make("Body");
    parent->SetTag(tag);
    parent->transform().SetPosition(at);
    auto* child = Make("Shape", &parent->transform());
    child->SetLayer(3);
    child->AddComponent<engine::SphereCollider>()->radius = 0.5f;
    return parent;
  }
};

TEST_F(QuenToolsPhysicsTest, SensorAsksWhetherTheFirstFoundColliderHasATaggedParent) {
  TaggedBody("Player", {0, 0, 0});
  driver.Step();
  struct Case {
    Vec3 origin;
    engine::LayerMask mask;
    const char* tag;
    bool sensed;
  };
  // A query radius of 0.5 plus the sphere's 0.5 reaches 1.0, so an origin 0.8 away overlaps and
  // one 5 away does not. RagDoll finds the collider but not the tag, and the bit for layer 4
  // leaves out the shape on layer 3.
  for (const Case& c : {Case{{0, 0, 0}, engine::kAllLayers, "Player", true},
                        Case{{0.8f, 0, 0}, engine::kAllLayers, "Player", true},
                        Case{{0, 0, 0}, engine::kAllLayers, "RagDoll", false},
                        Case{{5, 0, 0}, engine::kAllLayers, "Player", false},
                        Case{{0, 0, 0}, engine::LayerBit(4), "Player", false}})
    EXPECT_EQ(QT::Sensor(c.origin, 0.5f, c.mask, c.tag), c.sensed) << c.origin.x << " " << c.tag;
  auto* probe = Make("Probe");
  EXPECT_TRUE(QT::Sensor(probe->transform(), 0.1f, engine::kAllLayers, "Player"));
  // The table ended on a query that found nothing, so the buffer is checked after a fresh hit. The
  // assertion stops the test before the name is read through a null pointer.
  ASSERT_NE(QT::cols[0], nullptr) << "the buffer holds the last query's colliders";
  EXPECT_EQ(QT::cols[0]->name(), "Shape");
}

TEST_F(QuenToolsPhysicsTest, AColliderWithoutAParentIsNotSensed) {
  Make("Loose")->AddComponent<engine::SphereCollider>();
  driver.Step();
  // The sphere is within reach, so only the missing parent can make this false.
  EXPECT_FALSE(QT::Sensor(Vec3{0, 0, 0}, 1.0f, engine::kAllLayers, "Untagged"));
}

TEST_F(QuenToolsPhysicsTest, BoxSizeAndAttachedColliders) {
  auto* body = Make("Body");
  body->transform().SetLocalScale({2, 3, 4});
  auto* box = body->AddComponent<engine::BoxCollider>();
  box->size = {1, 2, 0.5f};
  // Size times scale for each axis: 1 * 2, 2 * 3 and 0.5 * 4.
  ExpectNear(QT::BoxSize(*box), {2, 6, 2});

  auto* rb = body->AddComponent<engine::Rigidbody>();
  auto* child = Make("Wheel", &body->transform());
  auto* wheel = child->AddComponent<engine::SphereCollider>();
  // The body's own collider comes before the one on its child.
  const auto all = QT::AttachedCollider(*rb);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], box);
  EXPECT_EQ(all[1], wheel);
}

TEST_F(QuenToolsPhysicsTest, ScreenRaysHitCollidersOrFallBackToTheScreenCentre) {
  // Odd sizes show the integer halving: 1081 / 2 gives 540 and 1921 / 2 gives 960.
  driver.SetScreenSize({1081, 1921});
  engine.BeginBuild();
  auto* eye = Make("Camera");
  eye->transform().SetPosition({0, 0, -10});
  auto* camera = eye->AddComponent<engine::Camera>();
  engine.EndBuild();
  ExpectNear(QT::CenterScreenToWorldPosition(*camera), {540, 960, 0});  // nothing to hit: integer halves

  auto* wall = Make("Wall");
  wall->AddComponent<engine::BoxCollider>()->size = {10, 10, 1};
  driver.Step();
  const Vec3 hit = QT::CenterScreenToWorldPosition(*camera);  // half a pixel off the exact centre
  EXPECT_NEAR(hit.x, 0.0f, 0.01f);
  EXPECT_NEAR(hit.y, 0.0f, 0.01f);
  // The wall is one unit thick around z = 0, so the face towards the camera at z = -10 lies at
  // -0.5.
  EXPECT_NEAR(hit.z, -0.5f, 1e-3f);
  // The fallback is the screen centre in pixels, not the corner that was passed in.
  ExpectNear(QT::ScreenToWorldPosition(*camera, {1081, 1921, 0}), {540, 960, 0});  // a corner ray misses
}

}  // namespace
