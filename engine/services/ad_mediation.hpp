// The ad mediation SDK as the game uses it: SDK key, user id, initialisation and its event, the
// mediation debugger, a banner, interstitials with their six events, and the revenue-paid
// events of four ad formats. Every event is raised on the main thread during a frame.
// Handlers are engine::Events: remove them (by id or by object and method) before their owner
// goes.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/event.hpp"
#include "engine/math/color.hpp"

namespace engine {

enum class BannerPosition : int {
  TopLeft = 0,
  TopCenter = 1,
  TopRight = 2,
  Centered = 3,
  CenterLeft = 4,
  CenterRight = 5,
  BottomLeft = 6,
  BottomCenter = 7,
  BottomRight = 8,
};

enum class AdFormat : int { Interstitial, Rewarded, Banner, MRec };
const char* AdFormatName(AdFormat format);  // "INTER", "REWARDED", "BANNER", "MREC"

// About one ad: which unit and network served it and what it earned (in US dollars).
struct AdInfo {
  std::string adUnitId;
  std::string adFormat;
  std::string networkName;
  std::string placement;
  double revenue = 0.0;
};

struct AdError {
  int code = 0;
  std::string message;
};

class AdMediation {
 public:
  virtual ~AdMediation() = default;

  virtual void SetSdkKey(std::string_view key) = 0;
  virtual void SetUserId(std::string_view userId) = 0;
  // onSdkInitialized follows during a later frame (never, with a missing or malformed key).
  virtual void InitializeSdk() = 0;
  virtual bool IsInitialized() const = 0;
  virtual void ShowMediationDebugger() = 0;

  virtual void CreateBanner(std::string_view adUnitId, BannerPosition position) = 0;
  virtual void SetBannerBackgroundColor(std::string_view adUnitId, Color color) = 0;
  virtual void ShowBanner(std::string_view adUnitId) = 0;
  virtual void HideBanner(std::string_view adUnitId) = 0;

  // onInterstitialLoaded or onInterstitialLoadFailed follows during a later frame.
  virtual void LoadInterstitial(std::string_view adUnitId) = 0;
  virtual bool IsInterstitialReady(std::string_view adUnitId) = 0;
  // onInterstitialDisplayed (then, when the player closes it, onInterstitialHidden) or
  // onInterstitialDisplayFailed follows during a later frame.
  virtual void ShowInterstitial(std::string_view adUnitId, std::string_view placement = {},
                                std::string_view customData = {}) = 0;

  Event<> onSdkInitialized;
  Event<const std::string&, const AdInfo&> onInterstitialLoaded;
  Event<const std::string&, const AdError&> onInterstitialLoadFailed;
  Event<const std::string&, const AdInfo&> onInterstitialDisplayed;
  Event<const std::string&, const AdError&, const AdInfo&> onInterstitialDisplayFailed;
  Event<const std::string&, const AdInfo&> onInterstitialClicked;
  Event<const std::string&, const AdInfo&> onInterstitialHidden;
  Event<const std::string&, const AdInfo&> onInterstitialRevenuePaid;
  Event<const std::string&, const AdInfo&> onRewardedRevenuePaid;
  Event<const std::string&, const AdInfo&> onBannerRevenuePaid;
  Event<const std::string&, const AdInfo&> onMRecRevenuePaid;
};

}  // namespace engine
