// The splash scene on the headless driver: "Splash" at build index 0 loads "GameScene" (1) after
// at least the minimum time of filling, holds the bar until the load is ready, shows it full for
// a second and then switches.
#include "game/flow/splash_screen.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/flow/game_controller.hpp"
#include "tests/support/engine_fixture.hpp"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Sample {
  float time;  // game time at the end of the frame
  float fill;
};

class SplashFixture : public holdline::testing::EngineTest {
 protected:
  void Register(float minTime, bool withBar = true) {
    engine.scenes().Register("Splash", [this, minTime, withBar] {
      GameObject* canvas = GameObject::Create("Canvas");
      canvas->AddComponent<Canvas>();
      canvas->AddComponent<RectTransform>();
      GameObject* barObject = GameObject::Create("Loading", &canvas->transform());
      barObject->AddComponent<RectTransform>();
      auto* image = barObject->AddComponent<Image>(ImageDesc{.fillAmount = 0.5f});
      splash = GameObject::Create("Splash")->AddComponent<SplashScreen>();
      splash->sceneToLoad = 1;
      splash->minTimeToComplete = minTime;
      if (withBar) splash->Loading = image;
      bar = image;
    });
    engine.scenes().Register("GameScene", [this] {
      ++gameBuilds;
      splashObjectsAtBuild = static_cast<int>(engine.ObjectCount());
      GameObject::Create("Hub")->AddComponent<GameController>();
      GameController::onHome.Add([this] { ++homes; });
    });
  }

  // Steps frames while the splash exists, sampling the bar at the end of each.
  std::vector<Sample> RunSplash(float maxSeconds) {
    std::vector<Sample> samples;
    driver.StepUntil(
        [&] {
          if (!bar) return true;
          samples.push_back({Time::time(), bar->fillAmount()});
          return false;
        },
        maxSeconds);
    if (!samples.empty()) samples.erase(samples.begin());  // taken before the first frame ran
    return samples;
  }

  static float FirstTimeFull(const std::vector<Sample>& samples) {
    for (const Sample& s : samples)
      if (s.fill == 1.0f) return s.time;
    return -1.0f;
  }

  Ref<SplashScreen> splash;
  Ref<Image> bar;
  int gameBuilds = 0;
  int homes = 0;
  int splashObjectsAtBuild = -1;
};

struct Timing {
  const char* name;
  float minTime;
  int loadFrames;  // frames the game scene takes to reach 0.9
  friend std::ostream& operator<<(std::ostream& os, const Timing& c) { return os << c.name; }
};

class SplashTimingTest : public SplashFixture, public ::testing::WithParamInterface<Timing> {};

TEST_P(SplashTimingTest, FillsHoldsThenShowsTheFullBarForASecond) {
  const Timing c = GetParam();
  engine.scenes().asyncLoadFrames = c.loadFrames;
  Register(c.minTime);
  engine.scenes().LoadSceneNow("Splash");
  const float loadTime = static_cast<float>(c.loadFrames) * kFrame;
  const std::vector<Sample> samples = RunSplash(c.minTime + loadTime + 5.0f);
  ASSERT_FALSE(bar);
  ASSERT_FALSE(samples.empty());

  // The timed filling follows time over the minimum time until it reaches 0.85.
  EXPECT_NEAR(samples.front().fill, kFrame / c.minTime, 1e-4f);
  for (const Sample& s : samples) {
    if (s.time / c.minTime < 0.85f - 1e-4f) {
      EXPECT_NEAR(s.fill, s.time / c.minTime, 1e-3f) << s.time;
    }
  }
  for (std::size_t i = 1; i < samples.size(); ++i) EXPECT_GE(samples[i].fill, samples[i - 1].fill);

  // Then it holds at 0.85 or a little above until the load is ready.
  const float full = FirstTimeFull(samples);
  ASSERT_GT(full, 0.0f);
  float held = 0.0f;
  for (const Sample& s : samples)
    if (s.time < full) held = std::max(held, s.fill);
  EXPECT_GE(held, 0.85f);
  EXPECT_LE(held, 0.85f + kFrame / c.minTime + 1e-4f);
  EXPECT_GE(full, c.minTime + loadTime - 1e-3f);

  // One second with the full bar, then the game scene replaces the splash.
  const float lastSplashFrame = samples.back().time;
  EXPECT_GE(lastSplashFrame - full, 1.0f - 1e-3f);
  EXPECT_LE(lastSplashFrame - full, 1.0f + 3.0f * kFrame);
  EXPECT_GE(lastSplashFrame, c.minTime + 1.0f);
  driver.Step();
  EXPECT_EQ(gameBuilds, 1);
  EXPECT_EQ(engine.scenes().ActiveSceneName(), "GameScene");
}

