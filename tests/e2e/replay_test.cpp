// Runs that say what they mean and replay exactly, through the real game scene: a person's run
// recorded frame by frame (uneven frames, a click between two frames, moves while held) replays
// headless to the same event log; timelines count from the play button or the game scene, end
// where they say, and an empty one waits for the game scene; one timeline played at 30, 60 and
// 144 frames a second ends the same way.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_options.hpp"
#include "app/run.hpp"
#include "app/session.hpp"
#include "content/input_timeline_recorder.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/ui/ui_manager.hpp"
#include "tests/support/event_lines.hpp"
#include "tests/support/test_folder.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The play button's centre at 540x960, pixels from the bottom left.
constexpr const char* kPlayTap = "tap 270 85";

std::string Read(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<json> Events(const std::string& text) { return holdline::testing::EventLinesOf(text); }

const engine::Button* PlayButton() {
  for (const auto& o : engine::Engine::Get().objects())
    if (o && o->IsAlive() && o->activeInHierarchy())
      if (const auto* ui = o->GetComponent<UIManager>())
        return ui->tapButton && ui->tapButton->interactable() && ui->tapButton->gameObject().activeInHierarchy()
                   ? ui->tapButton.Get()
                   : nullptr;
  return nullptr;
}

class ReplayTest : public ::testing::Test {
 protected:
  void SetUp() override { root = holdline::testing::FreshTestFolder("holdline_replay_"); }
  void TearDown() override { fs::remove_all(root); }

  // Runs the executable's headless run; returns its exit code, output in out_.
  int Run(app::AppOptions options, content::EnvReader env = [](const char*) -> const char* { return nullptr; }) {
    options.headless = true;
    if (options.dataDir.empty()) options.dataDir = (root / "data").string();
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int code = app::RunHeadless(options, {out, err, std::move(env), {}});
    out_ = ReadAll(out) + ReadAll(err);
    std::fclose(out);
    std::fclose(err);
    return code;
  }
  // Plays a timeline headless; returns its events.
  std::vector<json> PlayTimeline(const std::string& timeline, int levels = 1,
                                 content::EnvReader env = [](const char*) -> const char* { return nullptr; }) {
    std::ofstream(root / "timeline.txt") << timeline;
    app::AppOptions options;
    options.inputFile = (root / "timeline.txt").string();
    options.eventsFile = (root / "timeline.jsonl").string();
    options.seed = 3;
    options.levels = levels;
    EXPECT_EQ(Run(options, std::move(env)), 0) << out_;
    return Events(Read(options.eventsFile));
  }
  static std::string ReadAll(std::FILE* f) {
    std::string text;
    std::rewind(f);
    for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
    return text;
  }
  static const json* First(const std::vector<json>& events, const std::string& kind, const std::string& state = {}) {
    for (const auto& e : events)
      if (e["event"] == kind && (state.empty() || e.value("state", "") == state)) return &e;
    return nullptr;
  }

  fs::path root;
  std::string out_;
  engine::LogCapture quiet;
};

// A person on an uneven screen: frames of five lengths, a tap on play, a hold with the finger
// moving, a click that falls between two frames, a release and a press between two frames.
TEST_F(ReplayTest, ARecordedRunReplaysToTheSameEventLog) {
  const fs::path played = root / "played.jsonl";
  std::string recording;
  {
    app::GameSession session({.seed = 11, .player = app::Player::Person});
    ASSERT_TRUE(session.events().UseFile(played));
    content::TimelineRecorder recorder(session.engine(), session.seed());
    ASSERT_TRUE(session.Start());
    engine::HeadlessDriver& driver = session.driver();
    constexpr std::array<float, 5> kFrames{1.0f / 60.0f, 1.0f / 50.0f, 1.0f / 75.0f, 1.0f / 144.0f, 1.0f / 30.0f};
    int frame = 0;
    double playedAt = -1.0;
    bool musicOff = false;
    driver.Run({.beforeFrame =
                    [&] {
                      driver.SetFrameTime(kFrames[static_cast<std::size_t>(frame++) % kFrames.size()]);
                      const double t = session.runTime();
                      if (playedAt < 0.0) {
                        if (const engine::Button* play = PlayButton()) {
                          // A press and a release before one frame: a click between two frames.
                          driver.PointerDown(play->gameObject().GetComponent<engine::RectTransform>()->ScreenRect().center());
                          driver.PointerUp();
                          playedAt = t;
                        }
                        return;
                      }
                      const double s = t - playedAt;
                      const bool held = session.engine().input().PointerHeld();
                      if (s > 0.5 && s < 3.0 && !held) driver.PointerDown({270.0f, 500.0f});
                      if (s > 1.5 && s < 3.0) driver.PointerMove({270.0f + static_cast<float>(s) * 10.0f, 500.0f});
                      if (s > 3.0 && s < 3.5 && held) driver.PointerUp();
                      if (s > 4.0 && s < 4.05) {  // let go and press again between two frames
                        if (!held) driver.PointerDown({200.0f, 400.0f});
                        else { driver.PointerUp(); driver.PointerDown({200.0f, 400.0f}); }
                      }
                      if (s > 7.0 && held) driver.PointerUp();
                      if (s > 8.0 && !musicOff) {  // the music switched off, as the window's M key does
                        musicOff = true;
                        ASSERT_EQ(session.PressLetter('M'), "Music off");
                        recorder.Letter('M');
                      }
                    },
                .afterFrame = [&] { recorder.AfterFrame(); },
                .done = [&] { return session.runTime() > 16.0; }},
               100000);
    ASSERT_GT(playedAt, 0.0);
    recording = recorder.Text();
  }
  EXPECT_NE(recording.find("\nmove "), std::string::npos) << recording;
  EXPECT_NE(recording.find("\nkey M "), std::string::npos) << recording;
  std::ofstream(root / "run.txt") << recording;

  app::AppOptions options;
  options.replayFile = (root / "run.txt").string();
  options.eventsFile = (root / "replayed.jsonl").string();
  ASSERT_EQ(Run(options), 0) << out_;
  const std::string original = Read(played), replayed = Read(root / "replayed.jsonl");
  const auto events = Events(original);
  ASSERT_TRUE(First(events, "state", "Gameplay")) << original;
  ASSERT_TRUE(First(events, "riders"));
  EXPECT_EQ(replayed, original);
  // The saved profile is not the replay's: it starts from the recorded one, in memory.
  EXPECT_FALSE(fs::exists(root / "data" / "profile.json"));
}

TEST_F(ReplayTest, TimesCountFromThePlayButtonAndTheRunEndsAtItsEnd) {
  const auto events = PlayTimeline(std::string("from play\n") + kPlayTap + " 0.1\nend 2\n");
  const json* home = First(events, "state", "Home");
  const json* gameplay = First(events, "state", "Gameplay");
  ASSERT_TRUE(home && gameplay);
  // The button takes taps a second after the home screen; the tap 0.1 s after that.
  EXPECT_NEAR(gameplay->at("t").get<double>() - home->at("t").get<double>(), 1.1, 0.1);
  // The run stops 2 s after the button became usable: 3 s after the home screen.
  const auto at = out_.find(" s of game time");
  ASSERT_NE(at, std::string::npos) << out_;
  const double seconds = std::stod(out_.substr(out_.rfind(' ', at - 1) + 1, at));
  EXPECT_NEAR(seconds, home->at("t").get<double>() + 3.0, 0.1) << out_;
}

TEST_F(ReplayTest, TimesCountFromTheGameScenesFirstFrame) {
  // The home screen comes with the scene's first frame; its button takes taps a second later.
  const auto events = PlayTimeline(std::string("from scene\n") + kPlayTap + " 1.2\nend 3\n");
  const json* home = First(events, "state", "Home");
  const json* gameplay = First(events, "state", "Gameplay");
  ASSERT_TRUE(home && gameplay) << out_;
  EXPECT_NEAR(gameplay->at("t").get<double>() - home->at("t").get<double>(), 1.2, 0.05);
}

TEST_F(ReplayTest, AnEmptyTimelineWaitsForTheGameScene) {
  const auto events = PlayTimeline("");
  EXPECT_TRUE(First(events, "level")) << out_;
  EXPECT_TRUE(First(events, "state", "Home")) << out_;
}

TEST_F(ReplayTest, TodaysTimelinesStillCountFromTheStart) {
  // The splash takes three seconds and the button one more: a tap at 5 s starts play.
  const auto events = PlayTimeline(std::string(kPlayTap) + " 5\nhold 6 7\n");
  const json* gameplay = First(events, "state", "Gameplay");
  ASSERT_TRUE(gameplay) << out_;
  EXPECT_NEAR(gameplay->at("t").get<double>(), 5.0, 0.05);
}

struct Outcome {
  int complete = 0, failed = 0, ridersLost = 0, coins = 0;
};

Outcome PlayAt(float frameTime, const std::string& timeline) {
  auto parsed = content::ParseTimeline(timeline);
  EXPECT_TRUE(parsed.timeline) << parsed.error;
  app::GameSession session({.seed = 5, .player = app::Player::Timeline, .timeline = std::move(parsed.timeline),
                            .levels = 1});
  session.driver().SetFrameTime(frameTime);
  Outcome outcome;
  session.events().recorded.Add([&](const content::LoggedEvent& e) {
    if (e.kind == "thrown") outcome.ridersLost += e.fields["lost"].get<int>();
    if (e.kind == "coins") outcome.coins = e.fields["balance"].get<int>();
  });
  EXPECT_TRUE(session.Start());
  while (!session.Done()) session.Step();
  outcome.complete = session.counter().complete;
  outcome.failed = session.counter().failed;
  return outcome;
}

// The fixed physics step makes the train's path the same whatever the frame rate; what differs
// is the frame a press or a release lands in (up to one frame late: 33 ms at 30 frames a second,
// 7 ms at 144), and so the speed the bus has when it enters a zone. Where a pattern takes a zone
// within that margin of its limit, 30 frames a second throws a pair of riders more (the table
// says so); everything else - levels completed or failed, riders lost, coins - is the same.
struct FrameRateCase {
  double on, off;       // held this long, then let go this long, by turns
  int moreLostAtThirty;  // riders thrown at 30 frames a second beyond those at 60
};

// Printed as its pattern, not as its bytes (whose padding differs from run to run).
void PrintTo(const FrameRateCase& c, std::ostream* out) {
  *out << "held " << c.on << " s, let go " << c.off << " s";
}

class FrameRates : public ::testing::TestWithParam<FrameRateCase> {};

TEST_P(FrameRates, OneTimelineEndsTheSameAtThirtySixtyAndAHundredFortyFourFramesASecond) {
  const FrameRateCase c = GetParam();
  std::string timeline = std::string("from play\n") + kPlayTap + " 0.1\n";
  for (int i = 0; 0.5 + c.on + i * (c.on + c.off) < 115.0; ++i)
    timeline += "hold " + std::to_string(0.5 + i * (c.on + c.off)) + " " +
                std::to_string(0.5 + c.on + i * (c.on + c.off)) + "\n";
  timeline += "end 120\n";
  const Outcome at60 = PlayAt(1.0f / 60.0f, timeline);
  ASSERT_EQ(at60.complete + at60.failed, 1);
  const Outcome at144 = PlayAt(1.0f / 144.0f, timeline);
  EXPECT_EQ(at144.complete, at60.complete);
  EXPECT_EQ(at144.failed, at60.failed);
  EXPECT_EQ(at144.ridersLost, at60.ridersLost);
  EXPECT_EQ(at144.coins, at60.coins);
  const Outcome at30 = PlayAt(1.0f / 30.0f, timeline);
  EXPECT_EQ(at30.complete, at60.complete);
  EXPECT_EQ(at30.failed, at60.failed);
  EXPECT_EQ(at30.ridersLost, at60.ridersLost + c.moreLostAtThirty);
  EXPECT_EQ(at30.coins, at60.coins);
}

// Completed with every rider; failed on a long hold; failed on holds with a short rest; and
// holds of 4 s with 1 s rests, which on the first level's tracks as laid now enter no zone
// within a frame's margin of its limit at any of the three rates.
INSTANTIATE_TEST_SUITE_P(Patterns, FrameRates,
                         ::testing::Values(FrameRateCase{2.0, 1.5, 0}, FrameRateCase{6.0, 0.5, 0},
                                           FrameRateCase{3.0, 2.0, 0}, FrameRateCase{4.0, 1.0, 0}),
                         [](const ::testing::TestParamInfo<FrameRateCase>& info) {
                           const auto tenths = [](double s) { return std::to_string(static_cast<int>(s * 10 + 0.5)); };
                           return "Hold" + tenths(info.param.on) + "TenthsRest" + tenths(info.param.off) + "Tenths";
                         });

// With a timeline, a level counts once it is left: the run of --levels 1 goes on past the fail
// screen, so the timeline's RETRY is pressed, and ends as the level begins again.
TEST_F(ReplayTest, LevelsCountWhenRetryOrNextLeavesThem) {
  std::string timeline = std::string("from play\n") + kPlayTap + " 0.1\n";
  for (int i = 0; i < 6; ++i)  // long holds: the riders go
    timeline += "hold " + std::to_string(0.5 + i * 6.5) + " " + std::to_string(6.5 + i * 6.5) + "\n";
  for (int i = 0; i < 15; ++i) timeline += "tap 270 270 " + std::to_string(45 + i) + "\n";  // RETRY
  timeline += "end 70\n";
  const auto events = PlayTimeline(timeline, 1);
  std::vector<json> levels;
  for (const auto& e : events)
    if (e["event"] == "level") levels.push_back(e);
  ASSERT_TRUE(First(events, "state", "Fail")) << out_;
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(events.back()["frame"], levels.back()["frame"]) << events.back().dump();
  EXPECT_NE(out_.find("Summary: 1 level(s) played, 0 complete, 1 failed"), std::string::npos) << out_;
}

// A full-screen ad covers the complete screen after level 1; the timeline's taps close it (once
// its countdown is over) and press NEXT, and the run ends as level 2 begins.
TEST_F(ReplayTest, ATimelineClosesTheAdAfterALevelAndPressesNext) {
  static const std::string key(86, 'k');
  const content::EnvReader ads = [](const char* name) -> const char* {
    const std::string_view n(name);
    if (n == "HOLDLINE_AD_SDK_KEY") return key.c_str();
    if (n == "HOLDLINE_INTERSTITIAL_AD_UNIT_ID") return "fedcba9876543210";
    return nullptr;
  };
  std::string timeline = std::string("from play\n") + kPlayTap + " 0.1\n";
  for (int i = 0; 0.5 + i * 3.5 < 54.0; ++i)  // level 1 is complete after 55 s of this
    timeline += "hold " + std::to_string(0.5 + i * 3.5) + " " + std::to_string(2.5 + i * 3.5) + "\n";
  for (int i = 0; i < 10; ++i) timeline += "tap 494 914 " + std::to_string(57 + i) + "\n";  // the ad's close
  for (int i = 0; i < 10; ++i) timeline += "tap 270 270 " + std::to_string(68 + i) + "\n";  // NEXT
  timeline += "end 90\n";
  const auto events = PlayTimeline(timeline, 1, ads);
  ASSERT_TRUE(First(events, "state", "Complete")) << out_;
  const json* shown = nullptr;
  int levels = 0;
  for (const auto& e : events) {
    if (e["event"] == "service" && e.value("call", "") == "ShowInterstitial" && !shown) shown = &e;
    levels += e["event"] == "level";
  }
  ASSERT_TRUE(shown) << out_;
  EXPECT_EQ(levels, 2) << out_;
  EXPECT_NE(out_.find("Summary: 1 level(s) played, 1 complete, 0 failed"), std::string::npos) << out_;
}

TEST(LevelCounter, CountsALevelLeftOnlyWhenTheNextOneBegins) {
  app::LevelCounter counter;
  const auto see = [&](const char* kind, const char* state = nullptr) {
    content::LoggedEvent e{.kind = kind, .fields = content::EventFields::object()};
    if (state) e.fields["state"] = state;
    counter.See(e);
  };
  see("level");
  see("state", "Gameplay");
  see("state", "Fail");
  EXPECT_EQ(counter.played(), 1);
  EXPECT_EQ(counter.left, 0);
  see("level");  // RETRY
  EXPECT_EQ(counter.left, 1);
  see("level");  // a reload without an ending counts nothing
  see("state", "Complete");
  see("level");  // NEXT
  EXPECT_EQ(counter.left, 2);
  EXPECT_EQ(counter.complete, 1);
}

}  // namespace
