/*
 * Keeps an interstitial in stock by a cycle of SDK events: Start loads the first,
 * InterstitialGameAd shows it, and hiding it or failing to display it loads the next. A failed
 * load goes round a slower loop through a delayed call. Everything hangs on active_, which stays
 * false without a well-formed id, so both loading and showing then do nothing.
 */
#include "game/services/interstitial.hpp"

#include <algorithm>
#include <cmath>

#include "engine/prefs/prefs.hpp"
#include "engine/services/services.hpp"
#include "game/economy/stored_keys.hpp"
#include "game/services/sdk_manager.hpp"

namespace {
constexpr int kMaxRetryExponent = 6;  // retries settle at 2^6 = 64 seconds apart
}  // namespace

float Interstitial::RetryDelay(int failures) {
  // The exponent is capped, not the result, so a long run of failures never makes a huge power: 3
  // failures give 8 seconds, 9 give min(6, 9) = 6 and so 64.
  const double delay = std::pow(2.0, std::min(kMaxRetryExponent, failures));
  return static_cast<float>(delay);
}

void Interstitial::Start() {
  if (adUnitId.empty()) adUnitId = engine::Services::Get().settings().interstitialAdUnitId;
  if (!engine::ServiceSettings::IsValidAdUnitId(adUnitId)) {
    engine::log::Warning(
        "Interstitial: no interstitial ad-unit id of 16 lowercase hex digits is set; interstitials stay off");
    return;
  }
  // Must be set before the LoadInterstitial call below, which returns at once while it is false;
  // the handlers are added first so that they hear the outcome of that load.
  active_ = true;
  engine::AdMediation& ads = engine::Services::Get().ads();
  ads.onInterstitialLoaded.Add(this, &Interstitial::OnInterstitialLoadedEvent);
  ads.onInterstitialLoadFailed.Add(this, &Interstitial::OnInterstitialLoadFailedEvent);
  ads.onInterstitialDisplayed.Add(this, &Interstitial::OnInterstitialDisplayedEvent);
  ads.onInterstitialClicked.Add(this, &Interstitial::OnInterstitialClickedEvent);
  ads.onInterstitialHidden.Add(this, &Interstitial::OnInterstitialHiddenEvent);
  ads.onInterstitialDisplayFailed.Add(this, &Interstitial::OnInterstitialAdFailedToDisplayEvent);
  LoadInterstitial();
}

// Mirrors the six subscriptions of Start; a handler added there needs its removal here.
void Interstitial::OnDisable() {
  engine::AdMediation& ads = engine::Services::Get().ads();
  ads.onInterstitialLoaded.Remove(this, &Interstitial::OnInterstitialLoadedEvent);
  ads.onInterstitialLoadFailed.Remove(this, &Interstitial::OnInterstitialLoadFailedEvent);
  ads.onInterstitialDisplayed.Remove(this, &Interstitial::OnInterstitialDisplayedEvent);
  ads.onInterstitialClicked.Remove(this, &Interstitial::OnInterstitialClickedEvent);
  ads.onInterstitialHidden.Remove(this, &Interstitial::OnInterstitialHiddenEvent);
  ads.onInterstitialDisplayFailed.Remove(this, &Interstitial::OnInterstitialAdFailedToDisplayEvent);
}

void Interstitial::LoadInterstitial() {
  if (active_) engine::Services::Get().ads().LoadInterstitial(adUnitId);
}

void Interstitial::InterstitialGameAd() {
  if (!active_) return;
  engine::AdMediation& ads = engine::Services::Get().ads();
  // A level that ends before an ad is ready goes on without one.
  if (ads.IsInterstitialReady(adUnitId)) ads.ShowInterstitial(adUnitId);
}

void Interstitial::OnInterstitialLoadedEvent(const std::string&, const engine::AdInfo&) { retryAttempt = 0; }

void Interstitial::OnInterstitialLoadFailedEvent(const std::string&, const engine::AdError&) {
  // Counted before the delay is worked out, so the first failure waits 2 seconds, not 1.
  ++retryAttempt;
  Invoke([this] { LoadInterstitial(); }, RetryDelay(retryAttempt));
}

void Interstitial::OnInterstitialDisplayedEvent(const std::string&, const engine::AdInfo&) {
  if (!SdkManager::instance) return;
  // The stored number counts from 0 and reports count from 1: a stored 4 is sent as level 5, as
  // SdkManager does at level start.
  SdkManager::instance->InterstitialShowToUser(engine::Prefs::GetInt(Dovrane::StoredKeys::LevelNumber, 0) +
                                               1);
}

void Interstitial::OnInterstitialAdFailedToDisplayEvent(const std::string&, const engine::AdError&,
                                                        const engine::AdInfo&) {
  // Loads at once, without the delay of a failed load, and leaves retryAttempt as it was.
  LoadInterstitial();
}

void Interstitial::OnInterstitialClickedEvent(const std::string&, const engine::AdInfo&) {}

void Interstitial::OnInterstitialHiddenEvent(const std::string&, const engine::AdInfo&) {
  LoadInterstitial();
}
