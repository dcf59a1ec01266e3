// The input timeline: parsing good and bad lines, and playing it into the headless driver.
#include "content/input_timeline.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "content/input_timeline_recorder.hpp"
#include "content/timeline_player.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

using content::ParseTimeline;
using Kind = content::TimelineAction::Kind;

// Checks the input timeline from text to play and back. ParseTimeline turns a text into a result
// that carries either a timeline or an error naming the line at fault. The player tests hand a
// parsed timeline to a TimelinePlayer on the fixture's driver and read the engine's input and
// clocks between calls to StepFrame. The recorder test goes the other way: it sends pointer events
// straight to the driver, calls the recorder after each frame, and parses the recorded text again,
// so recorder and parser must agree on the format.
TEST(InputTimeline, ReadsHoldsAndTapsSortedByTime) {
  const auto result = ParseTimeline("# warm-up\n\ntap 100 200.5 3\n  hold 0.5 2  \r\nhold 4 6\n");
  ASSERT_TRUE(result.timeline) << result.error;
  const auto& a = result.timeline->actions;
  ASSERT_EQ(a.size(), 3u);
  EXPECT_EQ(a[0].kind, Kind::Hold);
  EXPECT_DOUBLE_EQ(a[0].start, 0.5);
  EXPECT_DOUBLE_EQ(a[0].end, 2.0);
  EXPECT_EQ(a[0].line, 4);
  EXPECT_FALSE(a[0].position);
  EXPECT_EQ(a[1].kind, Kind::Tap);
  EXPECT_EQ(*a[1].position, engine::Vec2(100.0f, 200.5f));
  EXPECT_EQ(a[1].line, 3);
  EXPECT_DOUBLE_EQ(a[2].start, 4.0);
}

TEST(InputTimeline, EmptyTextIsAnEmptyTimeline) {
  const auto result = ParseTimeline("");
  ASSERT_TRUE(result.timeline);
  EXPECT_TRUE(result.timeline->actions.empty());
}

// One refused text and the error it must give. The error is compared in full, so rewording a
// message in the parser means changing its row here.
struct BadLine {
  const char* text;
  const char* error;
};

class InputTimelineErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(InputTimelineErrors, AreRefusedWithTheLineNumber) {
  const auto result = ParseTimeline(GetParam().text);
  EXPECT_FALSE(result.timeline);
  EXPECT_EQ(result.error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Table, InputTimelineErrors,
    ::testing::Values(BadLine{"hold 1 2\njump 3\n", "line 2: unknown line 'jump' (expected from, hold, tap, down, move, "
                                                           "up, key, end, seed, screen, profile or frames)"},
                      BadLine{"hold 1\n", "line 1: expected 'hold T1 T2'"},
                      BadLine{"\n\ntap 1 2\n", "line 3: expected 'tap X Y T'"},
                      BadLine{"hold 2 1\n", "line 1: a hold must end after it starts"},
                      BadLine{"hold 1 1\n", "line 1: a hold must end after it starts"},
                      BadLine{"hold one 2\n", "line 1: T1 is not a number: 'one'"},
                      BadLine{"tap 10 20 1.5s\n", "line 1: T is not a number: '1.5s'"},
                      BadLine{"tap -1 20 1\n", "line 1: X must not be negative"},
                      BadLine{"hold 1 2 3\n", "line 1: expected 'hold T1 T2'"},
                      BadLine{"hold 1 5\n# ok\ntap 10 10 3\n", "line 3: overlaps the action of line 1"},
                      BadLine{"hold 4 6\nhold 1 5\n", "line 2: overlaps the action of line 1"},
                      // Bounded, so no value reaches a float conversion it cannot survive.
                      BadLine{"tap 1e300 5 1\n", "line 1: X must be at most 100000"},
                      BadLine{"hold 0 1e7\n", "line 1: T2 must be at most 1000000"},
                      BadLine{"jump\x1b[2J\n", "line 1: unknown line 'jump\\x1B[2J' (expected from, hold, tap, down, "
                                                 "move, up, key, end, seed, screen, profile or frames)"},
                      BadLine{"hold 1 2\nfrom scene\n", "line 2: 'from' must come before the actions"},
                      BadLine{"from scene\nfrom play\n", "line 2: a second 'from' line"},
                      BadLine{"from later\n", "line 1: unknown origin 'later' (expected start, scene or play)"},
                      BadLine{"end 5\nend 6\n", "line 2: a second 'end' line"},
                      BadLine{"end 5\ntap 1 1 6\n", "line 2: comes after the end (line 1)"},
                      BadLine{"up 3\n", "line 1: an 'up' with no 'down' before it"},
                      BadLine{"down 1 1 1\ndown 2 2 2\nup 3\n", "line 2: overlaps the action of line 1"},
                      BadLine{"down 1 1 1\nhold 2 3\n", "line 2: overlaps the action of line 1"},
                      BadLine{"hold 1 3\nup 2\n", "line 2: overlaps the action of line 1"},
                      BadLine{"move 1 1\n", "line 1: expected 'move X Y T'"},
                      BadLine{"seed -4\n", "line 1: the seed must be a whole number below 2^53: '-4'"},
                      BadLine{"seed 9007199254740992\n",
                              "line 1: the seed must be a whole number below 2^53: '9007199254740992'"},
                      BadLine{"seed 1\nseed 2\n", "line 2: a second 'seed' line"},
                      BadLine{"profile {\"ints\":3}\n", "line 1: the profile is not a store's text (unknown format)"},
                      BadLine{"frames 0.016 0\n", "line 1: a frame time must be seconds above 0 and at most 10: '0'"},
                      BadLine{"frames 0.016*0\n",
                              "line 1: a frame count must be a whole number from 1 to 100000000: '0.016*0'"},
                      BadLine{"frames 0.016*1.5\n",
                              "line 1: a frame count must be a whole number from 1 to 100000000: '0.016*1.5'"},
                      BadLine{"screen 0 960\n", "line 1: a screen must be at least 1 pixel each way"},
                      BadLine{"screen 540\n", "line 1: expected 'screen W H' or 'screen W H T'"},
                      BadLine{"key m 1\n", "line 1: a key is one capital letter: 'm'"},
                      BadLine{"key MS 1\n", "line 1: a key is one capital letter: 'MS'"},
                      BadLine{"key M\n", "line 1: expected 'key L T'"}));

TEST(InputTimeline, ReadsARecordedRun) {
  // A screen line without a time sets the timeline's starting size; with a time it becomes an
  // action, so the four actions are down, move, up and the second screen. The frames lines add up
  // in order, and 0.0166666675*3 stands for three frames of that length.
  const auto result = ParseTimeline(
      "from play\nseed 42\nscreen 540 960\nprofile {\"format\":1,\"ints\":{\"Coins\":5},\"floats\":{},\"strings\":{}}\n"
      "down 10 20 1.5\nmove 11 21 1.6\nup 1.6\nscreen 600 900 2\nend 3\nframes 0.0166666675*3 0.02\nframes 0.5\n");
  ASSERT_TRUE(result.timeline) << result.error;
  const content::InputTimeline& t = *result.timeline;
  EXPECT_EQ(t.origin, content::TimelineOrigin::Play);
  EXPECT_EQ(t.seed, 42u);
  EXPECT_EQ(t.screen, engine::Vec2(540.0f, 960.0f));
  ASSERT_TRUE(t.profile);
  EXPECT_NE(t.profile->find("\"Coins\":5"), std::string::npos);
  EXPECT_EQ(t.end, 3.0);
  // Nine significant digits are enough to bring a float back exactly, so 0.0166666675 equals 1.0f
  // / 60.0f with no tolerance. The two frames lines give 3 + 1 + 1 = 5 entries.
  EXPECT_EQ(t.frameTimes, (std::vector<float>{1.0f / 60.0f, 1.0f / 60.0f, 1.0f / 60.0f, 0.02f, 0.5f}));
  ASSERT_EQ(t.actions.size(), 4u);
  EXPECT_EQ(t.actions[0].kind, Kind::Down);
  EXPECT_EQ(t.actions[1].kind, Kind::Move);
  EXPECT_EQ(t.actions[2].kind, Kind::Up);  // the same time as the move: file order
  EXPECT_EQ(t.actions[3].kind, Kind::Screen);
  EXPECT_EQ(*t.actions[3].position, engine::Vec2(600.0f, 900.0f));
}

TEST(InputTimeline, TodaysFilesCountFromTheStart) {
  const auto result = ParseTimeline("hold 1 2\ntap 5 5 3\n");
  ASSERT_TRUE(result.timeline);
  EXPECT_EQ(result.timeline->origin, content::TimelineOrigin::Start);
  EXPECT_FALSE(result.timeline->end);
}

class TimelinePlayerTest : public holdline::testing::EngineTest {
 protected:
  // Give it text that parses, as the timeline is moved out of the result into the player. The
  // check is an EXPECT because ASSERT macros return without a value and so need a void function.
  content::TimelinePlayer Player(const char* text) {
    auto parsed = ParseTimeline(text);
    EXPECT_TRUE(parsed.timeline) << parsed.error;
    return content::TimelinePlayer(driver, std::move(*parsed.timeline));
  }
  // Plays frames until the game time reaches t.
  void PlayUntil(content::TimelinePlayer& player, double t) {
    while (engine.time().time < t) player.StepFrame();
  }
};

// The probes at 0.9, 1.5 and 2.5 keep clear of the edges at 1 and 2, because PlayUntil stops on
// the first frame that reaches its time and can overshoot by part of a frame.
TEST_F(TimelinePlayerTest, HoldFromOneToTwoSecondsIsHeldInBetweenOnly) {
  auto player = Player("hold 1 2\n");
  PlayUntil(player, 0.9);
  EXPECT_FALSE(engine.input().PointerHeld());
  PlayUntil(player, 1.5);
  EXPECT_TRUE(engine.input().PointerHeld());
  PlayUntil(player, 2.5);
  EXPECT_FALSE(engine.input().PointerHeld());
  EXPECT_TRUE(player.finished());
}

TEST_F(TimelinePlayerTest, TapIsDownForOneFrameAtItsPosition) {
  auto player = Player("tap 120 300 0.5\n");
  int downFrames = 0, heldFrames = 0;
  double downAt = -1.0;
  engine::Vec2 where{0.0f};
  // Runs well past the tap instead of stopping at it, so a second press or a pointer that stays
  // held would raise the counts above one.
  while (engine.time().time < 1.0) {
    player.StepFrame();
    if (engine.input().PointerDown()) {
      ++downFrames;
      downAt = engine.time().time;
      where = engine.input().PointerPosition();
    }
    if (engine.input().PointerHeld()) ++heldFrames;
  }
  EXPECT_EQ(downFrames, 1);
  EXPECT_EQ(heldFrames, 1);
  EXPECT_NEAR(downAt, 0.5, driver.frameTime() + 1e-6);
  EXPECT_EQ(where, engine::Vec2(120.0f, 300.0f));
  EXPECT_TRUE(player.finished());
}

TEST_F(TimelinePlayerTest, FollowsTheRunsClockThroughAPause) {
  // A paused game (an SDK covers it) still gets its taps: the timeline counts the frames' seconds.
  engine.time().timeScale = 0.0f;
  auto player = Player("tap 10 10 1\n");
  bool tapped = false;
  // Waits on unscaledTime because PlayUntil would never return here: with timeScale 0 the game
  // time it compares stays at 0.
  while (engine.time().unscaledTime < 1.5) {
    player.StepFrame();
    // PointerDown is true for a tap's single frame, so the result is latched rather than read
    // after the loop.
    tapped = tapped || engine.input().PointerDown();
  }
  EXPECT_TRUE(tapped);
  EXPECT_EQ(engine.time().time, 0.0);
}

TEST_F(TimelinePlayerTest, KeysGoToTheLetterHandlerWhenDue) {
  // M and S are due at the same moment and must arrive in the order of the text, giving MS; the
  // second M waits for its own time at 1.
  auto player = Player("key M 0.5\nkey S 0.5\nkey M 1\n");
  std::string letters;
  player.onLetter = [&](char letter) { letters += letter; };
  PlayUntil(player, 0.75);
  EXPECT_EQ(letters, "MS");
  PlayUntil(player, 1.1);
  EXPECT_EQ(letters, "MSM");
}

TEST_F(TimelinePlayerTest, AnUpInItsDownsFrameIsAClickBetweenTwoFrames) {
  auto player = Player("down 30 40 0.5\nup 0.5\n");
  int downs = 0, ups = 0, sameFrame = 0;
  while (engine.time().time < 1.0) {
    player.StepFrame();
    // Each bool adds 0 or 1. With one down and one up in total, a sameFrame of 1 means both edges
    // were seen after the same step, not on neighbouring frames.
    downs += engine.input().PointerDown();
    ups += engine.input().PointerUp();
    sameFrame += engine.input().PointerDown() && engine.input().PointerUp();
  }
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(sameFrame, 1);
}

TEST_F(TimelinePlayerTest, MovesWhileDownAndTheGivenFrameTimes) {
  // Eleven frames are given: ten of 0.01 and one of 0.05. The move at 0.04 falls due as the fifth
  // frame begins, so it has taken effect once five frames have run.
  auto player = Player("down 30 40 0\nmove 50 60 0.04\nup 0.1\nframes 0.01*10 0.05\n");
  for (int i = 0; i < 5; ++i) player.StepFrame();
  EXPECT_NEAR(engine.time().unscaledTime, 0.05, 1e-6);
  EXPECT_EQ(engine.input().PointerPosition(), engine::Vec2(50.0f, 60.0f));
  // The tenth frame ends at 0.10 but began at 0.09, before the up was due, so the pointer is still
  // held.
  for (int i = 0; i < 5; ++i) player.StepFrame();
  EXPECT_NEAR(engine.time().unscaledTime, 0.10, 1e-6);
  EXPECT_TRUE(engine.input().PointerHeld());
  player.StepFrame();  // the up at 0.1 goes before the last recorded frame, 0.05 long
  EXPECT_NEAR(engine.time().unscaledTime, 0.15, 1e-6);
  EXPECT_FALSE(engine.input().PointerHeld());
  player.StepFrame();  // past the recorded frames: the driver's own frame time again
  EXPECT_NEAR(engine.time().unscaledTime, 0.15 + driver.frameTime(), 1e-6);
}

class TimelineRecorderTest : public holdline::testing::EngineTest {
 protected:
  // The recorded lines between the header and the end.
  std::string Actions(const content::TimelineRecorder& recorder) {
    const std::string text = recorder.Text();
    EXPECT_TRUE(ParseTimeline(text).timeline) << ParseTimeline(text).error << "\n" << text;
    std::string actions;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
      if (line.starts_with("down") || line.starts_with("up") || line.starts_with("move")) actions += line + "\n";
    return actions;
  }
  // AfterFrame must follow Step, once per frame, because the recorder looks at the frame just run.
  // Events sent before this call are recorded by it.
  void Frame(content::TimelineRecorder& recorder) {
    driver.Step();
    recorder.AfterFrame();
  }
};

// Presses and releases that fall between two frames are told apart by the frame after them.
TEST_F(TimelineRecorderTest, EventsBetweenTwoFramesAreWrittenInTheOrderTheyCame) {
  // Half a second is exact in binary, so the sums have no rounding and the recorded times can be
  // compared as text.
  driver.SetFrameTime(0.5f);
  content::TimelineRecorder recorder(engine, 7);
  driver.PointerDown({10.0f, 20.0f});  // a click
  driver.PointerUp();
  Frame(recorder);
  Frame(recorder);
  driver.PointerDown({30.0f, 40.0f});  // a press; later let go and pressed again
  Frame(recorder);
  driver.PointerMove({31.0f, 41.0f});
  Frame(recorder);
  driver.PointerUp();
  driver.PointerDown({50.0f, 60.0f});
  Frame(recorder);
  Frame(recorder);
  driver.PointerUp();  // let go, then a press and a release
  driver.PointerDown({70.0f, 80.0f});
  driver.PointerUp();
  Frame(recorder);
  driver.PointerDown({90.0f, 100.0f});  // pressed, let go and pressed again; held on
  driver.PointerUp();
  driver.PointerDown({90.0f, 100.0f});
  Frame(recorder);
  Frame(recorder);
  // An event is stamped with the time its frame began. Two frames ran before the press at 30 40,
  // hence 1.000000; six before the one at 70 80, hence 3.000000. Frames without a change write no
  // action line, and the last press has no 'up' because it is still held.
  EXPECT_EQ(Actions(recorder),
            "down 10 20 0.000000\nup 0.000000\n"
            "down 30 40 1.000000\nmove 31 41 1.500000\n"
            "up 2.000000\ndown 50 60 2.000000\n"
            "up 3.000000\ndown 70 80 3.000000\nup 3.000000\n"
            "down 90 100 3.500000\nup 3.500000\ndown 90 100 3.500000\n");
  // Nine calls to Frame at the same length collapse into one entry with a count.
  EXPECT_NE(recorder.Text().find("frames 0.5*9\n"), std::string::npos) << recorder.Text();
  EXPECT_NE(recorder.Text().find("seed 7\n"), std::string::npos);
}

}  // namespace
