// Whoever reads a level once (the autopilot, the player models, the lessons, the story) asks a
// LevelWatch whether the active root is still the one it read. The answer follows the roots'
// lives, never their addresses, so a level reloaded into the memory of the last still counts as new.
#include <gtest/gtest.h>

#include "content/scenes/level_root.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

using content::LevelRoot;
using content::LevelWatch;

class LevelWatchTest : public holdline::testing::EngineTest {
 protected:
  LevelRoot* MakeRoot() { return Make("Level")->AddComponent<LevelRoot>(); }
  void Gone(LevelRoot* root) {
    engine::Destroy(&root->gameObject());
    driver.Step();
  }
  LevelWatch watch;
};

TEST_F(LevelWatchTest, ARootIsNewUntilSeenAndStaysSeenWhileItLives) {
  EXPECT_FALSE(watch.Changed(nullptr)) << "nothing seen and nothing there";
  LevelRoot* root = MakeRoot();
  EXPECT_TRUE(watch.Changed(root));
  watch.See(root);
  EXPECT_FALSE(watch.Changed(root));
  EXPECT_TRUE(watch.Changed(MakeRoot()));
}

// Once the seen root is destroyed, every root is new, whatever memory it was made in, and so is
// the absence of one: exactly one change is reported for the level going away.
TEST_F(LevelWatchTest, AfterTheSeenRootIsDestroyedEveryRootAndTheLackOfOneIsAChange) {
  LevelRoot* root = MakeRoot();
  watch.See(root);
  Gone(root);
  EXPECT_TRUE(watch.Changed(nullptr));
  watch.See(nullptr);
  EXPECT_FALSE(watch.Changed(nullptr));

  LevelRoot* next = MakeRoot();
  watch.See(next);
  Gone(next);
  EXPECT_TRUE(watch.Changed(MakeRoot()));
}

}  // namespace
