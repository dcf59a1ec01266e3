/*
 * Drives a Banner component against the local ad network frame by frame and checks which ad calls
 * it makes and when. The fixture configures the services, a test creates the banner and steps the
 * driver, and the expectations read the recorded calls or the network's state. Starting the SDK
 * and creating the banner fall on different frames, so the number of steps before an expectation
 * matters.
 */
#include "game/services/banner.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/game/services/sdk_fixture.hpp"

using ::testing::ElementsAre;

namespace {

class BannerTest : public holdline::testing::SdkTest {
 protected:
  Banner* MakeBanner() { return engine::GameObject::Create("Banner")->AddComponent<Banner>(); }
};

TEST_F(BannerTest, StartsTheSdkThenShowsABlackBannerAtTheBottomCentreOnceInitialised) {
  MakeBanner();
  driver.Step();
  EXPECT_THAT(Calls("ads"), ElementsAre(R"(ads.SetSdkKey {"key":"<sdk key>"})",
                                        R"(ads.SetUserId {"userId":"USER_ID"})", "ads.InitializeSdk {}"));
  EXPECT_FALSE(ads().IsBannerVisible());

  driver.Step(2);
  // The first three calls were matched exactly above, so wildcards stand for them; what counts
  // here is the order of the next three.
  EXPECT_THAT(
      Calls("ads"),
      ElementsAre(::testing::_, ::testing::_, ::testing::_,
                  R"(ads.CreateBanner {"adUnitId":"<banner ad unit>","position":7})",
                  R"(ads.SetBannerBackgroundColor {"adUnitId":"<banner ad unit>","color":[0.0,0.0,0.0,1.0]})",
                  R"(ads.ShowBanner {"adUnitId":"<banner ad unit>"})"));
  const auto* banner = ads().FindBanner(holdline::testing::kBannerId);
  ASSERT_NE(banner, nullptr);
  EXPECT_TRUE(banner->visible);
  EXPECT_EQ(banner->position, engine::BannerPosition::BottomCenter);
  EXPECT_EQ(banner->background, engine::Color::Black());
  EXPECT_EQ(ads().userId(), "USER_ID");
}

class DebuggerSwitch : public BannerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DebuggerSwitch, TheMediationDebuggerOpensOnlyWhenTheDeveloperSettingAsks) {
  // Replaces the settings SetUp made, keeping the same key and ids and changing just the debugger
  // switch.
  Configure(/*debugger=*/GetParam());
  MakeBanner();
  driver.Step(3);
  EXPECT_EQ(ads().debuggerShown(), GetParam() ? 1 : 0);
  if (GetParam()) {
    // Index 3 is the fourth ads call, after the key, the user id and InitializeSdk.
    EXPECT_EQ(Calls("ads").at(3), "ads.ShowMediationDebugger {}");  // right after the start
  }
}

INSTANTIATE_TEST_SUITE_P(OffAndOn, DebuggerSwitch, ::testing::Bool());

TEST_F(BannerTest, WithoutABannerIdTheSdkStartsAndNoBannerIsShown) {
  engine::ServiceSettings s = services.settings();
  // Fails the format in several ways: 15 characters instead of 16, capital letters and dashes.
  s.bannerAdUnitId = "NOT-HEX-0123456";
  services.Configure(s);
  MakeBanner();
  driver.Step(3);
  EXPECT_TRUE(ads().IsInitialized());
  EXPECT_EQ(AdCalls("CreateBanner"), 0);
  EXPECT_EQ(log.Count("Banner: no banner ad-unit id of 16 lowercase hex digits is set; no banner is shown"),
            1);
}

TEST_F(BannerTest, ABannerDestroyedBeforeTheSdkStartsCreatesNothing) {
  // The delay leaves a gap between the request to start and the SDK being ready, and the banner is
  // destroyed inside that gap.
  ads().SetInitDelayFrames(3);
  Banner* banner = MakeBanner();
  driver.Step();
  engine::Destroy(&banner->gameObject());
  driver.Step(3);
  EXPECT_TRUE(ads().IsInitialized());
  EXPECT_EQ(AdCalls("CreateBanner"), 0);
}

TEST_F(BannerTest, TheKeyAndTheAdUnitIdsNeverReachAnyLog) {
  StoreLevel(2);
  SdkManager* manager = MakeAds();
  driver.Step(5);
  manager->LevelFinish(2);
  driver.Step(2);
  ads().CloseInterstitial();
  driver.Step(3);
  // Without a shown interstitial the search below would pass without having covered the calls that
  // carry its id.
  ASSERT_GT(AdCalls("ShowInterstitial"), 0);

  std::string all;
  for (const auto& l : services.log().Lines()) all += l + "\n";
  for (const auto& l : log.Lines()) all += l.text + "\n";
  for (const std::string& secret :
       {holdline::testing::MadeUpSdkKey(), holdline::testing::kBannerId, holdline::testing::kInterId})
    EXPECT_EQ(all.find(secret), std::string::npos) << "a secret leaked";
}

}  // namespace
