// A fresh engine with its services, well-formed (made-up) secrets and a scratch folder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/services/services.hpp"
#include "tests/support/engine_fixture.hpp"
#include "tests/support/test_folder.hpp"

namespace holdline::testing {

// 86 letters and digits.
inline std::string FakeSdkKey() {
  // The alphabet has 62 characters, so one copy is too short; two give 124, and the key is the
  // first 86 of them.
  const std::string alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  return (alphabet + alphabet).substr(0, 86);
}
// The two ids must differ, because validation turns interstitials off when they are equal.
inline const std::string kBannerUnit = "0123456789abcdef";
inline const std::string kInterstitialUnit = "fedcba9876543210";

class ServicesTest : public EngineTest {
 protected:
  // A derived fixture that overrides this must call it, or the folder path stays empty.
  void SetUp() override {
    folder = FreshTestFolder("holdline_services_");
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  engine::ServiceSettings Settings() const {
    engine::ServiceSettings s;
    s.adSdkKey = FakeSdkKey();
    s.bannerAdUnitId = kBannerUnit;
    s.interstitialAdUnitId = kInterstitialUnit;
    return s;
  }

  // Binary mode keeps line ends as written. A file that cannot be opened reads as empty text.
  static std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  engine::Services& services = engine::Services::Get();
  std::filesystem::path folder;
};

}  // namespace holdline::testing
