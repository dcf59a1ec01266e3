// Full-screen ads between levels. Loads one as soon as it starts and again after every close or
// display failure; a failed load is retried after 2, 4, 8, 16, 32, then 64 seconds for good
// (the wait doubles per consecutive failure, capped at 64, and resets on a successful load).
// SdkManager::LevelFinish asks it to show the ad once per completed level.
//
// The ad-unit id is a service setting (ServiceSettings::interstitialAdUnitId), read on the first
// frame unless the scene set one; without a well-formed id interstitials stay off.
#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/services/ad_mediation.hpp"

class Interstitial : public engine::Component {
 public:
  std::string adUnitId;  // 16 lowercase hex digits; empty: taken from the service settings
  int retryAttempt = 0;  // consecutive load failures since the last successful load

  // Shows the interstitial when the SDK has one ready (no placement, no custom data); does
  // nothing otherwise - no retry, no queueing.
  void InterstitialGameAd();
  // Asks the SDK to load an interstitial for adUnitId.
  void LoadInterstitial();

  // Seconds to wait before retrying after this many consecutive failures (1 or more).
  static float RetryDelay(int failures);

  void Start() override;
  void OnDisable() override;

 private:
  void OnInterstitialLoadedEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
  void OnInterstitialLoadFailedEvent(const std::string& adUnitId, const engine::AdError& errorInfo);
  void OnInterstitialDisplayedEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
  void OnInterstitialAdFailedToDisplayEvent(const std::string& adUnitId, const engine::AdError& errorInfo,
                                            const engine::AdInfo& adInfo);
  void OnInterstitialClickedEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
  void OnInterstitialHiddenEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);

  bool active_ = false;  // an id of the right shape was found on the first frame
};
