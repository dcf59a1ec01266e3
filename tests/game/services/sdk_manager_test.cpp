/*
 * Checks the manager that starts the social, analytics, remote config and attribution services and
 * reports levels, tutorials and ad revenue to them. Its start-up is a chain of requests whose
 * answers arrive on later frames, so the tests step a few frames and then compare the recorded
 * calls in order. Other tests call the reporting methods directly, make a service fail or answer
 * late, or destroy the manager while a request is open. Because scene loads replace the manager,
 * several tests also check that the old one falls silent.
 */
#include "game/services/sdk_manager.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/game/services/sdk_fixture.hpp"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

using engine::AdFormat;
using engine::DependencyStatus;

class SdkManagerTest : public holdline::testing::SdkTest {};

TEST_F(SdkManagerTest, StartUpReachesTheServicesInOrderAndStartsTheStoredLevelPlusOne) {
  StoreLevel(4);
  SdkManager* manager = MakeManager(/*withInterstitial=*/false);
  EXPECT_EQ(SdkManager::instance.Get(), manager);
  // The status begins as a failure value, so the Available seen later must have come from the
  // check.
  EXPECT_EQ(manager->dependencyStatus, DependencyStatus::UnavailableOther);
  driver.Step(4);

  // The analytics check is requested before the social SDK has answered, which is why its call
  // stands between Init and the second IsInitialized. The level event carries 5, the stored 4 plus
  // one.
  EXPECT_THAT(CallsButAds(),
              ElementsAre(R"(social.IsInitialized {"result":false})", "social.Init {}",
                          "analytics.CheckAndFixDependencies {}",
                          // the social SDK's init callback
                          R"(social.IsInitialized {"result":true})", "social.ActivateApp {}",
                          R"(remoteConfig.SetDefaultsAsync {"defaults":{"config_test_string":)"
                          R"("default local string","config_test_int":1,"config_test_float":1.0,)"
                          R"("config_test_bool":false}})",
                          R"(attribution.SendEvent {"name":"cd_app_opened","values":{}})",
                          R"(analytics.LogEvent {"name":"Level-Start","parameter":"Level no","value":5})"));
  EXPECT_EQ(manager->dependencyStatus, DependencyStatus::Available);
  EXPECT_TRUE(manager->isRemoteConfigReady);
  EXPECT_EQ(log.Count("RemoteConfig configured and ready!"), 1);
  EXPECT_EQ(services.localSocial()->activations(), 1);
}

