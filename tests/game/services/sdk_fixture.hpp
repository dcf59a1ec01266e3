// A fresh engine whose services are the local back ends, configured with made-up secrets of the
// right shape, and helpers to build the service components and read the calls they made.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs/prefs.hpp"
#include "engine/services/services.hpp"
#include "game/economy/stored_keys.hpp"
#include "game/services/banner.hpp"
#include "game/services/interstitial.hpp"
#include "game/services/sdk_manager.hpp"
#include "tests/support/engine_fixture.hpp"

namespace holdline::testing {

// 86 letters and digits.
inline std::string MadeUpSdkKey() {
  std::string key;
  const std::string alphabet = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (int i = 0; i < 86; ++i) key += alphabet[static_cast<std::size_t>(i * 7 % 62)];
  return key;
}
inline const std::string kBannerId = "a1b2c3d4e5f60718";
inline const std::string kInterId = "0f1e2d3c4b5a6978";

class SdkTest : public EngineTest {
 protected:
  void SetUp() override { Configure(); }

  void Configure(bool debugger = false) {
    engine::ServiceSettings s;
    s.adSdkKey = MadeUpSdkKey();
    s.bannerAdUnitId = kBannerId;
    s.interstitialAdUnitId = kInterId;
    s.adPlatform = "TestMediation";
    s.mediationDebugger = debugger;
    services.Configure(s);
  }

  void StoreLevel(int n) { engine::Prefs::SetInt(Dovrane::StoredKeys::LevelNumber, n); }

  // One object holding the manager and the interstitial, as a scene would set it up.
  SdkManager* MakeManager(bool withInterstitial = true) {
    engine.BeginBuild();
    auto* object = engine::GameObject::Create("Sdk");
    auto* manager = object->AddComponent<SdkManager>();
    if (withInterstitial) manager->inter = object->AddComponent<Interstitial>();
    engine.EndBuild();
    return manager;
  }

  // The manager, its interstitial and the banner that starts the ad SDK, on one object.
  SdkManager* MakeAds() {
    engine.BeginBuild();
    auto* object = engine::GameObject::Create("Ads");
    object->AddComponent<Banner>();
    auto* manager = object->AddComponent<SdkManager>();
    manager->inter = object->AddComponent<Interstitial>();
    engine.EndBuild();
    return manager;
  }

  // Calls of one service (or all), as "service.call {args}".
  std::vector<std::string> Calls(std::string_view service = {}) const {
    return services.log().Lines(service);
  }
  // Every call except the ad SDK's.
  std::vector<std::string> CallsButAds() const {
    std::vector<std::string> out;
    for (const auto& c : services.log().calls())
      if (c.service != "ads") out.push_back(c.ToString());
    return out;
  }
  // Just the attribution and analytics events, as "name {args}" lines.
  std::vector<std::string> Events() const {
    std::vector<std::string> out;
    for (const auto& c : services.log().calls())
      if ((c.service == "attribution" && c.call == "SendEvent") ||
          (c.service == "analytics" && c.call == "LogEvent"))
        out.push_back(c.ToString());
    return out;
  }
  int AdCalls(std::string_view call) const { return services.log().Count("ads", call); }
  engine::LocalAdNetwork& ads() { return *services.localAds(); }

  engine::Services& services = engine::Services::Get();
};

}  // namespace holdline::testing
