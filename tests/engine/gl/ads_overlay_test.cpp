#include <gtest/gtest.h>

#include <string>

#include "engine/services/services.hpp"
#include "tests/engine/gl/gl_fixture.hpp"
#include "tests/engine/gl/png_dump.hpp"

using namespace engine;
using holdline::testing::Brightness;
using holdline::testing::MaybeSavePng;
using holdline::testing::Near;

namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBlack{0, 0, 0, 1};
constexpr const char* kBannerUnit = "0123456789abcdef";
constexpr const char* kInterstitialUnit = "fedcba9876543210";

// A white scene under the simulated ad network.
class AdsOverlayTest : public holdline::testing::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    MakeCamera({0, 0, -10}, {0, 0, 0}, {.clearFlags = CameraClear::SolidColor, .backgroundColor = kWhite});
    ads = &Services::Get().ads();
  }
  // Rows of the frame from y0 to y1 whose every sampled pixel matches the colour.
  static bool RowsAre(const PixelImage& image, int y0, int y1, Color c) {
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < kWidth; x += 5)
        if (!Near(image, x, y, c, 12)) return false;
    return true;
  }
  static int DarkPixels(const PixelImage& image, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += Brightness(image, x, y) < 3 * 100;
    return n;
  }
  AdMediation* ads = nullptr;
};

// The banner's strip: its background across the screen at its position, with a card marked
// "Ad" in it; hiding the banner takes it away.
TEST_F(AdsOverlayTest, AVisibleBannerShowsAsAStripAtItsPosition) {
  EXPECT_TRUE(RowsAre(RenderFrame(), 0, kHeight, kWhite));
  EXPECT_FALSE(renderer.ads().bannerShown());

  ads->CreateBanner(kBannerUnit, BannerPosition::BottomCenter);
  ads->SetBannerBackgroundColor(kBannerUnit, kBlack);
  EXPECT_TRUE(RowsAre(RenderFrame(), 0, kHeight, kWhite));  // created, not shown yet
  ads->ShowBanner(kBannerUnit);
  PixelImage image = RenderFrame();
  MaybeSavePng(image, "banner_bottom");
  EXPECT_TRUE(renderer.ads().bannerShown());
  const int strip = 25;  // 0.14 of 180 pixels
  EXPECT_TRUE(Near(image, 0, strip / 2, kBlack, 12));
  EXPECT_TRUE(Near(image, kWidth - 1, strip / 2, kBlack, 12));
  EXPECT_TRUE(RowsAre(image, strip + 1, kHeight, kWhite));
  // The card is light, holding the yellow badge and dark letters.
  EXPECT_GT(Brightness(image, kWidth - 30, strip / 2), 3 * 200);
  EXPECT_GT(DarkPixels(image, 20, 3, kWidth - 20, strip - 3), 20);
  int badge = 0;
  for (int x = 0; x < kWidth; ++x)
    badge += image.Channel(x, strip / 2, 0) > 220 && image.Channel(x, strip / 2, 2) < 100;
  EXPECT_GT(badge, 3);

  ads->CreateBanner(kBannerUnit, BannerPosition::TopCenter);
  image = RenderFrame();
  EXPECT_TRUE(Near(image, 0, kHeight - strip / 2, kBlack, 12));
  EXPECT_TRUE(RowsAre(image, 0, kHeight - strip - 1, kWhite));

  ads->HideBanner(kBannerUnit);
  EXPECT_TRUE(RowsAre(RenderFrame(), 0, kHeight, kWhite));
  EXPECT_FALSE(renderer.ads().bannerShown());
}

// A shown interstitial covers the frame with a card whose close button counts the network's
// seconds down (real time: the game is paused meanwhile) and then offers to close, where the
// network takes the tap; closing it gives the frame back.
TEST_F(AdsOverlayTest, AShownInterstitialCoversTheFrameWithACountdown) {
  Time::SetTimeScale(0.0f);
  ads->SetSdkKey(std::string(86, 'k'));
  ads->InitializeSdk();
  ads->LoadInterstitial(kInterstitialUnit);
  ASSERT_TRUE(driver.StepUntil([&] { return ads->IsInterstitialReady(kInterstitialUnit); }, 1.0f));
  EXPECT_TRUE(RowsAre(RenderFrame(), 0, kHeight, kWhite));  // loaded is not shown
  ads->ShowInterstitial(kInterstitialUnit);
  auto* network = Services::Get().localAds();
  ASSERT_TRUE(driver.StepUntil([&] { return network->IsInterstitialShowing(); }, 1.0f));

  PixelImage image = RenderFrame();
  MaybeSavePng(image, "interstitial_counting");
  const AdOverlay& overlay = renderer.ads();
  EXPECT_TRUE(overlay.interstitialShown());
  EXPECT_EQ(overlay.closeCountdown(), 5);
  EXPECT_FALSE(overlay.closable());
  // The dimmed margin beside the card, and the card itself.
  EXPECT_LT(Brightness(image, 3, kHeight / 2), 3 * 50);
  EXPECT_GT(Brightness(image, kWidth / 2, kHeight / 4), 3 * 200);
  const Rect close = overlay.closeButton();
  EXPECT_EQ(close, LocalAdNetwork::InterstitialLayoutFor({kWidth, kHeight}).closeButton);
  EXPECT_GT(close.x, kWidth / 2);
  EXPECT_GT(close.y, kHeight / 2);
  EXPECT_GT(Brightness(image, static_cast<int>(close.x + close.width * 0.25f), static_cast<int>(close.center().y)),
            3 * 200);

  driver.StepSeconds(2.05f);
  RenderFrame();
  EXPECT_EQ(overlay.closeCountdown(), 3);
  EXPECT_EQ(network->CloseCountdown(), 3);
  driver.StepSeconds(3.0f);
  image = RenderFrame();
  MaybeSavePng(image, "interstitial_closable");
  EXPECT_TRUE(overlay.closable());

  driver.Tap(close.center());
  EXPECT_TRUE(RowsAre(RenderFrame(), 0, kHeight, kWhite));
  EXPECT_FALSE(overlay.interstitialShown());
}

// The overlay shows whatever countdown the network runs.
TEST_F(AdsOverlayTest, TheCloseButtonShowsTheNetworksCountdown) {
  auto* network = Services::Get().localAds();
  network->SetCloseDelaySeconds(2.0f);
  ads->SetSdkKey(std::string(86, 'k'));
  ads->InitializeSdk();
  ads->LoadInterstitial(kInterstitialUnit);
  ASSERT_TRUE(driver.StepUntil([&] { return ads->IsInterstitialReady(kInterstitialUnit); }, 1.0f));
  ads->ShowInterstitial(kInterstitialUnit);
  RenderFrame();
  EXPECT_EQ(renderer.ads().closeCountdown(), 2);
  driver.StepSeconds(1.05f);
  RenderFrame();
  EXPECT_EQ(renderer.ads().closeCountdown(), 1);
  driver.StepSeconds(1.0f);
  RenderFrame();
  EXPECT_TRUE(renderer.ads().closable());
  EXPECT_TRUE(network->IsInterstitialClosable());
}

}  // namespace
