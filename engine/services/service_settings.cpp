/*
 * Builds the service settings in layers: a JSON file over the defaults, then prefixed environment
 * variables over the file. A file or value of the wrong kind is skipped with a warning, and what
 * the layer below gave stays in place. Resolve runs these steps but does not check the form of
 * keys and ids. Validated does that on a copy, emptying malformed ones, and an empty key or id is
 * how a feature is marked as off.
 */
#include "engine/services/service_settings.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/bounded_file.hpp"
#include "engine/core/log.hpp"
#include "engine/core/outside_text.hpp"

namespace engine {

namespace {

// The warnings in Validated spell out 86 and 16, so change them together with these lengths.
constexpr std::size_t kSdkKeyLength = 86;
constexpr std::size_t kAdUnitIdLength = 16;

// Returns whether the text was understood; out is written only then, so a caller's earlier value
// survives a bad one. "Yes" gives true, an empty text gives false, and "2" is refused.
bool ParseFlag(std::string_view text, bool& out) {
  std::string t(text);
  // The character goes in as unsigned because tolower is undefined for negative values.
  std::transform(t.begin(), t.end(), t.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (t == "1" || t == "true" || t == "yes" || t == "on") return out = true, true;
  if (t == "0" || t == "false" || t == "no" || t == "off" || t.empty()) return out = false, true;
  return false;
}

const char* ProcessEnv(const char* name) { return std::getenv(name); }

}  // namespace

bool ServiceSettings::IsValidSdkKey(std::string_view key) {
  return key.size() == kSdkKeyLength && std::all_of(key.begin(), key.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
         });
}

bool ServiceSettings::IsValidAdUnitId(std::string_view id) {
  return id.size() == kAdUnitIdLength && std::all_of(id.begin(), id.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// Overlays the file on base: a key that is absent or has the wrong type leaves the value of base
// untouched.
ServiceSettings ServiceSettings::Load(const std::filesystem::path& path, ServiceSettings base) {
  const std::string where = "Services: settings file " + OutsideText(path.filename().string()) + ": ";
  const BoundedRead read = ReadBoundedFile(path, kMaxSettingsBytes);
  if (read.status == BoundedRead::Status::Missing) return base;  // nothing configured there
  if (!read.ok()) {
    log::Warning(where + "cannot be used (" + read.error + "); it is ignored");
    return base;
  }
  // With exceptions off, a syntax error yields a discarded value, which the next check catches.
  const nlohmann::json j = nlohmann::json::parse(read.text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded() || !j.is_object()) {
    log::Warning(where + "is not a JSON object; it is ignored");
    return base;
  }
  // A string is taken as it stands, even an empty one, which then clears the value from base.
  auto readString = [&](const std::string& key, std::string& out) {
    if (!j.contains(key)) return;
    if (j[key].is_string())
      out = j[key].get<std::string>();
    else
      log::Warning(where + "\"" + key + "\" is not a string; it is ignored");
  };
  readString("ad_sdk_key", base.adSdkKey);
  readString("banner_ad_unit_id", base.bannerAdUnitId);
  readString("interstitial_ad_unit_id", base.interstitialAdUnitId);
  readString("ad_platform", base.adPlatform);
  readString("call_log", base.callLogPath);
  if (j.contains("mediation_debugger")) {
    if (j["mediation_debugger"].is_boolean())
      base.mediationDebugger = j["mediation_debugger"].get<bool>();
    else
      log::Warning(where + "\"mediation_debugger\" is not true or false; it is ignored");
  }
  for (const auto& [key, value] : j.items()) {
    // A new setting must be listed here as well as read above, or it would take effect and still
    // be reported as unknown.
    static const char* const kKnown[] = {"ad_sdk_key",  "banner_ad_unit_id", "interstitial_ad_unit_id",
                                         "ad_platform", "call_log",          "mediation_debugger"};
    if (std::none_of(std::begin(kKnown), std::end(kKnown), [&key = key](const char* k) { return key == k; }))
      log::Warning(where + "unknown key " + QuotedOutsideText(key) + " is ignored");
  }
  return base;
}

ServiceSettings ServiceSettings::Load(const std::filesystem::path& path) {
  return Load(path, ServiceSettings{});
}

// Overlays the variables on base. With the prefix "GAME_", the SDK key is read from
// GAME_AD_SDK_KEY. An empty env falls back to the process environment.
ServiceSettings ServiceSettings::FromEnvironment(std::string_view envPrefix, ServiceSettings base,
                                                 const EnvReader& env) {
  const EnvReader read = env ? env : EnvReader(ProcessEnv);
  const auto name = [envPrefix](const char* suffix) { return std::string(envPrefix) + suffix; };
  auto take = [&](const char* suffix, std::string& out) {
    // Only an unset variable (null) keeps the earlier value; one set to nothing overrides it with
    // an empty string.
    if (const char* v = read(name(suffix).c_str())) out = v;
  };
  take("AD_SDK_KEY", base.adSdkKey);
  take("BANNER_AD_UNIT_ID", base.bannerAdUnitId);
  take("INTERSTITIAL_AD_UNIT_ID", base.interstitialAdUnitId);
  take("AD_PLATFORM", base.adPlatform);
  take("SERVICE_LOG", base.callLogPath);
  const std::string debugger = name("MEDIATION_DEBUGGER");
  if (const char* v = read(debugger.c_str())) {
    if (!ParseFlag(v, base.mediationDebugger))
      log::Warning("Services: " + debugger + " is not 1/0, true/false or yes/no; it is ignored");
  }
  return base;
}

// The file named by the SERVICES_CONFIG variable replaces defaultPath entirely; the two are never
// merged. If the variable is unset or empty, defaultPath is used.
ServiceSettings ServiceSettings::Resolve(std::string_view envPrefix, const std::filesystem::path& defaultPath,
                                         const EnvReader& env) {
  const EnvReader read = env ? env : EnvReader(ProcessEnv);
  const std::string config = std::string(envPrefix) + "SERVICES_CONFIG";
  std::filesystem::path file = defaultPath;
  if (const char* named = read(config.c_str()); named && *named) {
    file = named;
    // Load treats a missing file as nothing configured and says nothing, so a wrong path given on
    // purpose has to be reported here.
    if (!std::filesystem::exists(file))
      log::Warning("Services: the settings file named by " + config + " does not exist; it is ignored");
  }
  ServiceSettings s = file.empty() ? ServiceSettings{} : Load(file);
  // Passes on the same reader, so a test's fake environment covers both the file name and the
  // values.
  return FromEnvironment(envPrefix, std::move(s), read);
}

// Works on a copy and leaves this object as it was. Unset values are logged as information,
// malformed ones as warnings, and neither message contains the value itself.
ServiceSettings ServiceSettings::Validated() const {
  ServiceSettings s = *this;
  if (s.adSdkKey.empty()) {
    log::Info("Services: no ad SDK key is set; ads stay off");
  } else if (!IsValidSdkKey(s.adSdkKey)) {
    log::Warning("Services: the ad SDK key is not 86 letters and digits; ads stay off");
    s.adSdkKey.clear();
  }
  auto checkUnit = [](std::string& id, const char* what, const char* feature) {
    if (id.empty()) {
      log::Info(std::string("Services: no ") + what + " is set; " + feature + " off");
    } else if (!IsValidAdUnitId(id)) {
      log::Warning(std::string("Services: the ") + what + " is not 16 lowercase hex digits; " + feature +
                   " off");
      id.clear();
    }
  };
  checkUnit(s.bannerAdUnitId, "banner ad-unit id", "the banner stays");
  checkUnit(s.interstitialAdUnitId, "interstitial ad-unit id", "interstitials stay");
  // Runs after both ids are checked; the test for empty keeps two unset ids from counting as the
  // same. On a clash the banner keeps the id.
  if (!s.interstitialAdUnitId.empty() && s.interstitialAdUnitId == s.bannerAdUnitId) {
    log::Warning("Services: the interstitial ad-unit id is the banner's; interstitials stay off");
    s.interstitialAdUnitId.clear();
  }
  if (s.adPlatform.empty()) s.adPlatform = "Local";
  return s;
}

}  // namespace engine
