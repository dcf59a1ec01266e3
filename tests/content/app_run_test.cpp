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
#include "tests/support/file_text.hpp"
#include "tests/support/test_folder.hpp"

namespace {

namespace fs = std::filesystem;

// Checks the command line parser by itself, then runs the app's headless path inside the test
// process and reads what it wrote. The fixture gives each test a fresh folder and two temporary
// files for the output and error streams; its Run forces headless mode, fills in a data folder and
// calls RunHeadless. Some tests leave the scene registrar empty, others pass Playable, which
// registers a scene of FakeLevels and an autopilot that holds the pointer. Results are judged by
// the exit code, the text of both streams and the lines of the events file.
app::OptionsResult Parse(std::vector<std::string_view> args) { return app::ParseOptions(args); }

// Mixes the two spellings of a value, `--levels 3` and `--events=out.jsonl`, since the parser has
// to take both. Parsing an empty list shows the defaults.
TEST(AppOptions, ReadsEveryFlag) {
  const auto r = Parse({"--headless", "--autoplay", "--levels", "3", "--events=out.jsonl", "--data", "/tmp/p",
                        "--seed", "77", "--sample-speed", "0.5"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.sampleSpeed, 0.5);
  EXPECT_EQ(Parse({}).options.sampleSpeed, 0.0) << "no speed samples unless asked";
  EXPECT_TRUE(r.options.headless);
  EXPECT_TRUE(r.options.autoplay);
  EXPECT_EQ(r.options.levels, 3);
  EXPECT_EQ(r.options.eventsFile, "out.jsonl");
  EXPECT_EQ(r.options.dataDir, "/tmp/p");
  EXPECT_EQ(r.options.seed, 77u);
  EXPECT_FALSE(r.options.help);
  EXPECT_FALSE(r.options.verbose);
  EXPECT_EQ(Parse({}).options.levels, 1);
}

TEST(AppOptions, ReadsTheScreenshotFlags) {
  const auto r = Parse({"--screenshot", "shot.png", "--at=12.5", "--size", "270x480", "--verbose"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.screenshotFile, "shot.png");
  EXPECT_EQ(r.options.screenshotAt, 12.5);
  EXPECT_EQ(r.options.width, 270);
  EXPECT_EQ(r.options.height, 480);
  EXPECT_TRUE(r.options.verbose);
  // Zero is a valid time for `--at`, so this parses, and the size left out falls back to 540x960.
  const auto defaults = Parse({"--screenshot", "s.png", "--at", "0"});
  ASSERT_EQ(defaults.error, "");
  EXPECT_EQ(defaults.options.width, 540);
  EXPECT_EQ(defaults.options.height, 960);
}

// The views point at string literals, which live as long as the program, so rows can be copied
// freely by the test framework.
struct BadFlags {
  std::vector<std::string_view> args;
  const char* error;
};

class AppOptionErrors : public ::testing::TestWithParam<BadFlags> {};

// The whole message is compared, so rewording an error in the parser means changing its row here
// as well.
TEST_P(AppOptionErrors, SayWhatIsWrong) { EXPECT_EQ(Parse(GetParam().args).error, GetParam().error); }

// Some rows are well formed but out of range: `8x8` reads as a size yet lies below 16. `nan` is a
// case of its own, because it can parse as a number while every ordering comparison with it is
// false, so a check written as "below 0.01 or above 3600" would let it pass.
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
                               "--input replaces the autopilot; give --autoplay or --input, not both"},
                      BadFlags{{"--verbose=1"}, "--verbose takes no value"},
                      BadFlags{{"--replay", "r.txt", "--seed", "3"},
                               "--replay uses the seed the recording names; leave out --seed"},
                      BadFlags{{"--replay", "r.txt", "--input", "t.txt"},
                               "--replay plays a recorded run; give it without --autoplay or --input"},
                      BadFlags{{"--record", "r.txt", "--headless"},
                               "--record records play in the window; leave out --headless and --screenshot"},
                      BadFlags{{"--record", "r.txt", "--autoplay"},
                               "--record records a person's play; leave out --autoplay, --input and --replay"},
                      BadFlags{{"--record"}, "--record needs a value"},
                      BadFlags{{"--screenshot", "a.png"},
                               "--screenshot needs --at SECONDS: the game time of the frame to save"},
                      BadFlags{{"--at", "3"}, "--at goes with --screenshot FILE.png"},
                      BadFlags{{"--screenshot", "a.png", "--at", "-1"},
                               "--at expects seconds of game time (0 or more), not '-1'"},
                      BadFlags{{"--screenshot", "a.png", "--at", "soon"},
                               "--at expects seconds of game time (0 or more), not 'soon'"},
                      BadFlags{{"--screenshot", "a.png", "--at", "1", "--size", "540"},
                               "--size expects WIDTHxHEIGHT in pixels from 16 to 8192 (e.g. 540x960), not '540'"},
                      BadFlags{{"--screenshot", "a.png", "--at", "1", "--size", "8x8"},
                               "--size expects WIDTHxHEIGHT in pixels from 16 to 8192 (e.g. 540x960), not '8x8'"},
                      BadFlags{{"--screenshot", "a.png", "--at", "1", "--size", "540x960x2"},
                               "--size expects WIDTHxHEIGHT in pixels from 16 to 8192 (e.g. 540x960), not '540x960x2'"},
                      BadFlags{{"--screenshot"}, "--screenshot needs a value"},
                      BadFlags{{"--sample-speed", "0"}, "--sample-speed expects seconds from 0.01 to 3600, not '0'"},
                      BadFlags{{"--sample-speed=often"},
                               "--sample-speed expects seconds from 0.01 to 3600, not 'often'"},
                      BadFlags{{"--sample-speed", "nan"}, "--sample-speed expects seconds from 0.01 to 3600, not 'nan'"}));

class AppRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = holdline::testing::FreshTestFolder("holdline_run_");
    out = std::tmpfile();
    err = std::tmpfile();
  }
  void TearDown() override {
    // Files from tmpfile vanish when closed, so only the folder is left to remove.
    std::fclose(out);
    std::fclose(err);
    fs::remove_all(root);
  }
  static std::string Text(std::FILE* f) { return holdline::testing::Text(f); }
  // The options come by value, so the changes made here never reach the caller, who can still use
  // its own copy for the expected text. A data folder is filled in only when the test named none.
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

TEST_F(AppRunTest, HeadlessRunTellsTheStoryOfTheFirstLevel) {
  EXPECT_EQ(Run({}), 0);
  const std::string story = Text(out);
  // Each fragment is searched for separately, so this shows that it occurs, not in which order.
  // Most start at " s  ", just after the time, so that exact times do not matter.
  for (const char* line : {" s  Level 1 begins\n", " riders seated\n", " s  Tap to play: the bus sets off\n",
                           " s  Passed a ", " s  End of the track: ", " s  Level 1 complete\n",
                           "Summary: 1 level(s) played, 1 complete"})
    EXPECT_NE(story.find(line), std::string::npos) << line << " in\n" << story;
  EXPECT_TRUE(fs::is_directory(root / "data"));  // the profile's folder is made
  // The game's own chatter stays out of the story and, below warnings, off stderr too.
  const std::string errors = Text(err);
  for (const char* chatter : {"HoldFalse", "AvailableCapacity", "{\"t\":"}) {
    EXPECT_EQ(story.find(chatter), std::string::npos) << chatter;
    EXPECT_EQ(errors.find(chatter), std::string::npos) << chatter;
  }
}

TEST_F(AppRunTest, MalformedInputLineStopsTheRunWithItsNumber) {
  // The first line is valid and the second is not, so the number in the message has to come from
  // counting lines.
  std::ofstream(root / "input.txt") << "hold 1 2\ntap 5 x 3\n";
  app::AppOptions options;
  options.inputFile = (root / "input.txt").string();
  EXPECT_EQ(Run(options), 2);
  // Equality, not a search: this message is all that may reach the error stream.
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
  // The `logs` folder does not exist yet, so the run has to create it along with the file.
  options.eventsFile = (root / "logs" / "events.jsonl").string();
  EXPECT_EQ(Run(options), 0);
  EXPECT_TRUE(fs::exists(options.eventsFile));
}

// A stand-in game scene: a level ends every `seconds` of game time while the pointer has been held
// at some point during it; each start records one random draw.
class FakeLevels : public engine::Component {
 public:
  explicit FakeLevels(float seconds) : seconds_(seconds) {}
  // The draw comes from the global generator, so it depends on the run's seed. It is written
  // before any level ends, which lets the seed test find it right after the session line.
  void Start() override {
    content::EventLog::Write("draw", {{"value", engine::Random::Global().Range(0, 1000000)}});
  }
  void Update() override {
    // Read before the time check, so a press in the very frame that ends a level still counts for
    // that level.
    if (engine::Input::Current()->PointerHeld()) held_ = true;
    if (engine::Time::time() < next_) return;
    // Adding to the old limit, not to the current time, keeps a late frame from delaying later
    // levels: with 2 seconds the limits are 2, 4 and 6.
    next_ += seconds_;
    content::EventLog::Write("state", {{"state", held_ ? "Complete" : "Fail"}});
    held_ = false;
  }

