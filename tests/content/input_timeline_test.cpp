// The input timeline: parsing good and bad lines, and playing it into the headless driver.
#include "content/input_timeline.hpp"

#include <gtest/gtest.h>

#include "content/timeline_player.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

using content::ParseTimeline;
using Kind = content::TimelineAction::Kind;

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
    ::testing::Values(BadLine{"hold 1 2\njump 3\n", "line 2: unknown action 'jump' (expected hold or tap)"},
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
                      BadLine{"jump\x1b[2J\n", "line 1: unknown action 'jump\\x1B[2J' (expected hold or tap)"}));

class TimelinePlayerTest : public holdline::testing::EngineTest {
 protected:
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

TEST_F(TimelinePlayerTest, FollowsGameTimeNotFrames) {
  // At half speed, a hold due at 1 s of game time comes after 2 s of real time.
  engine.time().timeScale = 0.5f;
  auto player = Player("hold 1 3\n");
  while (engine.time().unscaledTime < 1.8) player.StepFrame();
  EXPECT_FALSE(engine.input().PointerHeld());
  while (engine.time().unscaledTime < 2.2) player.StepFrame();
  EXPECT_TRUE(engine.input().PointerHeld());
}

}  // namespace
