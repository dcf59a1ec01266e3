/*
 * Checks the interstitial's cycle of loading, showing, closing and loading again against the local
 * ad network. A finished level reaches the interstitial through the manager, or a test calls
 * InterstitialGameAd directly; the network answers on later frames, which is why steps stand
 * between a request and its result. Tests often clear the service log first, so that counts cover
 * just what follows. MakeAds includes the banner that starts the SDK, while MakeManager does not,
 * so loads made under MakeManager stay pending.
 */
#include "game/services/interstitial.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/game/services/sdk_fixture.hpp"

namespace {

using engine::LocalAdNetwork;
using State = engine::LocalAdNetwork::InterstitialState;

class InterstitialTest : public holdline::testing::SdkTest {
 protected:
  State state() { return ads().interstitialState(holdline::testing::kInterId); }
  // Gives up after two seconds of game time, so callers assert on the result rather than assume an
  // ad is ready.
  bool StepUntilReady() {
    return driver.StepUntil([&] { return state() == State::Ready; }, 2.0f);
  }
};

// The wait doubles with the number of failures until 64 seconds: 3 failures give 8, 6 give 64, and
// 7 would give 128 but stay at 64. The entry for 1000 checks that a huge count still gives the
// cap, although two to that power does not fit in a float.
TEST(InterstitialRetryDelay, DoublesFromTwoSecondsAndSettlesAtSixtyFour) {
  const std::pair<int, float> table[] = {{1, 2.0f},  {2, 4.0f},  {3, 8.0f},  {4, 16.0f},
                                         {5, 32.0f}, {6, 64.0f}, {7, 64.0f}, {1000, 64.0f}};
  for (const auto& [failures, seconds] : table)
    EXPECT_EQ(Interstitial::RetryDelay(failures), seconds) << failures;
}

TEST_F(InterstitialTest, LoadsOnItsFirstFrameWithoutWaitingForTheSdk) {
  MakeManager();  // no banner: nobody initialises the SDK
  driver.Step();
  EXPECT_EQ(AdCalls("LoadInterstitial"), 1);
  EXPECT_EQ(AdCalls("InitializeSdk"), 0);
  EXPECT_EQ(state(), State::Loading);  // the SDK holds the load until it starts
}

TEST_F(InterstitialTest, ShowsOnAFinishedLevelReportsTheShowAndReloadsWhenClosed) {
  StoreLevel(4);
  SdkManager* manager = MakeAds();
  ASSERT_TRUE(StepUntilReady());
  // Drops the first load from the record, so the load counts below start at zero.
  services.log().Clear();

  manager->LevelFinish(4);
  EXPECT_EQ(AdCalls("ShowInterstitial"), 1);
  const auto* show = services.log().Find("ads", "ShowInterstitial");
  EXPECT_EQ(show->args["placement"], "");
  EXPECT_EQ(show->args["customData"], "");
  driver.Step(2);
  ASSERT_TRUE(ads().IsInterstitialShowing());
  const auto* shown = services.log().Find("attribution", "SendEvent", "af_ad_interstital_show");
  ASSERT_NE(shown, nullptr);
  // One more than the 4 that is both stored and passed to LevelFinish.
  EXPECT_EQ(shown->args["values"]["af_level"], "5");
  // While the ad is on screen no new load is made; closing it is what triggers the next one.
  EXPECT_EQ(AdCalls("LoadInterstitial"), 0);

  ads().CloseInterstitial();
  driver.Step(2);
  EXPECT_EQ(AdCalls("LoadInterstitial"), 1);
  EXPECT_TRUE(StepUntilReady());
}

TEST_F(InterstitialTest, NotReadyWhenTheLevelEndsMeansNoAdNoLogAndNoCatchUp) {
  ads().SetLoadsFail(true);
  SdkManager* manager = MakeAds();
  driver.Step(3);
  log.Clear();
  manager->LevelFinish(1);
  ads().SetLoadsFail(false);
  // Three seconds cover the two-second wait after the first failure, plus the load itself.
  driver.StepSeconds(3.0f);  // the retry loads one
  ASSERT_EQ(state(), State::Ready);
  // The chance passed when the level ended: an ad that becomes ready later is kept and not shown
  // by itself.
  EXPECT_EQ(AdCalls("ShowInterstitial"), 0);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(InterstitialTest, FailedLoadsRetryAfterCappedDoublingWaitsThatASuccessResets) {
  driver.SetFrameTime(0.25f);  // exact in binary, so waits land on whole frames
  ads().SetLoadsFail(true);
  std::vector<std::int64_t> failedAt;
  ads().onInterstitialLoadFailed.Add(
      [&](const std::string&, const engine::AdError&) { failedAt.push_back(engine::Time::frameCount()); });
  // Reads the frame of each recorded load afresh on every call, so later uses see loads made in
  // the meantime.
  auto loadFrames = [&] {
    std::vector<std::int64_t> out;
    for (const auto& c : services.log().calls())
      if (c.call == "LoadInterstitial") out.push_back(c.frame);
    return out;
  };
  auto* inter = MakeAds()->inter.Get();

  // Seven waits lie between the first and the eighth failure, 2+4+8+16+32+64+64 = 190 seconds,
  // well inside the limit.
  ASSERT_TRUE(driver.StepUntil([&] { return failedAt.size() == 8; }, 400.0f));
  EXPECT_EQ(inter->retryAttempt, 8);
  const auto loads = loadFrames();
  std::vector<float> waits;
  // The load at index 0 is the first attempt, so the retry that answers failure i is load i + 1. A
  // gap of 8 frames times 0.25 is a wait of 2 seconds.
  for (std::size_t i = 0; i + 1 < failedAt.size(); ++i)
    waits.push_back(static_cast<float>(loads[i + 1] - failedAt[i]) * 0.25f);
  EXPECT_THAT(waits, ::testing::ElementsAre(2, 4, 8, 16, 32, 64, 64));

  // The eighth retry succeeds; the next failure waits 2 seconds again.
  ads().SetLoadsFail(false);
  // The wait after the eighth failure is again 64 seconds, so the limit has to be longer than
  // that.
  ASSERT_TRUE(driver.StepUntil([&] { return state() == State::Ready; }, 70.0f));
  EXPECT_EQ(inter->retryAttempt, 0);
  // Set before the ad is closed, because closing starts the load that is meant to fail.
  ads().FailNextLoads(1);
  inter->InterstitialGameAd();
  driver.Step(2);
  ads().CloseInterstitial();
  ASSERT_TRUE(driver.StepUntil([&] { return failedAt.size() == 9; }, 5.0f));
  const std::int64_t failed = failedAt.back();
  // The failure is known before its retry is made, so step on until a load newer than the failure
  // appears.
  ASSERT_TRUE(driver.StepUntil([&] { return loadFrames().back() > failed; }, 5.0f));
  EXPECT_EQ(static_cast<float>(loadFrames().back() - failed) * 0.25f, 2.0f);
  EXPECT_EQ(inter->retryAttempt, 1);
}

TEST_F(InterstitialTest, ADisplayFailureReloadsAtOnce) {
  SdkManager* manager = MakeAds();
  ASSERT_TRUE(StepUntilReady());
  services.log().Clear();
  ads().FailNextDisplay();
  manager->LevelFinish(0);
  driver.Step(2);
  EXPECT_EQ(services.log().Count("attribution", "SendEvent", "af_ad_interstital_show"), 0);
  // The reload comes within two frames, without a close and without the two-second wait that a
  // failed load would bring.
  EXPECT_EQ(AdCalls("LoadInterstitial"), 1);
  EXPECT_TRUE(StepUntilReady());
}

TEST_F(InterstitialTest, ADisplayWithoutAManagerReportsNothing) {
  // Built by hand because both fixture helpers add an SdkManager. The banner is still needed, as
  // it starts the SDK and lets the load finish.
  engine.BeginBuild();
  auto* object = engine::GameObject::Create("Ads");
  object->AddComponent<Banner>();
  auto* inter = object->AddComponent<Interstitial>();
  engine.EndBuild();
  SdkManager::instance = nullptr;
  ASSERT_TRUE(StepUntilReady());
  inter->InterstitialGameAd();
  driver.Step(2);
  // The missing manager costs just the report; the ad itself is shown as usual.
  EXPECT_TRUE(ads().IsInterstitialShowing());
  EXPECT_EQ(services.log().Count("attribution", "SendEvent"), 0);
}

TEST_F(InterstitialTest, ADisabledInterstitialNoLongerHearsTheSdk) {
  auto* inter = MakeAds()->inter.Get();
  ASSERT_TRUE(StepUntilReady());
  inter->InterstitialGameAd();
  driver.Step(2);
  // Disabled while the ad is on screen, so the close that follows would bring a reload if the
  // component were still listening.
  inter->SetEnabled(false);
  services.log().Clear();
  ads().CloseInterstitial();
  driver.Step(2);
  EXPECT_EQ(AdCalls("LoadInterstitial"), 0);
  EXPECT_EQ(services.log().Count("attribution", "SendEvent"), 0);
}

TEST_F(InterstitialTest, WithoutAWellFormedAdUnitIdItStaysOffWithOneLine) {
  engine::ServiceSettings s = services.settings();
  s.interstitialAdUnitId.clear();
  services.Configure(s);
  SdkManager* manager = MakeAds();
  driver.Step(5);
  manager->LevelFinish(0);
  EXPECT_EQ(log.Count("Interstitial: no interstitial ad-unit id of 16 lowercase hex digits is set; "
                      "interstitials stay off"),
            1);
  EXPECT_EQ(AdCalls("LoadInterstitial"), 0);
  // Even the readiness question is skipped when the id is missing.
  EXPECT_EQ(AdCalls("IsInterstitialReady"), 0);
}

TEST_F(InterstitialTest, AnIdSetByTheSceneWinsOverTheSettings) {
  engine.BeginBuild();
  auto* inter = engine::GameObject::Create("Ads")->AddComponent<Interstitial>();
  // Assigned before the build ends and before the first frame, on which the load is made.
  inter->adUnitId = "9999888877776666";
  engine.EndBuild();
  driver.Step();
  ASSERT_NE(services.log().Find("ads", "LoadInterstitial"), nullptr);
  // The log shows a placeholder instead of the id, so the line after this asks the network which
  // unit is really loading.
  EXPECT_EQ(services.log().Find("ads", "LoadInterstitial")->args["adUnitId"], "<interstitial ad unit>");
  EXPECT_EQ(ads().interstitialState("9999888877776666"), State::Loading);
}

}  // namespace
