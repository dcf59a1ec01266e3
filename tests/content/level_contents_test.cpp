// What the authored levels promise a player: every level tests speed in all four zone kinds with
// hurdles and camera moves, the first one pays coins early, pay zones come soon, and the levels
// run backwards from row 8 start at the far end of their track.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/level_library.hpp"
#include "engine/spline/spline.hpp"
#include "tests/support/embedded_levels.hpp"

namespace {

using content::LevelLayout;

const content::LevelLibrary& Library() { return holdline::testing::EmbeddedLevels(); }

// How far along the level's own track, in the direction it is driven, a point lies (0..1).
double Along(const LevelLayout& level, int index, const engine::Vec3& p) {
  const engine::Spline track(level.tracks.front().points);
  const double percent = track.Project(p);
  return index >= 8 ? 1.0 - percent : percent;
}

TEST(LevelContents, EveryLevelTestsAllFourZoneKindsWithHurdlesAndCameras) {
  ASSERT_TRUE(Library().ok()) << Library().error();
  std::set<std::string> names;
  std::set<int> themes;
  for (const LevelLayout& level : Library().levels()) {
    SCOPED_TRACE(level.file);
    std::set<content::SpeedZoneKind> kinds;
    for (const auto& z : level.zones) kinds.insert(z.kind);
    EXPECT_EQ(kinds.size(), 4u);
    EXPECT_FALSE(level.hurdles.empty());
    EXPECT_FALSE(level.cameraTriggers.empty());
    EXPECT_FALSE(level.busStops.empty());
    EXPECT_FALSE(level.dropStations.empty());
    EXPECT_TRUE(names.insert(level.name).second) << level.name << " is used twice";
    EXPECT_LE(level.theme, 4);
    EXPECT_LE(level.cars, 6);
    themes.insert(level.theme);
  }
  EXPECT_EQ(themes.size(), 5u);
}

TEST(LevelContents, TheFirstLevelPicksUpThenDropsEarlyAndAsksNoCoins) {
  const LevelLayout& first = Library().at(0);
  ASSERT_EQ(first.busStops.size(), 1u);
  ASSERT_EQ(first.dropStations.size(), 1u);
  const double stop = Along(first, 0, first.busStops[0].at.position);
  const double drop = Along(first, 0, first.dropStations[0].at.position);
  EXPECT_LT(stop, drop);
  EXPECT_LT(drop, 0.5);
  EXPECT_TRUE(first.payZones.empty());
}

TEST(LevelContents, BothKindsOfPayZoneComeInTheSecondToFourthLevels) {
  std::set<content::PayZoneKind> kinds;
  for (int i = 1; i <= 3; ++i)
    for (const auto& p : Library().at(i).payZones) kinds.insert(p.kind);
  EXPECT_EQ(kinds,
            (std::set<content::PayZoneKind>{content::PayZoneKind::Track, content::PayZoneKind::World}));
}

TEST(LevelContents, EachLevelStartsAtTheEndItIsDrivenFrom) {
  for (int i = 0; i < Library().count(); ++i) {
    const LevelLayout& level = Library().at(i);
    SCOPED_TRACE(level.file);
    const double start = i >= 8 ? 1.0 - level.startPosition : level.startPosition;
    EXPECT_LT(start, 0.05);
    // The end trigger and the end spawner lie at the far end of the drive, past every station.
    const double end = Along(level, i, level.endTrigger.position);
    EXPECT_GT(end, 0.9);
    for (const auto& s : level.busStops) EXPECT_LT(Along(level, i, s.at.position), end);
    for (const auto& s : level.dropStations) EXPECT_LT(Along(level, i, s.at.position), end);
  }
}

}  // namespace
