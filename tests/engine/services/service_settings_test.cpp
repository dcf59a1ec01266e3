/*
 * Checks how service settings are read, layered and judged. Values come from a JSON file, then
 * from prefixed environment variables on top, and Validated() returns a copy in which a malformed
 * value is blanked and its feature is off. Problems end up as log lines that name the file, key or
 * feature but not the value, so the tests compare exact messages and also search the log for the
 * secrets they planted.
 */
#include "engine/services/service_settings.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "tests/engine/services/services_fixture.hpp"

namespace {

using engine::ServiceSettings;
using holdline::testing::FakeSdkKey;
using holdline::testing::kBannerUnit;
using holdline::testing::kInterstitialUnit;

struct ShapeCase {
  std::string value;
  bool valid;
};

TEST(ServiceSettingsShapes, SdkKeyIs86LettersAndDigits) {
  const std::string key = FakeSdkKey();
  // Besides wrong lengths (85 and 87), two cases keep the length at 86 and end in a dash or a
  // space, so the character check is tested apart from the length check.
  for (const auto& c : std::vector<ShapeCase>{{key, true},
                                              {key.substr(0, 85), false},
                                              {key + "a", false},
                                              {key.substr(0, 85) + "-", false},
                                              {key.substr(0, 85) + " ", false},
                                              {"", false}})
    EXPECT_EQ(ServiceSettings::IsValidSdkKey(c.value), c.valid) << c.value.size() << " chars";
}

// An id can fail on case, on length (15 or 17 characters) or on a single letter past f.
TEST(ServiceSettingsShapes, AdUnitIdIs16LowercaseHexDigits) {
  for (const auto& c : std::vector<ShapeCase>{{"0123456789abcdef", true},
                                              {"0123456789ABCDEF", false},
                                              {"0123456789abcde", false},
                                              {"0123456789abcdef0", false},
                                              {"0123456789abcdeg", false},
                                              {"", false}})
    EXPECT_EQ(ServiceSettings::IsValidAdUnitId(c.value), c.valid) << c.value;
}

class ServiceSettingsTest : public holdline::testing::ServicesTest {
 protected:
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before a
  // test loads it.
  void Write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }
  // No value of any secret shows in the engine's log.
  void ExpectNoSecretsLogged(const std::vector<std::string>& secrets) {
    for (const auto& line : log.Lines())
      for (const auto& s : secrets) EXPECT_EQ(line.text.find(s), std::string::npos) << line.text;
  }
};

TEST_F(ServiceSettingsTest, InvalidValuesAreLoggedWithoutThemAndSwitchTheirFeatureOff) {
  ServiceSettings s;
  s.adSdkKey = "SECRETKEY123";
  // This has the right length of 16 and fails on its characters alone.
  s.bannerAdUnitId = "SECRETBANNERUNIT";
  s.interstitialAdUnitId = kInterstitialUnit;
  const ServiceSettings v = s.Validated();
  EXPECT_TRUE(log.Has("Services: the ad SDK key is not 86 letters and digits; ads stay off"));
  EXPECT_TRUE(
      log.Has("Services: the banner ad-unit id is not 16 lowercase hex digits; the banner stays off"));
  EXPECT_EQ(v.adSdkKey, "");
  EXPECT_EQ(v.bannerAdUnitId, "");
  // A well-formed id survives, yet interstitials are still off below, because without a key no ad
  // feature is on.
  EXPECT_EQ(v.interstitialAdUnitId, kInterstitialUnit);
  EXPECT_FALSE(v.adsEnabled());
  EXPECT_FALSE(v.interstitialEnabled());
  ExpectNoSecretsLogged({"SECRETKEY123", "SECRETBANNERUNIT", kInterstitialUnit});

  ServiceSettings same;
  same.adSdkKey = FakeSdkKey();
  same.bannerAdUnitId = kBannerUnit;
  // Both ids are well formed here; it is their being equal that turns interstitials off, while the
  // banner keeps working.
  same.interstitialAdUnitId = kBannerUnit;
  const ServiceSettings w = same.Validated();
  EXPECT_TRUE(log.Has("Services: the interstitial ad-unit id is the banner's; interstitials stay off"));
  EXPECT_TRUE(w.bannerEnabled());
  EXPECT_FALSE(w.interstitialEnabled());
}

TEST_F(ServiceSettingsTest, WellFormedSettingsPassUntouchedAndEmptyOnesAreOff) {
  const ServiceSettings v = Settings().Validated();
  EXPECT_EQ(log.Lines().size(), 0u);
  EXPECT_TRUE(v.adsEnabled());
  EXPECT_TRUE(v.bannerEnabled());
  EXPECT_TRUE(v.interstitialEnabled());
  EXPECT_FALSE(v.mediationDebugger);  // a developer switch, off unless asked for

  const ServiceSettings none = ServiceSettings{}.Validated();
  EXPECT_FALSE(none.adsEnabled());
  // Having no key is reported, but not as an error: a game may run without ads.
  EXPECT_EQ(log.ErrorCount(), 0);
  EXPECT_TRUE(log.Has("Services: no ad SDK key is set; ads stay off"));
}

