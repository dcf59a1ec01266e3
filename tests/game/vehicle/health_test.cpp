/*
 * Checks the health record, the effect map and the range helpers by calling them directly, with no
 * engine loop or frames. The health cases attach a recorder to the record's events and compare the
 * exact order of what it collects, so the moment the recorder is attached decides what a case can
 * see. The range cases probe values at and just past the limits.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "game/vehicle/health_system.hpp"
#include "game/vehicle/interaction.hpp"
#include "game/vehicle/range.hpp"

using namespace Kestrova;
using Health = Kestrova::HealthSystem::HealthSystem;

namespace {

// The handlers capture this, so a recorder must stay where it was built and must outlive any event
// the record raises. Amounts are cut to whole numbers in the text.
struct HealthEvents {
  std::vector<std::string> seen;
  explicit HealthEvents(Health& h) {
    h.OnDeath().Add([this] { seen.push_back("death"); });
    h.OnTakeDamage().Add([this](float a, engine::Vec3) { seen.push_back("damage " + std::to_string(int(a))); });
    h.OnHealDamage().Add([this](float a) { seen.push_back("heal " + std::to_string(int(a))); });
    h.OnRevive().Add([this] { seen.push_back("revive"); });
  }
};

TEST(Health, DamageGoesBelowZeroAndTheKillingBlowFollowsDeath) {
  Health h;
  HealthEvents ev(h);
  // A new record has 100: 100 - 30 = 70, then 70 - 80 = -10, with no floor at zero.
  h.TakeDamage(30, {});
  h.TakeDamage(80, {});
  EXPECT_FLOAT_EQ(h.currentHealth(), -10.0f);
  EXPECT_FALSE(h.isAlive());
  EXPECT_THAT(ev.seen, ::testing::ElementsAre("damage 30", "death", "damage 80"));
}

TEST(Health, ADeadRecordIgnoresEverythingButRevive) {
  Health h;
  h.Death();
  // Attached after the first Death, so an empty list proves that the second one raised nothing.
  HealthEvents ev(h);
  h.TakeDamage(10, {});
  h.HealDamage(10);
  h.Death();
  EXPECT_TRUE(ev.seen.empty());
  EXPECT_FLOAT_EQ(h.currentHealth(), 0.0f);
  h.Revive();
  EXPECT_TRUE(h.isAlive());
  EXPECT_FLOAT_EQ(h.currentHealth(), 100.0f);
  EXPECT_THAT(ev.seen, ::testing::ElementsAre("revive"));
}

TEST(Health, HealingStopsAtTheMaximumAndReportsTheAmountAsked) {
  Health h;
  h.TakeDamage(20, {});
  HealthEvents ev(h);
  // 80 + 50 is capped at 100, yet the event carries 50, not the 20 restored.
  h.HealDamage(50);
  EXPECT_FLOAT_EQ(h.currentHealth(), 100.0f);
  EXPECT_THAT(ev.seen, ::testing::ElementsAre("heal 50"));
}

TEST(Effects, AnIdRegisteredTwiceIsRefusedAndTheMapKeepsTheFirst) {
  InteractSyetem::EffectContainer c;
  int first = 0, second = 0;
  c.AddEffect("boost", std::make_shared<InteractSyetem::ActionEffect>([&] { ++first; }));
  EXPECT_THROW(c.AddEffect("boost", std::make_shared<InteractSyetem::ActionEffect>([&] { ++second; })),
               std::invalid_argument);
  c.EmitEffect("boost");
  c.EmitEffect("unknown");
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

TEST(Ranges, RangeByWorksAroundItsCentre) {
  RangeBy r(0, 2, 2);
  EXPECT_FLOAT_EQ(r.Clamp(3), 2);
  EXPECT_FLOAT_EQ(r.Clamp(-5), -2);
  EXPECT_TRUE(r.Validate(-2));
  EXPECT_TRUE(r.Validate(2));
  EXPECT_FALSE(r.Validate(2.01f));
  // Centre, reach below, reach above: 10 - 1 = 9 up to 10 + 3 = 13.
  RangeBy draw(10, 1, 3);
  for (int i = 0; i < 200; ++i) {
    const float v = draw.RandomValue();
    ASSERT_GE(v, 9.0f);
    ASSERT_LE(v, 13.0f);
  }
  Range plain(1, 4);
  EXPECT_FLOAT_EQ(plain.Clamp(0), 1);
  EXPECT_TRUE(plain.Validate(4));
}

TEST(Ranges, BoundariesWorkPerAxis) {
  // The last three are full sizes, so the limits are half of each: x within 1, z within 3.
  CubicBoundary cube(0, 0, 0, 2, 4, 6);
  float x = 5, y = 0.5f, z = -9;
  cube.Clamp(x, y, z);
  EXPECT_FLOAT_EQ(x, 1);
  EXPECT_FLOAT_EQ(y, 0.5f);
  EXPECT_FLOAT_EQ(z, -3);
  EXPECT_TRUE(SphereBoundary(0, 0, 0, 1).Validate(1, 1, 1));  // a cube, not a ball
  RectangleBoundary rect(1, 1, 2, 2);
  EXPECT_TRUE(rect.Validate(0, 2));
  EXPECT_FALSE(rect.Validate(-0.1f, 1));
  CircleBoundary circle(0, 0, 1);
  float cx = 3, cy = -3;
  circle.Clamp(cx, cy);
  EXPECT_FLOAT_EQ(cx, 1);
  EXPECT_FLOAT_EQ(cy, -1);
}

}  // namespace
