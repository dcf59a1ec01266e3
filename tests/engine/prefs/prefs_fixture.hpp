// A fresh engine plus a scratch folder for store files, removed after the test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/prefs/prefs.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "tests/support/engine_fixture.hpp"
#include "tests/support/test_folder.hpp"

namespace holdline::testing {

class PrefsFileTest : public EngineTest {
 protected:
  void SetUp() override {
    folder = FreshTestFolder("holdline_prefs_");
    file = folder / "profile.json";
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  static std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void WriteAll(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
  }
  // Names of everything in the folder, sorted.
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path folder;
  std::filesystem::path file;
};

// Runs body in a second engine whose store uses the file, then shuts that engine down: one "run"
// of the game.
template <class Body>
void RunOnFile(const std::filesystem::path& file, Body&& body) {
  engine::Engine run;
  engine::HeadlessDriver driver(run);
  engine::Prefs::UseFile(file);
  body(driver);
}

}  // namespace holdline::testing
