// The hub of the outside services: starts the social SDK, checks the analytics SDK, registers the
// remote-config defaults, forwards ad revenue to analytics and reports the player's progress.
// Reached through the static `instance` (the manager created last).
//
// Order of the calls it makes:
//   created:     social IsInitialized, then ActivateApp or Init; revenue handlers of four formats
//   first frame: analytics CheckAndFixDependencies -> (available) remote-config defaults ->
//                "cd_app_opened", "Level-Start" with the stored level number plus one
//   destroyed:   the analytics level-end event
#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/services/ad_mediation.hpp"
#include "engine/services/analytics.hpp"

class Interstitial;

class SdkManager : public engine::Component {
 public:
  inline static engine::Ref<SdkManager> instance;

  engine::Ref<Interstitial> inter;  // asked for an ad on every completed level; set by the scene
  engine::DependencyStatus dependencyStatus = engine::DependencyStatus::UnavailableOther;
  bool isRemoteConfigReady = false;  // set once the defaults are registered; nothing reads it

  // Attribution "cd_app_opened" (no values), then analytics "Level-Start" {"Level no": lev}.
  void LevelStart(int lev);
  // Attribution "af_level_achieved" and "Level_finish_<lev>", analytics "Level-Complete", then
  // one interstitial show attempt. lev is the stored (zero-based) count of completed levels.
  void LevelFinish(int lev);
  // Attribution "af_tutorial_completion".
  void TutorialCompleted(bool tutorialStatus);
  // Attribution "af_ad_interstital_show" {"af_level": levelNo}.
  void InterstitialShowToUser(int levelNo);

  void OnCreate() override;
  void Start() override;
  void OnDestroy() override;

  // Social SDK callbacks. They touch no manager state, so they stay safe to call after a scene
  // reload has replaced the manager that registered them.
  static void InitCallback();
  static void OnHideGame(bool isGameShown);

 private:
  void OnDependenciesChecked(engine::DependencyStatus status);
  void InitializeRemoteConfig();
  void OnRemoteConfigReady();
  void OnAdRevenuePaidEvent(const std::string& adUnitId, const engine::AdInfo& impressionData);
};
