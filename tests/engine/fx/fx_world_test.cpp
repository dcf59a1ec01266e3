/*
 * Enables, disables and destroys effect components and checks that the engine's effect world lists
 * just the enabled ones, by kind. The lists follow the latest enabling, not creation, and exist
 * only while an engine does.
 */
#include "engine/fx/fx_world.hpp"

#include <gtest/gtest.h>

#include "engine/fx/particle_system.hpp"
#include "engine/fx/text_label.hpp"
#include "engine/fx/trail_renderer.hpp"
#include "tests/support/engine_fixture.hpp"

using namespace engine;

namespace {

class FxWorldTest : public holdline::testing::EngineTest {};

TEST_F(FxWorldTest, ListsTheEnabledEffectsInTheOrderTheyWereEnabled) {
  FxWorld& world = *FxWorld::Current();
  GameObject* a = Make("A");
  GameObject* b = Make("B");
  auto* trailA = a->AddComponent<TrailRenderer>();
  auto* trailB = b->AddComponent<TrailRenderer>();
  auto* smoke = a->AddComponent<ParticleSystem>();
  auto* price = b->AddComponent<TextLabel>();
  EXPECT_EQ(world.trails(), (std::vector<TrailRenderer*>{trailA, trailB}));
  EXPECT_EQ(world.particleSystems(), std::vector<ParticleSystem*>{smoke});
  EXPECT_EQ(world.labels(), std::vector<TextLabel*>{price});

  a->SetActive(false);
  EXPECT_EQ(world.trails(), std::vector<TrailRenderer*>{trailB});
  EXPECT_TRUE(world.particleSystems().empty());
  // Both of A's effects come back, but its trail now stands behind B's: leaving the list gives up
  // the old place.
  a->SetActive(true);
  EXPECT_EQ(world.trails(), (std::vector<TrailRenderer*>{trailB, trailA}));

  price->SetEnabled(false);
  EXPECT_TRUE(world.labels().empty());

  // The label is already off, so only the trail is left to drop out.
  Destroy(b);
  driver.Step();
  EXPECT_EQ(world.trails(), std::vector<TrailRenderer*>{trailA});
}

TEST(FxWorldWithoutEngine, IsAbsent) { EXPECT_EQ(FxWorld::Current(), nullptr); }

}  // namespace
