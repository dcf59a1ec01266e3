/*
 * Registers two small scenes whose objects write to a journal, then loads, reloads and unloads
 * them to check order, timing and object counts. LoadSceneNow takes effect at once and sets up the
 * starting state, while the other requests need a driver step before their result is checked.
 * Objects marked to persist are kept across a load and the rest of the old scene goes.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "tests/support/engine_fixture.hpp"

using namespace engine;
using holdline::testing::Journal;
using holdline::testing::Recorder;

namespace {

class SceneTest : public holdline::testing::EngineTest {
 protected:
  int builds = 0;
  // The order of registration gives the indices the tests use: Splash is 0 and GameScene is 1.
  // Swapping the two calls would break the tests that load or unload by number.
  void SetUp() override {
    engine.scenes().Register("Splash", [this] {
      GameObject::Create("splash")->AddComponent<Recorder>(journal, "splash");
    });
    engine.scenes().Register("GameScene", [this] {
      // Numbers each build, so the journal tells a first "game1" from a reloaded "game2".
      ++builds;
      GameObject::Create("game")->AddComponent<Recorder>(journal, "game" + std::to_string(builds));
    });
  }
};

TEST_F(SceneTest, OldSceneIsDestroyedBeforeTheNewOneIsCreated) {
  engine.scenes().LoadSceneNow("Splash");
  EXPECT_EQ(engine.scenes().ActiveSceneName(), "Splash");
  // Drops the lines from Splash's own creation, leaving only what the switch writes.
  journal.lines.clear();
  engine.scenes().LoadScene(1);
  EXPECT_TRUE(journal.lines.empty());  // carried out at the start of the next frame
  driver.Step();
  // Stops the test if there are fewer than four lines, since the copy below would run past the
  // end.
  ASSERT_GE(journal.lines.size(), 4u);
  EXPECT_THAT(std::vector<std::string>(journal.lines.begin(), journal.lines.begin() + 4),
              ::testing::ElementsAre("splash.OnDisable", "splash.OnDestroy", "game1.OnCreate", "game1.OnEnable"));
  EXPECT_EQ(engine.scenes().ActiveSceneIndex(), 1);
}

TEST_F(SceneTest, PersistentObjectsSurviveLoads) {
  engine.scenes().LoadSceneNow("GameScene");
  GameObject* keep = GameObject::Create("music");
  DontDestroyOnLoad(keep);
  Ref<GameObject> ref(keep);
  engine.scenes().LoadScene("GameScene");
  driver.Step();
  EXPECT_TRUE(ref);
  EXPECT_EQ(builds, 2);
  // The kept "music" and the newly built "game"; the first "game" is gone.
  EXPECT_EQ(engine.ObjectCount(), 2u);
}

TEST_F(SceneTest, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
  engine.scenes().LoadSceneNow("Splash");
  auto op = engine.scenes().LoadSceneAsync("GameScene");
  // Set before the first step, so that the load cannot activate its scene before the hold is in
  // place.
  op->allowSceneActivation = false;
  float last = 0.0f;
  for (int i = 0; i < 10; ++i) {
    driver.Step();
    EXPECT_GE(op->progress(), last);
    last = op->progress();
  }
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(engine.scenes().ActiveSceneName(), "Splash");
  op->allowSceneActivation = true;
  driver.Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(engine.scenes().ActiveSceneName(), "GameScene");
}

TEST_F(SceneTest, UnknownSceneLogsAndChangesNothing) {
  engine.scenes().LoadSceneNow("Splash");
  engine.scenes().LoadScene("Nope");
  // An unknown index still gives an operation, and it reports done, so a caller waiting on it does
  // not hang. The two bad requests make the two errors counted below.
  auto op = engine.scenes().LoadSceneAsync(7);
  driver.Step();
  EXPECT_EQ(engine.scenes().ActiveSceneName(), "Splash");
  EXPECT_EQ(log.ErrorCount(), 2);
  EXPECT_TRUE(op->isDone());
}

TEST_F(SceneTest, UnloadByBuildIndex) {
  engine.scenes().LoadSceneNow("GameScene");
  engine.scenes().UnloadScene(1);
  driver.Step();
  EXPECT_EQ(engine.ObjectCount(), 0u);
}

TEST_F(SceneTest, ReloadsLeaveTheObjectCountWhereItWas) {
  engine.scenes().LoadSceneNow("GameScene");
  // Taken after a first load, so it is the steady count. One object left behind by each reload
  // would make it 50 higher at the end.
  const auto count = engine.ObjectCount();
  for (int i = 0; i < 50; ++i) {
    engine.scenes().LoadScene("GameScene");
    driver.Step();
  }
  EXPECT_EQ(engine.ObjectCount(), count);
}

}  // namespace
