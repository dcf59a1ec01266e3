// The executable's command line and a whole headless run, without starting a process.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/app_options.hpp"
#include "app/run.hpp"
#include "content/event_log.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"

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
  int Run(app::AppOptions options, app::RunEnvironment::SceneRegistrar scenes = {}) {
    options.headless = true;
    if (options.dataDir.empty()) options.dataDir = (root / "data").string();
    // No environment at all: nothing of the machine running the tests leaks in.
    return app::RunHeadless(options, {out, err, [](const char*) -> const char* { return nullptr; }, scenes});
  }

  engine::LogCapture log;
  fs::path root;
  std::FILE* out = nullptr;
  std::FILE* err = nullptr;
};

TEST_F(AppRunTest, HeadlessRunPlaysTheFirstLevelToCompletion) {
  EXPECT_EQ(Run({}), 0);
  EXPECT_NE(Text(out).find("Summary: 1 level(s) played, 1 complete"), std::string::npos) << Text(out);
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

// A stand-in game scene: a level ends every `seconds` of game time while the pointer has been held
// at some point during it; each start records one random draw.
class FakeLevels : public engine::Component {
 public:
  explicit FakeLevels(float seconds) : seconds_(seconds) {}
  void Start() override {
    content::EventLog::Write("draw", {{"value", engine::Random::Global().Range(0, 1000000)}});
  }
  void Update() override {
    if (engine::Input::Current()->PointerHeld()) held_ = true;
    if (engine::Time::time() < next_) return;
    next_ += seconds_;
    content::EventLog::Write("state", {{"state", held_ ? "Complete" : "Fail"}});
    held_ = false;
  }

 private:
  float seconds_;
  float next_ = seconds_;
  bool held_ = false;
};

app::RunEnvironment::SceneRegistrar Playable(float levelSeconds, int* pilotCalls = nullptr) {
  return [=](engine::SceneManager& scenes, const content::LevelLibrary&) {
    scenes.Register("Fake",
                    [=] { engine::GameObject::Create("Levels")->AddComponent<FakeLevels>(levelSeconds); });
    content::GameScenes result;
    result.playable = true;
    result.firstScene = "Fake";
    result.autopilot = [=](engine::HeadlessDriver& driver) {
      if (pilotCalls) ++*pilotCalls;
      if (!driver.engine().input().PointerHeld()) driver.PointerDown(driver.ScreenCentre());
    };
    return result;
  };
}

TEST_F(AppRunTest, AutopilotPlaysTheLevelsAskedForAndSummarises) {
  int pilotCalls = 0;
  app::AppOptions options;
  options.levels = 3;
  options.eventsFile = (root / "events.jsonl").string();
  ASSERT_EQ(Run(options, Playable(2.0f, &pilotCalls)), 0);
  const std::string text = Text(out);
  EXPECT_NE(text.find("Summary: 3 level(s) played, 3 complete, 0 failed, 6.0 s of game time"),
            std::string::npos)
      << text;
  EXPECT_GT(pilotCalls, 300);
  // The story on the output, the JSON lines in the file only.
  EXPECT_EQ(text.find("{\"t\":"), std::string::npos) << text;
  std::ifstream in(options.eventsFile);
  int states = 0;
  for (std::string line; std::getline(in, line);)
    if (line.find("\"event\":\"state\"") != std::string::npos) ++states;
  EXPECT_EQ(states, 3);
}

TEST_F(AppRunTest, InputTimelineReplacesTheAutopilotAndEndsTheRun) {
  std::ofstream(root / "input.txt") << "hold 0.5 1\n";
  int pilotCalls = 0;
  app::AppOptions options;
  options.inputFile = (root / "input.txt").string();
  options.levels = 5;
  ASSERT_EQ(Run(options, Playable(1.5f, &pilotCalls)), 0);
  EXPECT_EQ(pilotCalls, 0);
  // The hold makes the first level a success; the run stops a second after the last release.
  EXPECT_NE(Text(out).find("Summary: 1 level(s) played, 1 complete, 0 failed, 2.0 s"), std::string::npos)
      << Text(out);
}

TEST_F(AppRunTest, SeedFixesTheRandomDraws) {
  const auto drawWith = [&](std::uint64_t seed) {
    app::AppOptions options;
    options.seed = seed;
    options.eventsFile = (root / ("draw" + std::to_string(seed) + ".jsonl")).string();
    EXPECT_EQ(Run(options, Playable(0.5f)), 0);
    std::ifstream in(options.eventsFile);
    std::string first;
    std::getline(in, first);
    return first;
  };
  const std::string a = drawWith(7);
  EXPECT_NE(a.find("\"event\":\"draw\""), std::string::npos) << a;
  EXPECT_EQ(drawWith(7), a);
  EXPECT_NE(drawWith(8), a);
}

TEST(AppDisplay, ComesFromTheEnvironment) {
  EXPECT_FALSE(app::HasDisplay([](const char*) -> const char* { return nullptr; }));
  EXPECT_FALSE(app::HasDisplay([](const char*) -> const char* { return ""; }));
  EXPECT_TRUE(app::HasDisplay(
      [](const char* n) -> const char* { return std::string(n) == "DISPLAY" ? ":0" : nullptr; }));
}

}  // namespace
