// The two sample components: what they read on their first frame and store on each release.
#include "game/economy/prefs_demos.hpp"

#include <gtest/gtest.h>

#include "engine/prefs/prefs.hpp"
#include "game/economy/extended_prefs.hpp"
#include "tests/support/engine_fixture.hpp"

using Dovrane::ExtendedPrefs;

namespace {

class PrefsDemosTest : public holdline::testing::EngineTest {
 protected:
  // The press and the release fall in separate frames, so the component sees one of each, and one
  // call counts as exactly one release.
  void Release() {
    driver.PointerDown({10, 10});
    driver.Step();
    driver.PointerUp();
    driver.Step();
  }
};

TEST_F(PrefsDemosTest, Demo1StartsFromItsDefaultsAndStoresEachRelease) {
  auto* demo = Make("Demo")->AddComponent<Demo1>();
  driver.Step();
  EXPECT_EQ(demo->pos, engine::Vec2(0, 0));
  EXPECT_EQ(demo->col, engine::Color::White());
  EXPECT_EQ(demo->rot, engine::Identity());
  EXPECT_FALSE(engine::Prefs::HasKey("Pos"));

  Release();
  Release();
  // Two releases take Pos from (0, 0) to (2, 10), which fits a step of (1, 5) per release; the
  // next test applies the same step once to (5, 5) and reads (6, 10).
  EXPECT_EQ(ExtendedPrefs::GetVector2("Pos"), engine::Vec2(2, 10));
  // The four components are stored raw, not as a unit rotation: w is 1 in the identity and fits a
  // gain of 15 per release, 1 + 2 * 15 = 31.
  const engine::Quat rot = ExtendedPrefs::GetQuaternion("Rot");
  EXPECT_EQ(rot.x, 2.0f);
  EXPECT_EQ(rot.y, 10.0f);
  EXPECT_EQ(rot.z, 20.0f);
  EXPECT_EQ(rot.w, 31.0f);
  const engine::Color col = ExtendedPrefs::GetColor("Col");
  EXPECT_EQ(col, demo->col);
  EXPECT_EQ(col.a, 1.0f);
  // No exact colour is expected here, so the channels are held only to their range and to the
  // component's own copy.
  for (float channel : {col.r, col.g, col.b}) {
    EXPECT_GE(channel, 0.0f);
    EXPECT_LE(channel, 1.0f);
  }
}

TEST_F(PrefsDemosTest, Demo1PicksUpWhatWasStoredBefore) {
  ExtendedPrefs::SetVector2("Pos", {5, 5});
  ExtendedPrefs::SetColor("Col", {0.25f, 0.5f, 0.75f, 0.5f});
  auto* demo = Make("Demo")->AddComponent<Demo1>();
  driver.Step();
  EXPECT_EQ(demo->pos, engine::Vec2(5, 5));
  EXPECT_EQ(demo->col, (engine::Color{0.25f, 0.5f, 0.75f, 0.5f}));
  Release();
  EXPECT_EQ(ExtendedPrefs::GetVector2("Pos"), engine::Vec2(6, 10));
}

TEST_F(PrefsDemosTest, Demo2AppendsARandomIntegerPerReleaseAndStoresTheWholeList) {
  ExtendedPrefs::SetList<int>("listInt", {42});
  auto* demo = Make("Demo")->AddComponent<Demo2>();
  driver.Step();
  EXPECT_EQ(demo->list, (std::vector<int>{42}));
  driver.PointerDown({10, 10});
  driver.Step(3);  // held frames change nothing
  EXPECT_EQ(ExtendedPrefs::GetList<int>("listInt").size(), 1u);
  driver.PointerUp();
  driver.Step();
  Release();
  const std::vector<int> stored = ExtendedPrefs::GetList<int>("listInt");
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored, demo->list);
  EXPECT_EQ(stored[0], 42);
  // The seeded 42 already lies between 0 and 99, so one loop can check it together with the two
  // appended values.
  for (int v : stored) {
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 100);
  }
}

}  // namespace