 private:
  float seconds_;
  // Takes its value from `seconds_`, so it must stay declared after it: members are initialised in
  // the order of declaration.
  float next_ = seconds_;
  bool held_ = false;
};

// The lambdas capture by copy because they run after this function has returned. The counter is
// copied as a pointer, so the caller's int has to outlive the run; null means that nobody counts.
app::RunEnvironment::SceneRegistrar Playable(float levelSeconds, int* pilotCalls = nullptr) {
  return [=](engine::SceneManager& scenes, const content::LevelLibrary&) {
    scenes.Register("Fake",
                    [=] { engine::GameObject::Create("Levels")->AddComponent<FakeLevels>(levelSeconds); });
    content::GameScenes result;
    result.playable = true;
    result.firstScene = "Fake";
    result.autopilot = [=](engine::HeadlessDriver& driver) {
      if (pilotCalls) ++*pilotCalls;
      // Presses once and never lets go, so the pointer is held during each level and each one ends
      // as Complete.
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
  // Three levels of 2 seconds each make the 6.0 seconds of the summary.
  EXPECT_NE(text.find("Summary: 3 level(s) played, 3 complete, 0 failed, 6.0 s of game time"),
            std::string::npos)
      << text;
  // At 60 frames a second, 6 seconds are about 360 calls; the lower bound leaves some slack but
  // still rules out one call per level.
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
  // The hold lies inside the first level, which ends at 1.5. The last release is at 1, so the run
  // stops at 2.0, before the second level would end at 3.0; hence one level is counted although
  // five were asked for.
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
  // Runs once with the seed and returns the second line of the events file; the first is the
  // session line, which has to name the seed. The whole line is compared, so the time and frame of
  // the draw must repeat too.
  const auto drawWith = [&](std::uint64_t seed) {
    app::AppOptions options;
    options.seed = seed;
    options.eventsFile = (root / ("draw" + std::to_string(seed) + ".jsonl")).string();
    EXPECT_EQ(Run(options, Playable(0.5f)), 0);
    std::ifstream in(options.eventsFile);
    std::string session, draw;
    std::getline(in, session);
    EXPECT_NE(session.find("\"event\":\"session\",\"seed\":" + std::to_string(seed)), std::string::npos) << session;
    std::getline(in, draw);
    return draw;
  };
  const std::string a = drawWith(7);
  EXPECT_NE(a.find("\"event\":\"draw\""), std::string::npos) << a;
  EXPECT_EQ(drawWith(7), a);
  EXPECT_NE(drawWith(8), a);
}

TEST_F(AppRunTest, VerboseSendsTheWholeEngineLogToStderr) {
  app::AppOptions options;
  options.verbose = true;
  EXPECT_EQ(Run(options, Playable(0.5f)), 0);
  EXPECT_EQ(Text(out).find("Services:"), std::string::npos);
  EXPECT_NE(Text(err).find("Services: no ad SDK key is set; ads stay off"), std::string::npos) << Text(err);
  // Without it the same info line is left out.
  std::FILE* quietErr = std::tmpfile();
  // Run and Text both use the member `err`, so swapping in an empty file gives the second run a
  // stream without the first run's lines. The swap back below has to come before the fclose, or
  // TearDown would close that file a second time and leave the first one open.
  std::swap(err, quietErr);
  EXPECT_EQ(Run({}, Playable(0.5f)), 0);
  EXPECT_EQ(Text(err).find("Services:"), std::string::npos) << Text(err);
  std::swap(err, quietErr);
  std::fclose(quietErr);
}

TEST(AppDisplay, ComesFromTheEnvironment) {
  // An unset variable and an empty one both count as no display; the last case answers for DISPLAY
  // alone.
  EXPECT_FALSE(app::HasDisplay([](const char*) -> const char* { return nullptr; }));
  EXPECT_FALSE(app::HasDisplay([](const char*) -> const char* { return ""; }));
  EXPECT_TRUE(app::HasDisplay(
      [](const char* n) -> const char* { return std::string(n) == "DISPLAY" ? ":0" : nullptr; }));
}

}  // namespace
