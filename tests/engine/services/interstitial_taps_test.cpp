// The simulated interstitial as the player meets it: a close countdown on real time, taps on its
// parts, and the pointer kept from the game while it shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.hpp"
#include "engine/services/services.hpp"
#include "tests/engine/services/services_fixture.hpp"

namespace {

using engine::AdInfo;
using engine::InterstitialLayout;
using engine::LocalAdNetwork;
using engine::Vec2;
using holdline::testing::kInterstitialUnit;

class InterstitialTapsTest : public holdline::testing::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    auto& ads = services.ads();
    ads.onInterstitialClicked.Add([this](const std::string&, const AdInfo&) { seen.push_back("clicked"); });
    ads.onInterstitialHidden.Add([this](const std::string&, const AdInfo&) { seen.push_back("hidden"); });
    ads.SetSdkKey(holdline::testing::FakeSdkKey());
    ads.InitializeSdk();
    ads.LoadInterstitial(kInterstitialUnit);
    ASSERT_TRUE(driver.StepUntil([&] { return ads.IsInterstitialReady(kInterstitialUnit); }, 1.0f));
  }
  void Show() {
    services.ads().ShowInterstitial(kInterstitialUnit);
    ASSERT_TRUE(network().IsInterstitialShowing());
  }
  LocalAdNetwork& network() { return *services.localAds(); }
  InterstitialLayout Layout() { return LocalAdNetwork::InterstitialLayoutFor(engine.input().ScreenSize()); }
  // Down at one point, a frame, up at another, a frame.
  void Tap(Vec2 down, Vec2 up) {
    driver.PointerDown(down);
    driver.Step();
    driver.PointerMove(up);
    driver.PointerUp();
    driver.Step();
  }
  std::vector<std::string> seen;
};

TEST_F(InterstitialTapsTest, TheCloseButtonSitsTopRightOnTheScreen) {
  const InterstitialLayout layout = Layout();
  const Vec2 screen = engine.input().ScreenSize();
  EXPECT_GT(layout.closeButton.x, screen.x / 2);
  EXPECT_GT(layout.closeButton.y, screen.y / 2);
  EXPECT_LE(layout.closeButton.max().x, screen.x);
  EXPECT_LE(layout.closeButton.max().y, screen.y);
  EXPECT_GT(layout.closeButton.width, 0.0f);
  EXPECT_TRUE(layout.screen.Contains(layout.card.min()) && layout.screen.Contains(layout.card.max()));
  EXPECT_TRUE(layout.card.Contains(layout.action.center()));
  EXPECT_EQ(LocalAdNetwork::InterstitialLayoutFor({0, 0}).closeButton.width, 0.0f);  // no screen, no button
}

// Five real seconds, paused game or not; a tap on the button before that does nothing.
TEST_F(InterstitialTapsTest, TheCountdownRunsOnRealTimeWhileTheGameIsPaused) {
  engine::Time::SetTimeScale(0.0f);
  Show();
  EXPECT_EQ(network().CloseCountdown(), 5);
  EXPECT_FALSE(network().IsInterstitialClosable());
  driver.StepSeconds(2.05f);
  EXPECT_EQ(network().CloseCountdown(), 3);
  const Vec2 close = Layout().closeButton.center();
  Tap(close, close);
  EXPECT_TRUE(network().IsInterstitialShowing()) << "closed during the countdown";
  driver.StepSeconds(3.0f);
  EXPECT_EQ(network().CloseCountdown(), 0);
  EXPECT_DOUBLE_EQ(network().CloseSecondsLeft(), 0.0);
  EXPECT_TRUE(network().IsInterstitialClosable());

  Tap(close, close);
  EXPECT_FALSE(network().IsInterstitialShowing());
  driver.Step();
  EXPECT_EQ(seen, (std::vector<std::string>{"hidden"}));
  EXPECT_EQ(network().interstitialState(kInterstitialUnit), LocalAdNetwork::InterstitialState::Idle);
  EXPECT_EQ(network().CloseCountdown(), 0);
}

TEST_F(InterstitialTapsTest, TheCloseDelayIsTheNetworks) {
  network().SetCloseDelaySeconds(1.5f);
  Show();
  EXPECT_EQ(network().CloseCountdown(), 2);
  driver.StepSeconds(1.55f);
  EXPECT_TRUE(network().IsInterstitialClosable());
}