INSTANTIATE_TEST_SUITE_P(Loads, SplashTimingTest,
                         ::testing::Values(Timing{"QuickLoad", 2.0f, 3}, Timing{"SlowLoad", 2.0f, 300},
                                           Timing{"ShortMinimum", 0.5f, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

class SplashTest : public SplashFixture {};

TEST_F(SplashTest, AQuickLoadStillShowsTheSplashForThreeSeconds) {
  Register(2.0f);
  engine.scenes().LoadSceneNow("Splash");
  driver.StepSeconds(2.95f);
  EXPECT_TRUE(bar);
  EXPECT_EQ(bar->fillAmount(), 1.0f);
  EXPECT_EQ(gameBuilds, 0);
  driver.StepSeconds(0.2f);
  EXPECT_FALSE(bar);
  EXPECT_EQ(gameBuilds, 1);
}

TEST_F(SplashTest, ASlowLoadHoldsTheBarAndTheActivation) {
  engine.scenes().asyncLoadFrames = 600;  // ten seconds
  Register(2.0f);
  engine.scenes().LoadSceneNow("Splash");
  driver.StepSeconds(6.0f);
  ASSERT_TRUE(bar);
  EXPECT_GE(bar->fillAmount(), 0.85f);
  EXPECT_LT(bar->fillAmount(), 0.86f);
  ASSERT_TRUE(splash->operation);
  EXPECT_FALSE(splash->operation->allowSceneActivation);
  EXPECT_LT(splash->operation->progress(), 0.9f);
  EXPECT_EQ(gameBuilds, 0);

  ASSERT_TRUE(driver.StepUntil([&] { return bar->fillAmount() == 1.0f; }, 7.0f));
  EXPECT_NEAR(splash->operation->progress(), 0.9f, 1e-6f);
  EXPECT_FALSE(splash->operation->allowSceneActivation);  // the full bar shows first
  EXPECT_FALSE(splash->DoneLoading);
  driver.StepSeconds(0.9f);
  EXPECT_EQ(gameBuilds, 0);
  EXPECT_TRUE(bar);
}

TEST_F(SplashTest, TheGameSceneReplacesTheSplashAndStartsInHome) {
  Register(2.0f);
  engine.scenes().LoadSceneNow("Splash");
  ASSERT_TRUE(driver.StepUntil([&] { return gameBuilds == 1; }, 5.0f));
  EXPECT_EQ(splashObjectsAtBuild, 0);  // the splash is gone before the game scene is built
  EXPECT_EQ(homes, 1);
  EXPECT_EQ(Find("Canvas"), nullptr);
  driver.StepSeconds(1.0f);
  EXPECT_EQ(gameBuilds, 1);  // switched in once
  EXPECT_EQ(engine.scenes().ActiveSceneIndex(), 1);
}

TEST_F(SplashTest, WithoutABarTheSceneStillLoadsOnTime) {
  Register(2.0f, /*withBar=*/false);
  engine.scenes().LoadSceneNow("Splash");
  driver.StepSeconds(2.95f);
  EXPECT_EQ(gameBuilds, 0);
  ASSERT_TRUE(driver.StepUntil([&] { return gameBuilds == 1; }, 0.5f));
  EXPECT_TRUE(log.HasFragment("no loading bar"));
}

}  // namespace