TEST_F(SdkManagerTest, EachSceneLoadRunsTheStartUpAgainAndEachDestructionEndsTheLevel) {
  // The builder runs again on every load of this scene, so each load gets a manager of its own.
  engine.scenes().Register("GameScene", [this] { MakeManager(false); });
  engine.scenes().LoadSceneNow("GameScene");
  driver.Step(4);
  // Held as a Ref and not as a plain pointer, because it has to be tested after its object is
  // destroyed.
  const engine::Ref<SdkManager> first = SdkManager::instance;
  services.log().Clear();

  engine.scenes().LoadScene("GameScene");
  driver.Step(4);

  EXPECT_FALSE(first) << "the first scene's manager outlived its scene";
  EXPECT_TRUE(SdkManager::instance);
  // The social SDK stays initialised across scenes, so the second start skips Init and activates
  // the app at once, ahead of the analytics check. Nothing is stored in this test, so the level
  // reported is 1.
  EXPECT_THAT(CallsButAds(),
              ElementsAre(R"(analytics.LogEvent {"name":"level_end"})",  // the old manager
                          R"(social.IsInitialized {"result":true})", "social.ActivateApp {}",
                          "analytics.CheckAndFixDependencies {}", ::testing::StartsWith("remoteConfig."),
                          R"(attribution.SendEvent {"name":"cd_app_opened","values":{}})",
                          R"(analytics.LogEvent {"name":"Level-Start","parameter":"Level no","value":1})"));

  // The hide-game callback given to the SDK by the first manager still pauses the game.
  services.localSocial()->SimulateHideGame(false);
  driver.Step();
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

// One status the check can answer with, and the error line the manager must log for it.
struct FailedCheck {
  DependencyStatus status;
  const char* line;
};

class DependencyCheckFails : public SdkManagerTest, public ::testing::WithParamInterface<FailedCheck> {};

TEST_P(DependencyCheckFails, LogsTheStatusAndSkipsTheDefaultsAndTheStartEvents) {
  // Set before the manager exists, so that the check in its start-up already gets this answer.
  services.localAnalytics()->SetDependencyStatus(GetParam().status);
  SdkManager* manager = MakeManager(false);
  driver.Step(4);

  EXPECT_EQ(manager->dependencyStatus, GetParam().status);
  EXPECT_FALSE(manager->isRemoteConfigReady);
  EXPECT_TRUE(log.Has(GetParam().line));
  // The failed check is the one error; skipping the steps that depend on it must not log more.
  EXPECT_EQ(log.ErrorCount(), 1);
  EXPECT_EQ(services.log().Count("remoteConfig", "SetDefaultsAsync"), 0);
  EXPECT_TRUE(Events().empty());

  // Reporting a finished level does not depend on the check.
  manager->TutorialCompleted(true);
  manager->LevelFinish(2);
  // One tutorial event plus the three events of a finished level.
  EXPECT_EQ(Events().size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, DependencyCheckFails,
    ::testing::Values(FailedCheck{DependencyStatus::UnavailableMissing,
                                  "Could not resolve all Local Analytics dependencies: UnavailableMissing"},
                      FailedCheck{DependencyStatus::UnavailableOther,
                                  "Could not resolve all Local Analytics dependencies: UnavailableOther"},
                      FailedCheck{
                          DependencyStatus::UnavailableUpdateRequired,
                          "Could not resolve all Local Analytics dependencies: UnavailableUpdateRequired"}));

TEST_F(SdkManagerTest, ASocialSdkThatFailsToInitialiseLogsOneLineAndTheStartGoesOn) {
  // The social SDK and the analytics check run independently: a failure here costs the activation,
  // yet Level-Start is still sent.
  services.localSocial()->SetInitSucceeds(false);
  MakeManager(false);
  driver.Step(4);
  EXPECT_EQ(log.Count("Failed to initialize the social SDK"), 1);
  EXPECT_EQ(services.log().Count("social", "ActivateApp"), 0);
  EXPECT_EQ(services.log().Count("analytics", "LogEvent", "Level-Start"), 1);
}

TEST_F(SdkManagerTest, TheSocialSdkCoveringTheGamePausesItAndUncoveringSetsTheScaleToExactlyOne) {
  MakeManager(false);
  driver.Step(2);
  // Starts from a scale other than one, to tell setting it to exactly one from restoring the
  // earlier value: after uncovering, the result must be 1.0 and not 0.5.
  engine::Time::SetTimeScale(0.5f);
  // The argument says whether the game is visible: false covers it and pauses, true uncovers it.
  services.localSocial()->SimulateHideGame(false);
  driver.Step();
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  services.localSocial()->SimulateHideGame(true);
  driver.Step();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// A level number passed to LevelFinish and the events it must send, in order.
struct Finish {
  int lev;
  std::vector<std::string> events;
};

class LevelFinishes : public SdkManagerTest, public ::testing::WithParamInterface<Finish> {};

TEST_P(LevelFinishes, SendsTheAchievedTheNumberedFinishAndTheCompleteEventsThenAsksForOneAd) {
  // There is an interstitial but no banner to start the SDK, so its load stays pending and the
  // readiness check answers no.
  SdkManager* manager = MakeManager();
  driver.Step(4);
  services.log().Clear();

  manager->LevelFinish(GetParam().lev);

  EXPECT_THAT(Events(), ElementsAreArray(GetParam().events));
  // The ad request comes last: one readiness check (nothing loaded yet, so nothing shown).
  ASSERT_FALSE(services.log().calls().empty());
  // The last entry across all services, which proves that the events went out before the ad was
  // asked for.
  EXPECT_EQ(services.log().calls().back().call, "IsInterstitialReady");
  EXPECT_EQ(AdCalls("IsInterstitialReady"), 1);
  EXPECT_EQ(AdCalls("ShowInterstitial"), 0);
}

// The number is sent as passed, without the plus one that Level-Start adds, so level 0 is reported
// as 0. The score is 10 whatever the level.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelFinishes,
    ::testing::Values(
        Finish{
            0,
            {R"(attribution.SendEvent {"name":"af_level_achieved","values":{"af_level":"0","af_score":"10"}})",
             R"(attribution.SendEvent {"name":"Level_finish_0","values":{"af_level":"0"}})",
             R"(analytics.LogEvent {"name":"Level-Complete","parameter":"Level no","value":0})"}},
        Finish{
            4,
            {R"(attribution.SendEvent {"name":"af_level_achieved","values":{"af_level":"4","af_score":"10"}})",
             R"(attribution.SendEvent {"name":"Level_finish_4","values":{"af_level":"4"}})",
             R"(analytics.LogEvent {"name":"Level-Complete","parameter":"Level no","value":4})"}},
        Finish{
            137,
            {R"(attribution.SendEvent {"name":"af_level_achieved","values":{"af_level":"137","af_score":"10"}})",
             R"(attribution.SendEvent {"name":"Level_finish_137","values":{"af_level":"137"}})",
             R"(analytics.LogEvent {"name":"Level-Complete","parameter":"Level no","value":137})"}}));

TEST_F(SdkManagerTest, WithoutAnInterstitialTheFinishIsReportedAndNoAdIsRequested) {
  SdkManager* manager = MakeManager(/*withInterstitial=*/false);
  driver.Step(4);
  services.log().Clear();
  manager->LevelFinish(3);
  // The same three events as with an interstitial; the missing one is skipped without an error.
  EXPECT_EQ(Events().size(), 3u);
  EXPECT_EQ(AdCalls("IsInterstitialReady"), 0);
  EXPECT_EQ(log.ErrorCount(), 0);
}

// No frame is stepped here, so the events must be sent inside the calls themselves, without
// waiting for the start-up. The flag travels as the text True or False.
TEST_F(SdkManagerTest, TutorialAndAdShowEventsCarryTheirValuesInOrder) {
  SdkManager* manager = MakeManager(false);
  manager->TutorialCompleted(true);
  manager->TutorialCompleted(false);
  manager->InterstitialShowToUser(5);
  EXPECT_THAT(
      Events(),
      ElementsAre(R"(attribution.SendEvent {"name":"af_tutorial_completion","values":{"af_success":"True",)"
                  R"("af_tutorial_id":"1","af_content":"GettingStarted"}})",
                  R"(attribution.SendEvent {"name":"af_tutorial_completion","values":{"af_success":"False",)"
                  R"("af_tutorial_id":"1","af_content":"GettingStarted"}})",
                  R"(attribution.SendEvent {"name":"af_ad_interstital_show","values":{"af_level":"5"}})"));
}

class RevenueOfEachFormat : public SdkManagerTest, public ::testing::WithParamInterface<AdFormat> {};

TEST_P(RevenueOfEachFormat, BecomesExactlyOneImpressionWithSixParametersInOrder) {
  engine.scenes().Register("GameScene", [this] { MakeManager(false); });
  engine.scenes().LoadSceneNow("GameScene");
  driver.Step(4);
  // A reload replaces the manager; the old one must not report the revenue a second time.
  engine.scenes().LoadScene("GameScene");
  driver.Step(4);
  services.log().Clear();

  // 0.125 is exact in binary, so the comparison with the reported value below can demand equality.
  ads().PayRevenue(GetParam(), "1111222233334444", 0.125);
  driver.Step();

  // A count of two would mean that the replaced manager is still subscribed to revenue.
  ASSERT_EQ(services.log().Count("analytics", "LogEvent", "ad_impression"), 1);
  const auto* call = services.log().Find("analytics", "LogEvent", "ad_impression");
  // The parameters form a list, not a map, so their order is checked along with their names.
  const auto& p = call->args["parameters"];
  ASSERT_EQ(p.size(), 6u);
  const char* names[] = {"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(p[i]["name"], names[i]);
  EXPECT_EQ(p[0]["value"], "TestMediation");
  EXPECT_EQ(p[1]["value"], engine::LocalAdNetwork::kNetworkName);
  EXPECT_EQ(p[2]["value"], "1111222233334444");
  EXPECT_EQ(p[3]["value"], engine::AdFormatName(GetParam()));
  // The revenue must stay a number, while the other five parameters are text.
  EXPECT_TRUE(p[4]["value"].is_number_float());
  EXPECT_EQ(p[4]["value"].get<double>(), 0.125);
  EXPECT_EQ(p[5]["value"], "USD");
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u}) EXPECT_TRUE(p[i]["value"].is_string()) << names[i];
}

INSTANTIATE_TEST_SUITE_P(Formats, RevenueOfEachFormat,
                         ::testing::Values(AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner,
                                           AdFormat::MRec));

TEST_F(SdkManagerTest, DestroyingTheManagerLogsOneLevelEndAndStopsItsRevenueReports) {
  SdkManager* manager = MakeManager(false);
  driver.Step(4);
  services.log().Clear();
  // Destroying the object is what ends the level here; LevelFinish is not called, so level_end is
  // the one event expected.
  engine::Destroy(&manager->gameObject());
  driver.Step();
  EXPECT_THAT(CallsButAds(), ElementsAre(R"(analytics.LogEvent {"name":"level_end"})"));

  // Paid after the manager is gone, so no listener should turn it into an impression.
  ads().PayRevenue(AdFormat::Banner, "1111222233334444", 0.5);
  driver.Step();
  EXPECT_EQ(services.log().Count("analytics", "LogEvent", "ad_impression"), 0);
}

TEST_F(SdkManagerTest, ACheckAnsweredAfterTheManagerIsGoneIsIgnored) {
  // The first step sends the check and the manager is destroyed before the answer. Five more
  // frames pass the three-frame delay, so the answer does arrive, with no manager left to act on
  // it.
  services.localAnalytics()->SetCheckDelayFrames(3);
  SdkManager* manager = MakeManager(false);
  driver.Step();
  engine::Destroy(&manager->gameObject());
  driver.Step(5);
  EXPECT_EQ(services.log().Count("remoteConfig", "SetDefaultsAsync"), 0);
  EXPECT_EQ(services.log().Count("analytics", "LogEvent", "Level-Start"), 0);
}

}  // namespace
