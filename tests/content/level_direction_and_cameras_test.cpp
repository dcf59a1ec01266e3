// The level files against the rules they share with the game: the way each row's track is driven,
// and camera triggers that select states the camera rig has, ending every level on its end camera.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/level_library.hpp"
#include "engine/spline/spline.hpp"
#include "game/camera/change_camera_state.hpp"
#include "game/flow/level_manager.hpp"

namespace {

using content::LevelLayout;
using Json = nlohmann::json;

const content::LevelLibrary& Library() {
  static const content::LevelLibrary library = [] {
    content::LevelLibrary l;
    EXPECT_TRUE(l.LoadEmbedded()) << l.error();
    return l;
  }();
  return library;
}

// How far along the level's own track, the way its row drives it, a point lies (0..1).
double Along(const LevelLayout& level, int row, const engine::Vec3& p) {
  const double percent = engine::Spline(level.tracks.front().points).Project(p);
  return RunsBackward(row) ? 1.0 - percent : percent;
}

TEST(LevelDirection, EveryFileSaysTheWayItsRowRuns) {
  ASSERT_TRUE(Library().ok()) << Library().error();
  for (int row = 0; row < Library().count(); ++row) {
    const LevelLayout& level = Library().at(row);
    SCOPED_TRACE(level.file);
    ASSERT_TRUE(level.direction);
    EXPECT_EQ(*level.direction == content::LevelDirection::Backward, RunsBackward(row));
  }
  EXPECT_FALSE(RunsBackward(7));
  EXPECT_TRUE(RunsBackward(8));
}

Json SmallLevel() {
  return Json::parse(R"({
    "name": "Test", "cars": 1, "theme": 0, "startOffset": [0, 6, -10], "endOffset": [0, 8, 12],
    "tracks": [{"name": "main", "points": [[0,0,0], [0,0,10], [0,0,20]]}],
    "startSpawner": {"position": [2,0,0], "spots": [[0,0,0], [0,0,1]]},
    "endTrigger": {"position": [0,0,19]},
    "endSpawner": {"position": [2,0,19], "spots": [[0,0,0], [1,0,0]], "flags": [[0,0,1], [1,0,1]]}
  })");
}

// Nine files, the last of them (row 8) saying `direction`, or nothing when it is empty.
std::string LoadNine(const char* direction) {
  std::vector<std::string> texts;
  for (int i = 0; i < 9; ++i) {
    Json j = SmallLevel();
    j["name"] = "Test" + std::to_string(i);
    if (i == 8 && *direction) j["direction"] = direction;
    texts.push_back(j.dump());
  }
  std::vector<std::string> names;
  for (int i = 0; i < 9; ++i) names.push_back("level_0" + std::to_string(i + 1) + ".json");
  std::vector<content::EmbeddedFile> files;
  for (int i = 0; i < 9; ++i) files.push_back({names[static_cast<std::size_t>(i)], texts[static_cast<std::size_t>(i)]});
  content::LevelLibrary library;
  return library.Load(files) ? std::string() : library.error();
}

TEST(LevelDirection, AFileThatDisagreesWithItsRowIsRefusedInOneLine) {
  EXPECT_EQ(LoadNine(""), "");
  EXPECT_EQ(LoadNine("backward"), "");
  EXPECT_EQ(LoadNine("forward"),
            "level_09.json: direction: 'forward' but row 8 of the table runs its track backwards");
  EXPECT_EQ(LoadNine("sideways"), "level_09.json: direction: expected one of forward, backward");
}

TEST(LevelDirection, AnEarlyRowSayingBackwardIsRefused) {
  Json j = SmallLevel();
  j["direction"] = "backward";
  const std::string text = j.dump();
  const content::EmbeddedFile files[] = {{"level_01.json", text}};
  content::LevelLibrary library;
  EXPECT_FALSE(library.Load(files));
  EXPECT_EQ(library.error(), "level_01.json: direction: 'backward' but row 0 of the table runs its track forwards");
}

TEST(LevelCameras, EveryTriggerSelectsAStateOfTheRig) {
  ASSERT_TRUE(Library().ok()) << Library().error();
  for (const LevelLayout& level : Library().levels()) {
    SCOPED_TRACE(level.file);
    for (const auto& c : level.cameraTriggers)
      EXPECT_NE(CameraRigTrigger(static_cast<CameraStates>(c.camera)), nullptr)
          << content::CameraStateName(c.camera) << " selects no camera";
  }
}

TEST(LevelCameras, EveryLevelEndsOnTheEndCameraBeforeItsEndTrigger) {
  for (int row = 0; row < Library().count(); ++row) {
    const LevelLayout& level = Library().at(row);
    SCOPED_TRACE(level.file);
    // The last trigger on the level's own track, the way it is driven.
    const content::CameraTriggerLayout* last = nullptr;
    double lastAt = -1.0;
    for (const auto& c : level.cameraTriggers) {
      if (!c.track.empty()) continue;
      const double at = Along(level, row, c.at.position);
      if (at > lastAt) last = &c, lastAt = at;
    }
    ASSERT_NE(last, nullptr);
    EXPECT_STREQ(CameraRigTrigger(static_cast<CameraStates>(last->camera)), "End");
    EXPECT_LT(lastAt, Along(level, row, level.endTrigger.position));
    // No other trigger fires "End" early and leaves the chase cameras for the rest of the run.
    for (const auto& c : level.cameraTriggers) {
      if (&c == last) continue;
      EXPECT_STRNE(CameraRigTrigger(static_cast<CameraStates>(c.camera)), "End");
    }
  }
}

}  // namespace
