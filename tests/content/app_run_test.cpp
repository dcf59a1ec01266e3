// The executable's command line and a whole headless run, without starting a process.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/app_options.hpp"
#include "app/run.hpp"
#include "engine/core/log.hpp"

namespace {

namespace fs = std::filesystem;

app::OptionsResult Parse(std::vector<std::string_view> args) { return app::ParseOptions(args); }

TEST(AppOptions, ReadsEveryFlag) {
  const auto r = Parse({"--headless", "--autoplay", "--levels", "3", "--events=out.jsonl", "--data", "/tmp/p",
                        "--seed", "77"});
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.headless);
  EXPECT_TRUE(r.options.autoplay);
  EXPECT_EQ(r.options.levels, 3);
  EXPECT_EQ(r.options.eventsFile, "out.jsonl");
  EXPECT_EQ(r.options.dataDir, "/tmp/p");
  EXPECT_EQ(r.options.seed, 77u);
  EXPECT_FALSE(r.options.help);
  EXPECT_EQ(Parse({}).options.levels, 1);
}

struct BadFlags {
  std::vector<std::string_view> args;
  const char* error;
};

class AppOptionErrors : public ::testing::TestWithParam<BadFlags> {};

TEST_P(AppOptionErrors, SayWhatIsWrong) { EXPECT_EQ(Parse(GetParam().args).error, GetParam().error); }

INSTANTIATE_TEST_SUITE_P(
    Table, AppOptionErrors,
    ::testing::Values(BadFlags{{"--fast"}, "unknown option '--fast'"},
                      BadFlags{{"--levels"}, "--levels needs a value"},
                      BadFlags{{"--levels", "0"}, "--levels expects a whole number of at least 1, not '0'"},
                      BadFlags{{"--levels=two"}, "--levels expects a whole number of at least 1, not 'two'"},
                      BadFlags{{"--seed", "-4"}, "--seed expects a whole number, not '-4'"},
                      BadFlags{{"--headless=yes"}, "--headless takes no value"},
                      BadFlags{{"--data="}, "--data needs a value"},
                      BadFlags{{"--autoplay", "--input", "t.txt"},
                               "--input replaces the autopilot; give --autoplay or --input, not both"}));

class AppRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("holdline_run_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root);
    out = std::tmpfile();
    err = std::tmpfile();
  }
  void TearDown() override {
    std::fclose(out);
    std::fclose(err);
    fs::remove_all(root);
  }
  static std::string Text(std::FILE* f) {
    std::rewind(f);
    std::string s;
    for (int c; (c = std::fgetc(f)) != EOF;) s.push_back(static_cast<char>(c));
    return s;
  }
  int Run(app::AppOptions options) {
    options.headless = true;
    if (options.dataDir.empty()) options.dataDir = (root / "data").string();
    // No environment at all: nothing of the machine running the tests leaks in.
    return app::RunHeadless(options, {out, err, [](const char*) -> const char* { return nullptr; }});
  }

  engine::LogCapture log;
  fs::path root;
  std::FILE* out = nullptr;
  std::FILE* err = nullptr;
};

TEST_F(AppRunTest, HeadlessRunWithoutAGameSceneSaysSoAndSucceeds) {
  EXPECT_EQ(Run({}), 0);
  EXPECT_NE(Text(out).find("the game scene is not built yet"), std::string::npos) << Text(out);
  EXPECT_TRUE(fs::is_directory(root / "data"));  // the profile's folder is made
}

TEST_F(AppRunTest, MalformedInputLineStopsTheRunWithItsNumber) {
  std::ofstream(root / "input.txt") << "hold 1 2\ntap 5 x 3\n";
  app::AppOptions options;
  options.inputFile = (root / "input.txt").string();
  EXPECT_EQ(Run(options), 2);
  EXPECT_EQ(Text(err), "holdline: " + options.inputFile + ": line 2: Y is not a number: 'x'\n");
}

TEST_F(AppRunTest, MissingInputFileIsRefused) {
  app::AppOptions options;
  options.inputFile = (root / "none.txt").string();
  EXPECT_EQ(Run(options), 2);
  EXPECT_NE(Text(err).find("cannot read the input file"), std::string::npos);
}

TEST_F(AppRunTest, EventsFileIsCreated) {
  app::AppOptions options;
  options.eventsFile = (root / "logs" / "events.jsonl").string();
  EXPECT_EQ(Run(options), 0);
  EXPECT_TRUE(fs::exists(options.eventsFile));
}

TEST(AppDisplay, ComesFromTheEnvironment) {
  EXPECT_FALSE(app::HasDisplay([](const char*) -> const char* { return nullptr; }));
  EXPECT_FALSE(app::HasDisplay([](const char*) -> const char* { return ""; }));
  EXPECT_TRUE(app::HasDisplay([](const char* n) -> const char* { return std::string(n) == "DISPLAY" ? ":0" : nullptr; }));
}

}  // namespace
