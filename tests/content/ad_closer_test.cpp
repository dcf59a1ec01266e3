// The autopilot's ad closer: in a headless scene with a button under the ad, it waits out the
// countdown, closes the ad with a tap on its close button and leaves the button alone.
#include "content/autopilot/ad_closer.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/services/services.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/vehicle/drag_input.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

constexpr const char* kUnit = "fedcba9876543210";

class AdCloserTest : public holdline::testing::EngineTest {
 protected:
  void SetUp() override {
    engine::GameObject* root = Make("Canvas");
    root->AddComponent<engine::Canvas>();
    root->AddComponent<engine::RectTransform>();
    under = Make("Under", &root->transform());
    under->AddComponent<engine::RectTransform>(
        engine::RectTransformDesc{.anchorMin = {0, 0}, .anchorMax = {1, 1}});
    under->AddComponent<engine::Image>();
    under->AddComponent<engine::Button>()->onClick.Add([this] { ++clicks; });

    ads.onInterstitialHidden.Add([this](const std::string&, const engine::AdInfo&) { ++hidden; });
    ads.SetSdkKey(std::string(86, 'k'));
    ads.InitializeSdk();
    ads.LoadInterstitial(kUnit);
    ASSERT_TRUE(driver.StepUntil([&] { return ads.IsInterstitialReady(kUnit); }, 1.0f));
  }
  // Frames with the closer called before each, as the autopilot does; the seconds it took.
  float CloseWithin(float seconds) {
    const float frame = driver.frameTime();
    for (float t = 0.0f; t < seconds; t += frame) {
      if (!content::CloseShownAd(driver)) return t;
      driver.Step();
    }
    return -1.0f;
  }
  engine::AdMediation& ads = engine::Services::Get().ads();
  engine::GameObject* under = nullptr;  // a button over the whole screen
  int clicks = 0;
  int hidden = 0;
};

TEST_F(AdCloserTest, ClosesTheShownAdOnceItsCountdownIsOver) {
  EXPECT_FALSE(content::CloseShownAd(driver)) << "no ad: nothing to do";
  engine::Time::SetTimeScale(0.0f);  // the game is paused under it
  ads.ShowInterstitial(kUnit);
  const float took = CloseWithin(8.0f);
  ASSERT_GE(took, 0.0f) << "the ad is still up";
  EXPECT_GE(took, engine::LocalAdNetwork::kCloseDelaySeconds);
  EXPECT_LT(took, engine::LocalAdNetwork::kCloseDelaySeconds + 0.2f);
  driver.Step();
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(clicks, 0) << "the tap went through the ad";
  EXPECT_FALSE(engine.input().PointerCaptured());

  driver.Tap(driver.ScreenCentre());  // the game's UI has its pointer back
  EXPECT_EQ(clicks, 1);
}

TEST_F(AdCloserTest, LetsGoOfAPointerHeldWhenTheAdCame) {
  driver.PointerDown(driver.ScreenCentre());
  driver.Step();
  ads.ShowInterstitial(kUnit);
  ASSERT_GE(CloseWithin(8.0f), 0.0f);
  EXPECT_FALSE(engine.input().RawPointerHeld());
  driver.Step(2);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(hidden, 1);
}

// The bus's hold reader, polled each frame as the bus polls it: the finger on the screen when
// the ad comes is let go of, and the closer's tap never reads as a hold.
TEST_F(AdCloserTest, TheGamesHoldLetsGoWhileTheAdShows) {
  Kestrova::CharacterController3::DragInput hold(1.0f);
  auto frame = [&] {
    driver.Step();
    if (!engine::EventSystem::IsPointerOverUI()) hold.Calculate();
  };
  under->SetActive(false);  // the pointer is on the game, not on its UI
  driver.PointerDown(driver.ScreenCentre());
  frame();
  ASSERT_TRUE(hold.Hold());
  ads.ShowInterstitial(kUnit);
  frame();
  EXPECT_FALSE(hold.Hold()) << "still held under the ad";
  bool heldMeanwhile = false;
  while (content::CloseShownAd(driver)) {
    frame();
    heldMeanwhile = heldMeanwhile || hold.Hold();
  }
  frame();
  EXPECT_FALSE(heldMeanwhile);
  EXPECT_FALSE(hold.Hold());
  EXPECT_EQ(hidden, 1);
}

}  // namespace
