// The services' settings: any settings file and any environment give settings whose keys and ids
// have their valid shapes or are empty, and no value of theirs reaches the log.
#include <map>

#include "engine/core/log.hpp"
#include "engine/services/service_settings.hpp"
#include "tests/fuzz/fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using engine::ServiceSettings;
  const std::string_view text = holdline::fuzz::Text(data, size);
  engine::LogCapture log;

  // The bytes as the settings file.
  const auto file = holdline::fuzz::ScratchFolder() / "services.json";
  holdline::fuzz::WriteFile(file, text);
  const ServiceSettings fromFile = ServiceSettings::Load(file).Validated();

  // The bytes as environment values, one line per variable.
  const std::vector<std::string> values = holdline::fuzz::Split(text);
  const char* const names[] = {"FUZZ_AD_SDK_KEY",   "FUZZ_BANNER_AD_UNIT_ID",  "FUZZ_INTERSTITIAL_AD_UNIT_ID",
                               "FUZZ_AD_PLATFORM",  "FUZZ_MEDIATION_DEBUGGER", "FUZZ_SERVICE_LOG"};
  std::map<std::string, std::string> env;
  for (std::size_t i = 0; i < std::size(names) && i < values.size(); ++i) env[names[i]] = values[i];
  const ServiceSettings fromEnv =
      ServiceSettings::FromEnvironment("FUZZ_", fromFile, [&](const char* name) -> const char* {
        const auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
      }).Validated();

  for (const ServiceSettings* s : {static_cast<const ServiceSettings*>(&fromFile), &fromEnv}) {
    HOLDLINE_FUZZ_CHECK(s->adSdkKey.empty() || ServiceSettings::IsValidSdkKey(s->adSdkKey));
    HOLDLINE_FUZZ_CHECK(s->bannerAdUnitId.empty() || ServiceSettings::IsValidAdUnitId(s->bannerAdUnitId));
    HOLDLINE_FUZZ_CHECK(s->interstitialAdUnitId.empty() ||
                        ServiceSettings::IsValidAdUnitId(s->interstitialAdUnitId));
  }
  for (const auto& line : log.Lines()) {
    HOLDLINE_FUZZ_CHECK(line.text.find('\n') == std::string::npos);
    HOLDLINE_FUZZ_CHECK(line.text.size() < 400);
    if (fromEnv.adSdkKey.size() > 3) HOLDLINE_FUZZ_CHECK(line.text.find(fromEnv.adSdkKey) == std::string::npos);
  }
  return 0;
}
