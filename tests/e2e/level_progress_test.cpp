// Completing a level: the next button loads the following level, and the services hear about the
// start, the finish and the interstitial in the order the game reports them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/autopilot/ad_closer.hpp"
#include "content/event_log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/services/services.hpp"
#include "game/economy/stored_keys.hpp"
#include "game/flow/pessenger_data.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/ui/ui_manager.hpp"
#include "tests/e2e/game_scene_fixture.hpp"

namespace holdline::e2e {
namespace {

namespace keys = Dovrane::StoredKeys;

class LevelProgress : public GameSceneTest {
 protected:
  // Drives the active level to its end and waits for the complete screen.
  void Finish() {
    ASSERT_NO_FATAL_FAILURE(Play());
    Hold();
    ASSERT_TRUE(StepUntil([&] { return State() == GameState::Complete; }, 30.0f)) << "the level never completed";
    Release();
    ASSERT_TRUE(Ui().competePanel->activeSelf());
  }
  // Taps the complete screen's button and waits until the new scene is in.
  void Next() {
    const engine::Ref<ReferenceManager> finished = ReferenceManager::instance;
    // The interstitial shown on completion covers the button until the player closes it.
    StepSeconds(0.1f);
    ASSERT_TRUE(StepUntil([&] { return !content::CloseShownAd(driver()); }, 7.0f)) << "the ad never closed";
    Tap(ButtonOn(Ui().competePanel.Get()));
    ASSERT_TRUE(StepUntil([&] { return !finished && ReferenceManager::instance; }, 1.0f))
        << "the next button did not reload the game scene";
  }
};

TEST_F(LevelProgress, TheNextButtonStartsTheFollowingLevel) {
  LoadGame();
  ASSERT_EQ(engine::Prefs::GetInt(keys::LevelNumber), 0);
  ASSERT_EQ(Level().index, kFinishLine);
  ASSERT_NO_FATAL_FAILURE(Finish());
  EXPECT_EQ(engine::Prefs::GetInt(keys::LevelNumber), 1);

  ASSERT_NO_FATAL_FAILURE(Next());
  EXPECT_EQ(Level().index, kLeftBend);
  EXPECT_EQ(State(), GameState::Home);
  EXPECT_EQ(Riders().currentPessenger, 6) << "the Left bend level has three cars";
  ASSERT_NO_FATAL_FAILURE(Play());
  EXPECT_EQ(TextOf(Ui().levelNoText), "Level 02");

  // The run's event log saw both starts: the player's level number and the table row.
  std::vector<std::pair<int, int>> starts;
  for (const auto& e : content::EventLog::Get().events())
    if (e.kind == "level") starts.emplace_back(e.fields["number"].get<int>(), e.fields["index"].get<int>());
  EXPECT_EQ(starts, (std::vector<std::pair<int, int>>{{1, kFinishLine}, {2, kLeftBend}}));
}

TEST_F(LevelProgress, ServicesHearTheLevelsInOrder) {
  LoadGame();
  ASSERT_NO_FATAL_FAILURE(Finish());
  StepSeconds(0.5f);  // the interstitial is displayed a few frames after it is asked for
  ASSERT_NO_FATAL_FAILURE(Next());
  StepSeconds(0.5f);  // the new scene's services report the start

  // Ad revenue comes whenever the network pays; everything else is the levels' story.
  std::vector<std::string> calls = ProgressCalls();
  std::erase_if(calls, [](const std::string& c) { return c.find(R"("name":"ad_impression")") != std::string::npos; });
  const std::vector<std::string> expected = {
      // The first scene starts with stored level 0: it is level 1 to the player.
      R"(attribution.SendEvent {"name":"cd_app_opened","values":{}})",
      R"(analytics.LogEvent {"name":"Level-Start","parameter":"Level no","value":1})",
      // Completed: the tutorial first, then the level under its stored (zero-based) number.
      R"(attribution.SendEvent {"name":"af_tutorial_completion","values":{"af_success":"True","af_tutorial_id":"1","af_content":"GettingStarted"}})",
      R"(attribution.SendEvent {"name":"af_level_achieved","values":{"af_level":"0","af_score":"10"}})",
      R"(attribution.SendEvent {"name":"Level_finish_0","values":{"af_level":"0"}})",
      R"(analytics.LogEvent {"name":"Level-Complete","parameter":"Level no","value":0})",
      R"(ads.ShowInterstitial {"adUnitId":"<interstitial ad unit>","placement":"","customData":""})",
      // Displayed after the number was advanced: stored 1, shown as 2.
      R"(attribution.SendEvent {"name":"af_ad_interstital_show","values":{"af_level":"2"}})",
      // The old scene's manager goes, the new one starts the next level.
      R"(analytics.LogEvent {"name":"level_end"})",
      R"(attribution.SendEvent {"name":"cd_app_opened","values":{}})",
      R"(analytics.LogEvent {"name":"Level-Start","parameter":"Level no","value":2})",
  };
  EXPECT_EQ(calls, expected);
}

TEST_F(LevelProgress, ALaterLevelReportsNoTutorial) {
  LoadGameWith([] { engine::Prefs::SetInt(keys::LevelNumber, kWorldGate); });
  ASSERT_EQ(Level().index, kWorldGate);
  ASSERT_NO_FATAL_FAILURE(Play());
  Hold();  // held, the bus pays nothing at the gate and runs to the end of the track
  ASSERT_TRUE(StepUntil([&] { return State() == GameState::Complete; }, 30.0f));

  const std::vector<std::string> calls = ProgressCalls();
  const auto finished = std::find_if(calls.begin(), calls.end(), [](const std::string& c) {
    return c.find(R"("name":"af_level_achieved")") != std::string::npos;
  });
  ASSERT_GE(std::distance(finished, calls.end()), 3) << "the finish was not reported";
  EXPECT_EQ(finished[0], R"(attribution.SendEvent {"name":"af_level_achieved","values":{"af_level":"4","af_score":"10"}})");
  EXPECT_EQ(finished[1], R"(attribution.SendEvent {"name":"Level_finish_4","values":{"af_level":"4"}})");
  EXPECT_EQ(finished[2], R"(analytics.LogEvent {"name":"Level-Complete","parameter":"Level no","value":4})");
  for (const auto& c : calls) EXPECT_EQ(c.find("af_tutorial_completion"), std::string::npos) << c;
  EXPECT_EQ(engine::Prefs::GetInt(keys::LevelNumber), kWorldGate + 1);
}

// The interstitial covers the screen until the player closes it; then the next one loads, and
// the next completed level shows it.
TEST_F(LevelProgress, EveryCompletedLevelShowsTheInterstitialOnceThePlayerClosedTheLast) {
  LoadGame();
  ASSERT_NO_FATAL_FAILURE(Finish());
  engine::LocalAdNetwork* ads = engine::Services::Get().localAds();
  ASSERT_NE(ads, nullptr);
  ASSERT_TRUE(StepUntil([&] { return ads->IsInterstitialShowing(); }, 1.0f));
  ads->CloseInterstitial();
  StepSeconds(0.5f);
  ASSERT_NO_FATAL_FAILURE(Next());
  ASSERT_NO_FATAL_FAILURE(Finish());  // the Left bend, held at the starting speed, keeps its riders
  StepSeconds(0.5f);

  const auto& log = engine::Services::Get().log();
  EXPECT_EQ(log.Count("ads", "ShowInterstitial"), 2);
  std::vector<std::string> shows;
  for (const auto& c : log.calls())
    if (c.service == "attribution" && c.args["name"] == "af_ad_interstital_show") shows.push_back(c.args["values"].dump());
  EXPECT_EQ(shows, (std::vector<std::string>{R"({"af_level":"2"})", R"({"af_level":"3"})"}));
}

// The banner comes up at the bottom centre once the ad SDK says it is ready, and stays through
// the reloads of the game scene.
TEST_F(LevelProgress, TheBannerStaysAtTheBottomCentre) {
  LoadGame();
  engine::LocalAdNetwork* ads = engine::Services::Get().localAds();
  ASSERT_NE(ads, nullptr);
  ASSERT_TRUE(StepUntil([&] { return ads->IsBannerVisible(); }, 1.0f)) << "no banner";
  ASSERT_NO_FATAL_FAILURE(Finish());
  ASSERT_NO_FATAL_FAILURE(Next());
  StepSeconds(0.5f);

  EXPECT_TRUE(ads->IsBannerVisible());
  ASSERT_FALSE(ads->banners().empty());
  for (const auto& banner : ads->banners()) {
    EXPECT_EQ(banner.position, engine::BannerPosition::BottomCenter);
    EXPECT_EQ(banner.background, (engine::Color{0.0f, 0.0f, 0.0f, 1.0f}));
  }
}

}  // namespace
}  // namespace holdline::e2e
