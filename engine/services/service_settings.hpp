// Settings of the outside services: the ad SDK key, the ad-unit ids and a few developer switches.
// They come from a small JSON file and/or environment variables - never from the binary - and
// are never logged or written to the call log.
//
// File (every key optional):
//   {"ad_sdk_key": "...", "banner_ad_unit_id": "...", "interstitial_ad_unit_id": "...",
//    "ad_platform": "...", "mediation_debugger": false, "call_log": "path/to/calls.jsonl"}
// Environment (overrides the file), each name after the program's own prefix (say "MYGAME_"):
//   AD_SDK_KEY, BANNER_AD_UNIT_ID, INTERSTITIAL_AD_UNIT_ID, AD_PLATFORM, MEDIATION_DEBUGGER
//   (1/true/yes), SERVICE_LOG; SERVICES_CONFIG names the file for Resolve.
//
//   auto settings = ServiceSettings::Resolve("MYGAME_", "services.json").Validated();
//   if (settings.bannerEnabled()) ...
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

struct ServiceSettings {
  // Only a regular file of at most this size is read as the settings file.
  static constexpr std::size_t kMaxSettingsBytes = 64u << 10;

  std::string adSdkKey;              // 86 ASCII letters and digits
  std::string bannerAdUnitId;        // 16 lowercase hex digits
  std::string interstitialAdUnitId;  // 16 lowercase hex digits, not the banner's
  std::string adPlatform = "Local";  // the mediation platform's name, reported with ad revenue
  bool mediationDebugger = false;    // developer switch: open the ad SDK's debugger at start
  std::string callLogPath;           // JSON lines of every service call; empty: memory only

  using EnvReader = std::function<const char*(const char*)>;

  // Reads the file over base. A missing file leaves base as it is (quietly); a damaged file, an
  // unknown key or a value of the wrong type is logged (by key, never by value) and skipped.
  static ServiceSettings Load(const std::filesystem::path& path, ServiceSettings base);
  static ServiceSettings Load(const std::filesystem::path& path);
  // The variables named envPrefix + the names above, over base; env defaults to the process
  // environment. The prefix is the program's: the engine reads no variable of its own.
  static ServiceSettings FromEnvironment(std::string_view envPrefix, ServiceSettings base, const EnvReader& env = {});
  // The file named by <envPrefix>SERVICES_CONFIG (else defaultPath, when given), then the environment.
  static ServiceSettings Resolve(std::string_view envPrefix, const std::filesystem::path& defaultPath = {},
                                 const EnvReader& env = {});

  static bool IsValidSdkKey(std::string_view key);
  static bool IsValidAdUnitId(std::string_view id);

  // A copy where each value of the wrong shape is logged (without the value) and cleared, so
  // the feature that needs it stays off. An empty value is simply off (one info line for the key).
  ServiceSettings Validated() const;

  bool adsEnabled() const { return IsValidSdkKey(adSdkKey); }
  bool bannerEnabled() const { return adsEnabled() && IsValidAdUnitId(bannerAdUnitId); }
  bool interstitialEnabled() const {
    return adsEnabled() && IsValidAdUnitId(interstitialAdUnitId) && interstitialAdUnitId != bannerAdUnitId;
  }
};

}  // namespace engine
