/*
 * Reports the game's progress and ad income to the social, analytics and attribution services.
 * Start-up is a chain: Start asks for the dependency check, a good answer sets the remote config
 * defaults, and their completion reports the first level start. Ad revenue arrives separately
 * through events subscribed in OnCreate. LevelFinish also asks for the interstitial, whose display
 * comes back through InterstitialShowToUser.
 */
#include "game/services/sdk_manager.hpp"

#include <cstdint>

#include "engine/prefs/prefs.hpp"
#include "engine/services/services.hpp"
#include "game/economy/stored_keys.hpp"
#include "game/services/interstitial.hpp"

namespace {

// The score reported with every finished level, whatever happened in it.
constexpr const char* kLevelScore = "10";

// Counts from 0, and gives 0 when nothing is stored; callers add 1 for the reported level.
int StoredLevelNumber() { return engine::Prefs::GetInt(Dovrane::StoredKeys::LevelNumber, 0); }

// The four revenue events, in the order the manager subscribes to them.
template <class Fn>
void ForEachRevenueEvent(engine::AdMediation& ads, Fn&& fn) {
  // Subscribing and unsubscribing both go through this list, so an event added here is covered on
  // both sides. Fn must be generic if the events differ in type.
  fn(ads.onInterstitialRevenuePaid);
  fn(ads.onRewardedRevenuePaid);
  fn(ads.onBannerRevenuePaid);
  fn(ads.onMRecRevenuePaid);
}

}  // namespace

void SdkManager::OnCreate() {
  // The last manager created is the one that Interstitial reaches.
  instance = this;
  engine::Social& social = engine::Services::Get().social();
  // The social SDK may already be running when a manager is created; then it is only activated.
  // The callbacks are passed without an object, so they do not depend on this manager staying
  // alive.
  if (social.IsInitialized())
    social.ActivateApp();
  else
    social.Init(&SdkManager::InitCallback, &SdkManager::OnHideGame);
  ForEachRevenueEvent(engine::Services::Get().ads(),
                      [this](auto& event) { event.Add(this, &SdkManager::OnAdRevenuePaidEvent); });
}

void SdkManager::Start() {
  // The check answers in a later frame; a manager destroyed by then ignores the answer.
  engine::Services::Get().analytics().CheckAndFixDependencies(
      [self = engine::Ref<SdkManager>(this)](engine::DependencyStatus status) {
        if (self) self->OnDependenciesChecked(status);
      });
}

void SdkManager::OnDestroy() {
  engine::Services& services = engine::Services::Get();
  // Sent whenever the manager goes, whether or not a level was finished.
  services.analytics().LogEvent(engine::Analytics::kEventLevelEnd);
  // A destroyed manager must not report revenue again beside the one that replaces it.
  ForEachRevenueEvent(services.ads(),
                      [this](auto& event) { event.Remove(this, &SdkManager::OnAdRevenuePaidEvent); });
}

void SdkManager::OnDependenciesChecked(engine::DependencyStatus status) {
  dependencyStatus = status;
  if (status == engine::DependencyStatus::Available) {
    // Only this branch leads on to OnRemoteConfigReady, so with any other status the level start
    // there is not reported.
    InitializeRemoteConfig();
    return;
  }
  engine::Analytics& analytics = engine::Services::Get().analytics();
  engine::log::Error("Could not resolve all " + analytics.ProductName() +
                     " dependencies: " + engine::DependencyStatusName(status));
}

void SdkManager::InitializeRemoteConfig() {
  // The type of each value is spelled out (string, 64-bit integer, double, bool), since it decides
  // which kind of default is stored.
  engine::ConfigDefaults defaults;
  defaults.emplace_back("config_test_string", std::string("default local string"));
  defaults.emplace_back("config_test_int", std::int64_t{1});
  defaults.emplace_back("config_test_float", 1.0);
  defaults.emplace_back("config_test_bool", false);
  // The list is moved away and must not be used after this call. The completion callback holds a
  // Ref because the manager may be gone by then.
  engine::RemoteConfig::DefaultInstance().SetDefaultsAsync(std::move(defaults),
                                                           [self = engine::Ref<SdkManager>(this)] {
                                                             if (self) self->OnRemoteConfigReady();
                                                           });
}

void SdkManager::OnRemoteConfigReady() {
  engine::log::Info("RemoteConfig configured and ready!");
  isRemoteConfigReady = true;
  // With nothing stored this reports level 1.
  LevelStart(StoredLevelNumber() + 1);
}

void SdkManager::LevelStart(int lev) {
  engine::Services& services = engine::Services::Get();
  services.attribution().SendEvent("cd_app_opened", {});
  services.analytics().LogEvent("Level-Start", "Level no", lev);
}

// Takes the level as it is to be reported and adds nothing to it. For 7, attribution gets
// "af_level_achieved" and "Level_finish_7" with the level as text, while analytics gets the number
// 7.
void SdkManager::LevelFinish(int lev) {
  engine::Services& services = engine::Services::Get();
  const std::string level = std::to_string(lev);
  services.attribution().SendEvent("af_level_achieved", {{"af_level", level}, {"af_score", kLevelScore}});
  services.attribution().SendEvent("Level_finish_" + level, {{"af_level", level}});
  services.analytics().LogEvent("Level-Complete", "Level no", lev);
  // Comes after the reports, and without an interstitial assigned the level ends with no ad.
  if (inter) inter->InterstitialGameAd();
}

void SdkManager::TutorialCompleted(bool tutorialStatus) {
  // Attribution parameters are text, so the flag is sent as the word "True" or "False".
  engine::Services::Get().attribution().SendEvent("af_tutorial_completion",
                                                  {{"af_success", tutorialStatus ? "True" : "False"},
                                                   {"af_tutorial_id", "1"},
                                                   {"af_content", "GettingStarted"}});
}

void SdkManager::InterstitialShowToUser(int levelNo) {
  engine::Services::Get().attribution().SendEvent("af_ad_interstital_show",
                                                  {{"af_level", std::to_string(levelNo)}});
}

void SdkManager::InitCallback() {
  engine::Social& social = engine::Services::Get().social();
  // The callback receives no result, so success is read from the SDK's own state.
  if (social.IsInitialized())
    social.ActivateApp();
  else
    engine::log::Warning("Failed to initialize the social SDK");
}

// False sets the time scale to 0, which halts scaled game time; true sets it to 1.
void SdkManager::OnHideGame(bool isGameShown) { engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); }

// Serves all four revenue events; the ad_format parameter is what tells the kinds apart in the
// report. The revenue is passed on unconverted, with the currency fixed as USD.
void SdkManager::OnAdRevenuePaidEvent(const std::string& /*adUnitId*/, const engine::AdInfo& impressionData) {
  using P = engine::AnalyticsParameter;
  engine::Services& services = engine::Services::Get();
  services.analytics().LogEvent("ad_impression", {
                                                     P::String("ad_platform", services.settings().adPlatform),
                                                     P::String("ad_source", impressionData.networkName),
                                                     P::String("ad_unit_name", impressionData.adUnitId),
                                                     P::String("ad_format", impressionData.adFormat),
                                                     P::Double("value", impressionData.revenue),
                                                     P::String("currency", "USD"),
                                                 });
}