TEST_F(ServiceSettingsTest, FileThenEnvironment) {
  Write("services.json",
        R"({"ad_sdk_key": ")" + FakeSdkKey() + R"(", "banner_ad_unit_id": ")" + kBannerUnit +
            R"(", "mediation_debugger": true, "ad_platform": "Mediator", "call_log": "c.jsonl"})");
  const ServiceSettings file = ServiceSettings::Load(folder / "services.json");
  EXPECT_EQ(file.adSdkKey, FakeSdkKey());
  EXPECT_EQ(file.bannerAdUnitId, kBannerUnit);
  EXPECT_TRUE(file.mediationDebugger);
  EXPECT_EQ(file.adPlatform, "Mediator");
  EXPECT_EQ(file.callLogPath, "c.jsonl");

  // Only the program's prefix counts: another program's variable of the same name is not read.
  std::map<std::string, std::string> env = {{"MYGAME_INTERSTITIAL_AD_UNIT_ID", kInterstitialUnit},
                                            {"MYGAME_MEDIATION_DEBUGGER", "0"},
                                            {"MYGAME_BANNER_AD_UNIT_ID", "aaaaaaaaaaaaaaaa"},
                                            {"OTHER_AD_PLATFORM", "Elsewhere"},
                                            {"AD_PLATFORM", "Nowhere"}};
  // Stands in for the process environment. A null pointer means the variable is not set; otherwise
  // the text belongs to the map, which must outlive the call. The map is captured by reference, so
  // the entry added further down is seen too.
  auto reader = [&env](const char* name) -> const char* {
    const auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  };
  // Variables win over the file, and those not set leave its values alone: the banner id is
  // replaced, "0" turns the file's true into false, and the key and platform stay.
  const ServiceSettings both = ServiceSettings::FromEnvironment("MYGAME_", file, reader);
  EXPECT_EQ(both.adSdkKey, FakeSdkKey());
  EXPECT_EQ(both.bannerAdUnitId, "aaaaaaaaaaaaaaaa");
  EXPECT_EQ(both.interstitialAdUnitId, kInterstitialUnit);
  EXPECT_FALSE(both.mediationDebugger);
  EXPECT_EQ(both.adPlatform, "Mediator");

  env["MYGAME_SERVICES_CONFIG"] = (folder / "services.json").string();
  // Resolve does both steps itself: it finds the file through the SERVICES_CONFIG variable, then
  // lays the environment over it, so the key comes from the file and the interstitial id from the
  // map.
  const ServiceSettings resolved = ServiceSettings::Resolve("MYGAME_", {}, reader);
  EXPECT_EQ(resolved.adSdkKey, FakeSdkKey());
  EXPECT_EQ(resolved.interstitialAdUnitId, kInterstitialUnit);
  EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(ServiceSettingsTest, BadFilesAreLoggedByKeyAndSkipped) {
  // A file that does not exist is normal: nothing is logged and the defaults stand.
  const ServiceSettings missing = ServiceSettings::Load(folder / "absent.json");
  EXPECT_EQ(log.Lines().size(), 0u);
  EXPECT_EQ(missing.adPlatform, "Local");

  // The JSON stops inside the value, so a parser's own message could quote it; the expected line
  // gives only the file's name.
  Write("broken.json", R"({"ad_sdk_key": "SECRETVALUE)");
  ServiceSettings base;
  base.adPlatform = "Kept";
  // With nothing usable in the file, the base passed in comes back as it was.
  EXPECT_EQ(ServiceSettings::Load(folder / "broken.json", base).adPlatform, "Kept");
  EXPECT_TRUE(log.Has("Services: settings file broken.json: is not a JSON object; it is ignored"));

  // One file, three separate complaints: two known keys of the wrong type and one unknown key.
  Write("odd.json", R"({"ad_sdk_key": 12, "mediation_debugger": "SECRETVALUE", "colour": "SECRETVALUE"})");
  ServiceSettings::Load(folder / "odd.json");
  EXPECT_TRUE(log.Has("Services: settings file odd.json: \"ad_sdk_key\" is not a string; it is ignored"));
  EXPECT_TRUE(log.Has(
      "Services: settings file odd.json: \"mediation_debugger\" is not true or false; it is ignored"));
  EXPECT_TRUE(log.Has("Services: settings file odd.json: unknown key \"colour\" is ignored"));
  ExpectNoSecretsLogged({"SECRETVALUE"});
}

// A settings file that is not a plain file of a modest size is ignored with one line, at once:
// a FIFO must not block the start, /dev/zero must not be read for ever.
TEST_F(ServiceSettingsTest, OnlyARegularFileOfAModestSizeIsRead) {
  // Nobody writes to this pipe, so an ordinary blocking open for reading would hang the test here.
  ASSERT_EQ(::mkfifo((folder / "fifo.json").c_str(), 0600), 0);
  ServiceSettings::Load(folder / "fifo.json");
  EXPECT_TRUE(log.Has("Services: settings file fifo.json: cannot be used (not a regular file (a pipe)); it is ignored"));
  ServiceSettings::Load("/dev/zero");
  EXPECT_TRUE(log.Has(
      "Services: settings file zero: cannot be used (not a regular file (a character device)); it is ignored"));
  // Well-formed JSON that is 19 bytes over the limit, since the key and its punctuation are added
  // to a value that already fills it. Only its size can be the reason for refusing it.
  Write("big.json", "{\"ad_platform\": \"" + std::string(ServiceSettings::kMaxSettingsBytes, 'x') + "\"}");
  EXPECT_EQ(ServiceSettings::Load(folder / "big.json").adPlatform, "Local");
  EXPECT_TRUE(log.Has("Services: settings file big.json: cannot be used (larger than 65536 bytes); it is ignored"));
}

}  // namespace
