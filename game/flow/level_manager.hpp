// Turns the stored level number into the playable level when the game scene is created: picks
// the level's row of the table, switches on its content and coaster cars, counts two riders per
// car into the tally, puts the vehicle's follower on the level's track (run backwards from table
// index 8 on), sets the start and end cameras' follow offsets, applies the level's theme and moves
// the start and end markers. On level complete it reports the level and stores the next number.
//
// A stored number past the end of the table draws a random row from index 3 up to the
// second-to-last one at every start; the stored number itself keeps counting completed levels.
#pragma once

#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/render/virtual_camera.hpp"
#include "engine/spline/spline_follower.hpp"
#include "game/flow/level_info.hpp"

class PessengerData;
class ThemeManager;

// Whether the level at this row of the table runs its track backwards (from row 8 on): the one
// rule the level manager, the level files and the look all follow.
constexpr bool RunsBackward(int levelNo) { return levelNo >= 8; }

class LevelManager : public engine::Component {
 public:
  std::vector<LevelInfo> levels;  // the level table, indexed by level number from 0
  LevelInfo currentLevel;         // a copy of the active level's row
  engine::Ref<engine::SplineFollower> splineFollower;
  bool isTesting = false;  // when on, testLevel replaces the stored number
  int testLevel = 0;
  int levelNo = 0;                                       // index of the active level in levels
  std::vector<engine::Ref<engine::GameObject>> cooster;  // coaster cars, in the order they come on
  engine::Ref<PessengerData> pessengerData;
  engine::Ref<ThemeManager> themeManager;
  engine::Ref<engine::Transform> startPoint;    // the scene's start marker
  engine::Ref<engine::Transform> endPoint;      // the scene's end marker
  engine::Ref<engine::VirtualCamera> startCam;  // may be absent
  engine::Ref<engine::VirtualCamera> EndCam;    // may be absent

  // Switches on the next coaster car with its two riders, while the scene has one left. Changes
  // the table in memory only.
  void AddCoaster();
  // Switches off the last car that is on and its two riders, unless only one is on.
  void RemoveCoaster();

  void OnCreate() override;

 private:
  void ActivateLevel();
  int PickLevel() const;
  void SwitchOnCars(int cars);
  void PlaceOnTrack(const LevelData& data);
  void MoveMarkers(const LevelData& data);
  void OnLevelComplete();
  bool HasActiveLevel() const { return levelNo >= 0 && levelNo < static_cast<int>(levels.size()); }
};