// Once closable: what a tap does depends on where it went down and where it came up.
TEST_F(InterstitialTapsTest, ATapClosesOnTheButtonAndClicksOnTheCard) {
  const InterstitialLayout l = Layout();
  const Vec2 close = l.closeButton.center(), card = l.card.center(), action = l.action.center();
  const Vec2 margin{l.card.x * 0.5f, l.screen.height * 0.5f};
  struct Case {
    const char* what;
    Vec2 down, up;
    bool closes;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"on the close button", close, close, true, {"hidden"}},
      {"on the card", card, card, false, {"clicked"}},
      {"on the call to action", action, action, false, {"clicked"}},
      {"on the dimmed margin", margin, margin, false, {}},
      {"from the card onto the button", card, close, false, {}},
      {"from the button onto the card", close, card, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    seen.clear();
    if (!network().IsInterstitialShowing()) {
      services.ads().LoadInterstitial(kInterstitialUnit);
      ASSERT_TRUE(
          driver.StepUntil([&] { return services.ads().IsInterstitialReady(kInterstitialUnit); }, 1.0f));
      Show();
    }
    driver.StepSeconds(5.0f);
    ASSERT_TRUE(network().IsInterstitialClosable());
    Tap(c.down, c.up);
    driver.Step();
    EXPECT_EQ(network().IsInterstitialShowing(), !c.closes);
    EXPECT_EQ(seen, c.events);
  }
}

TEST_F(InterstitialTapsTest, ATapBetweenTwoFramesCloses) {
  Show();
  driver.StepSeconds(5.0f);
  driver.PointerDown(Layout().closeButton.center());
  driver.PointerUp();
  driver.Step();
  EXPECT_FALSE(network().IsInterstitialShowing());
}

// The game reads the pointer as let go while the ad shows, and gets it back with the next press.
TEST_F(InterstitialTapsTest, TheGameDoesNotHoldThePointerWhileTheAdShows) {
  const engine::Input& input = engine.input();
  driver.PointerDown(driver.ScreenCentre());
  driver.Step();
  ASSERT_TRUE(input.PointerHeld());

  Show();
  EXPECT_TRUE(input.PointerCaptured());
  EXPECT_FALSE(input.PointerHeld()) << "taken at once";
  driver.Step();
  EXPECT_TRUE(input.PointerUp()) << "a release, so that readers let go";
  EXPECT_FALSE(input.PointerHeld());
  EXPECT_TRUE(input.RawPointerHeld());
  driver.Step();
  EXPECT_FALSE(input.PointerUp());
  driver.PointerUp();
  driver.Step();
  EXPECT_FALSE(input.PointerUp());
  driver.PointerDown(driver.ScreenCentre());
  driver.Step();
  EXPECT_FALSE(input.PointerDown());
  EXPECT_FALSE(input.PointerHeld());
  driver.PointerUp();

  driver.StepSeconds(5.0f);
  const Vec2 close = Layout().closeButton.center();
  driver.PointerDown(close);
  driver.Step();
  EXPECT_FALSE(input.PointerDown());
  driver.PointerUp();
  driver.Step();
  ASSERT_FALSE(network().IsInterstitialShowing());
  EXPECT_FALSE(input.PointerCaptured());
  EXPECT_FALSE(input.PointerUp()) << "the closing tap is the ad's";
  driver.Step();
  EXPECT_FALSE(input.PointerUp());

  driver.PointerDown(driver.ScreenCentre());
  driver.Step();
  EXPECT_TRUE(input.PointerDown());
  EXPECT_TRUE(input.PointerHeld());
}

// Closed from code while the finger is still down: the rest of that press is nobody's.
TEST_F(InterstitialTapsTest, APressHeldAcrossTheCloseStaysOffTheGame) {
  const engine::Input& input = engine.input();
  Show();
  driver.PointerDown(driver.ScreenCentre());
  driver.Step();
  network().CloseInterstitial();
  driver.Step();
  EXPECT_FALSE(input.PointerHeld());
  EXPECT_TRUE(input.RawPointerHeld());
  driver.PointerUp();
  driver.Step();
  EXPECT_FALSE(input.PointerUp());
  driver.PointerDown(driver.ScreenCentre());
  driver.PointerUp();  // a quick tap reads as down, held and up in one frame
  driver.Step();
  EXPECT_TRUE(input.PointerDown());
  EXPECT_TRUE(input.PointerUp());
}

// Lifted and pressed again between two frames: the new press is the game's, the release is not.
TEST_F(InterstitialTapsTest, APressRightAfterTheOneHeldAcrossTheCloseIsTheGames) {
  const engine::Input& input = engine.input();
  Show();
  driver.PointerDown(driver.ScreenCentre());
  driver.Step();
  network().CloseInterstitial();
  driver.PointerUp();
  driver.PointerDown(driver.ScreenCentre());
  driver.Step();
  EXPECT_TRUE(input.PointerDown());
  EXPECT_TRUE(input.PointerHeld());
  EXPECT_FALSE(input.PointerUp());
}

TEST_F(InterstitialTapsTest, ANetworkThatGoesGivesThePointerBack) {
  Show();
  ASSERT_TRUE(engine.input().PointerCaptured());
  services.SetAds(nullptr);  // a fresh local network in its place
  EXPECT_FALSE(engine.input().PointerCaptured());
  driver.PointerDown(driver.ScreenCentre());
  driver.Step();
  EXPECT_TRUE(engine.input().PointerHeld());
}

}  // namespace
