// A simulated ad network behind the ad mediation interface, for tests and builds without an ad
// SDK. It records every call the game makes, keeps the banner's state (created, position,
// colour, visible) and each interstitial's (idle, loading, ready, showing), and raises the SDK's
// events on the main thread a few frames later. A shown interstitial is a full-screen ad the
// player closes later: IsInterstitialShowing() / CloseInterstitial() (a front end draws it).
//
// A shown interstitial is modal, as on a phone: it takes the engine's pointer from the game
// (Input::CapturePointer) until it is closed, and works the taps itself. Its close button counts
// down 5 seconds of real time (SetCloseDelaySeconds), so it runs while the game is paused; once
// it is closable, a tap on it (press and release on the button) closes the ad. A tap elsewhere on
// the card clicks the ad (the clicked event; the ad stays up); a tap on the dimmed margin does
// nothing. Where the parts sit on a screen is InterstitialLayoutFor(); a renderer draws that.
//
// Tests steer it: loads may fail (FailNextLoads, SetLoadsFail) and take a number of frames
// (SetLoadDelayFrames); a display may fail (FailNextDisplay); revenue can be paid for any format.
// The SDK key and ad-unit ids it is given are masked in the call log.
#pragma once

#include <memory>
#include <vector>

#include "engine/input/input.hpp"
#include "engine/services/ad_mediation.hpp"
#include "engine/services/service_context.hpp"
#include "engine/ui/rect.hpp"

namespace engine {

// Where a shown interstitial's parts sit on a screen, in pixels from the lower left.
struct InterstitialLayout {
  Rect screen;       // the dimmed backdrop: taps on it outside the card do nothing
  Rect card;         // the ad itself: a tap on it clicks the ad
  Rect action;       // the card's call to action, drawn on the card
  Rect closeButton;  // the screen's top right corner; it wins where it overlaps the card
};

class LocalAdNetwork final : public AdMediation, public PointerOwner {
 public:
  enum class InterstitialState { Idle, Loading, Ready, Showing };
  struct BannerState {
    std::string adUnitId;
    BannerPosition position = BannerPosition::BottomCenter;
    Color background = Color::Clear();
    bool visible = false;
  };

  static constexpr const char* kNetworkName = "LocalNetwork";
  static constexpr int kNoFillCode = 204;
  static constexpr int kNotReadyCode = -24;

  static constexpr float kCloseDelaySeconds = 5.0f;

  explicit LocalAdNetwork(ServiceContext context) : ctx_(context) {}
  ~LocalAdNetwork();
  LocalAdNetwork(const LocalAdNetwork&) = delete;
  LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;

  void SetSdkKey(std::string_view key) override;
  void SetUserId(std::string_view userId) override;
  void InitializeSdk() override;
  bool IsInitialized() const override { return initialized_; }
  void ShowMediationDebugger() override;
  void CreateBanner(std::string_view adUnitId, BannerPosition position) override;
  void SetBannerBackgroundColor(std::string_view adUnitId, Color color) override;
  void ShowBanner(std::string_view adUnitId) override;
  void HideBanner(std::string_view adUnitId) override;
  void LoadInterstitial(std::string_view adUnitId) override;
  bool IsInterstitialReady(std::string_view adUnitId) override;
  void ShowInterstitial(std::string_view adUnitId, std::string_view placement = {},
                        std::string_view customData = {}) override;

  // Steering (not recorded).
  void SetInitDelayFrames(int frames) { initDelayFrames_ = frames; }
  void SetLoadDelayFrames(int frames) { loadDelayFrames_ = frames; }
  void FailNextLoads(int count) { failNextLoads_ = count; }  // then loads succeed again
  void SetLoadsFail(bool fail) { loadsFail_ = fail; }        // every load fails while set
  void FailNextDisplay() { failNextDisplay_ = true; }
  void SetRevenuePerImpression(double usd) { revenue_ = usd; }
  // Real seconds a shown interstitial counts down before it may be closed (from the next show;
  // a negative value counts as 0).
  void SetCloseDelaySeconds(float seconds) { closeDelay_ = seconds > 0.0f ? seconds : 0.0f; }
  // Raises the revenue-paid event of that format during the next frame.
  void PayRevenue(AdFormat format, std::string_view adUnitId, double usd);

  // The player's side of a shown interstitial.
  bool IsInterstitialShowing() const;
  // Closes it at once, countdown or not (taps wait for the countdown): hidden event during the
  // next frame; the unit is idle again and the game has the pointer back.
  void CloseInterstitial();
  void ClickInterstitial();  // clicked event during the next frame
  // Real seconds left before the shown interstitial may be closed; 0 once it may or when none shows.
  double CloseSecondsLeft() const;
  // The same in whole seconds, rounded up: what the close button shows (0: the close mark).
  int CloseCountdown() const;
  bool IsInterstitialClosable() const { return IsInterstitialShowing() && CloseSecondsLeft() <= 0.0; }
  // Where the interstitial's parts sit on a screen of this size in pixels (empty for no size).
  static InterstitialLayout InterstitialLayoutFor(Vec2 screen);

  // Works the taps on a shown interstitial (the pointer is captured only while one shows).
  void OnOwnedPointer(const Input& input) override;

  // State, for tests and the front end that draws the ads.
  const std::string& userId() const { return userId_; }
  int debuggerShown() const { return debuggerShown_; }
  const std::vector<BannerState>& banners() const { return banners_; }
  const BannerState* FindBanner(std::string_view adUnitId) const;
  bool IsBannerVisible() const;  // some banner is showing
  InterstitialState interstitialState(std::string_view adUnitId) const;
  int loadsStarted() const { return loadsStarted_; }

 private:
  struct Interstitial {
    std::string adUnitId;
    InterstitialState state = InterstitialState::Idle;
    bool waitingForInit = false;
  };

  bool CheckUnit(std::string_view adUnitId, const char* call, const char* label);
  Interstitial& UnitFor(std::string_view adUnitId);
  BannerState* BannerFor(std::string_view adUnitId);
  void StartLoad(Interstitial& unit);
  AdInfo InfoFor(const std::string& adUnitId, AdFormat format, std::string_view placement = {}) const;
  template <class Fn>
  void Later(Fn fn, int frames);
  void TakePointer();
  void GivePointerBack();

  enum class PressedOn { Nothing, Card, CloseButton };

  ServiceContext ctx_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);  // queued callbacks check it
  std::string key_;
  std::string userId_;
  bool initialized_ = false;
  bool initializing_ = false;
  bool bannerPaid_ = false;
  int debuggerShown_ = 0;
  int initDelayFrames_ = 1;
  int loadDelayFrames_ = 1;
  int failNextLoads_ = 0;
  bool loadsFail_ = false;
  bool failNextDisplay_ = false;
  double revenue_ = 0.0005;
  float closeDelay_ = kCloseDelaySeconds;
  double shownAt_ = 0.0;       // real time the showing interstitial was shown
  float shownDelay_ = 0.0f;    // its countdown, as it was when shown
  Input* captured_ = nullptr;  // the input whose pointer it holds
  PressedOn pressedOn_ = PressedOn::Nothing;
  int loadsStarted_ = 0;
  std::vector<BannerState> banners_;
  std::vector<Interstitial> interstitials_;
  std::vector<std::string> warned_;
};

}  // namespace engine
