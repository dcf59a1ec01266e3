// A fresh folder for the running test under the system's temporary folder, named after the
// process and the test (so parallel test programs and tests never share one): whatever an
// earlier run left there is removed first. The fixture removes it in TearDown.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace holdline::testing {

inline std::filesystem::path FreshTestFolder(std::string_view prefix, bool create = true) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string leaf = std::string(prefix) + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" +
                     info->name();
  for (char& c : leaf)
    if (c == '/') c = '_';  // parameterised tests carry '/' in their names
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / leaf;
  std::filesystem::remove_all(folder);
  if (create) std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace holdline::testing
