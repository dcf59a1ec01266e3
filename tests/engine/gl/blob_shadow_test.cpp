/*
 * Checks where a blob shadow lands and when it gets no placement, without reading any pixels. A
 * test creates a caster, asks its shadow for a placement and compares position, size, opacity or
 * surface normal. Enabled shadows also appear in a shared current list, whose length is checked.
 */
#include "engine/render/blob_shadow.hpp"

#include <gtest/gtest.h>

#include "engine/physics/physics.hpp"
#include "tests/support/engine_fixture.hpp"

using namespace engine;

namespace {

class BlobShadowTest : public holdline::testing::EngineTest {
 protected:
  BlobShadow* MakeShadow(Vec3 at, const BlobShadowDesc& desc = {}) {
    GameObject* go = Make("Caster");
    go->transform().SetPosition(at);
    return go->AddComponent<BlobShadow>(desc);
  }
};

TEST_F(BlobShadowTest, LiesOnTheGroundPlaneAndFadesWithHeight) {
  BlobShadow* low = MakeShadow({1, 0.5f, 2}, {.radius = 1.0f, .opacity = 0.5f, .maxDistance = 10.0f});
  BlobShadow* high = MakeShadow({1, 8.0f, 2}, {.radius = 1.0f, .opacity = 0.5f, .maxDistance = 10.0f});
  BlobShadow::Placement a, b;
  ASSERT_TRUE(low->Place(a));
  ASSERT_TRUE(high->Place(b));
  EXPECT_NEAR(a.position.x, 1.0f, 1e-5f);
  EXPECT_NEAR(a.position.z, 2.0f, 1e-5f);
  // No collider is made in this test, so the shadow settles just above height 0, whatever the
  // caster's height.
  EXPECT_NEAR(a.position.y, 0.02f, 1e-5f);
  EXPECT_GT(a.opacity, b.opacity);
  EXPECT_GT(a.radius, b.radius);
  EXPECT_LE(a.opacity, 0.5f);
  EXPECT_EQ(BlobShadowList::Current()->shadows().size(), 2u);
}

TEST_F(BlobShadowTest, LandsOnTheColliderBelow) {
  GameObject* ground = Make("Ledge");
  ground->transform().SetPosition({0, 2, 0});
  ground->AddComponent<BoxCollider>()->size = {4, 1, 4};
  BlobShadow* s = MakeShadow({0, 4, 0});
  driver.Step();
  BlobShadow::Placement p;
  ASSERT_TRUE(s->Place(p));
  // The box is centred at height 2 and is 1 tall, so its top is at 2 + 0.5 = 2.5.
  EXPECT_NEAR(p.position.y, 2.5f + s->desc().lift, 1e-3f);
  EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f);
}

TEST_F(BlobShadowTest, NoneWhenTooHighOrBelowTheGroundOrSwitchedOff) {
  BlobShadow::Placement p;
  EXPECT_FALSE(MakeShadow({0, 20, 0}, {.maxDistance = 10.0f})->Place(p));
  EXPECT_FALSE(MakeShadow({0, -1, 0})->Place(p));
  BlobShadow* off = MakeShadow({0, 1, 0});
  off->SetOpacity(-3.0f);
  EXPECT_EQ(off->desc().opacity, 0.0f);
  EXPECT_FALSE(off->Place(p));
  off->SetEnabled(false);
  // Three casters were made and one was switched off. The other two stay listed although neither
  // could be placed.
  EXPECT_EQ(BlobShadowList::Current()->shadows().size(), 2u);
}

}  // namespace
