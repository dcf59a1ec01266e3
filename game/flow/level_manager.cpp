/*
 * Builds the active level once, at creation, and records its completion later. ActivateLevel
 * clears the rider tally, picks a table row into levelNo, then sets up cars, cameras, track, theme
 * and markers from that row; a missing scene reference skips its own step and the rest goes on.
 * Adding or removing a coaster car later edits that same row's car count and the tally. The
 * completion handler works from the stored number instead, which takes effect when a level is next
 * activated.
 */
#include "game/flow/level_manager.hpp"
#include "engine/core/engine.hpp"

#include <algorithm>
#include <string>

#include "engine/prefs/prefs.hpp"
#include "game/economy/stored_keys.hpp"
#include "game/economy/stored_values.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/pessenger_data.hpp"
#include "game/flow/theme_manager.hpp"
#include "game/services/sdk_manager.hpp"

namespace {

constexpr int kRidersPerCar = 2;
constexpr int kFirstRandomLevel = 3;    // past the end of the table, rows are drawn from here on
constexpr int kLevelsForRandomPick = kFirstRandomLevel + 1;

int StoredLevelNumber() { return Dovrane::StoredValues::ReadInt(Dovrane::StoredKeys::LevelNumber); }

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

void MoveMarker(engine::Transform& marker, const engine::Transform& to) {
  marker.gameObject().SetActive(true);
  marker.SetPosition(to.position());
  marker.SetLocalRotation(to.localRotation());
}

}  // namespace

void LevelManager::OnCreate() {
  ActivateLevel();
  // The hub clears its events when the scene goes; until then a destroyed manager stays quiet.
  GameController::onLevelComplete.Add([self = engine::Ref<LevelManager>(this)] {
    if (self) self->OnLevelComplete();
  });
}

void LevelManager::ActivateLevel() {
  if (pessengerData) {
    // SwitchOnCars adds to these counts, so they have to start from zero.
    pessengerData->TotalPessenger = 0;
    pessengerData->currentPessenger = 0;
  } else {
    engine::log::Error("LevelManager: the scene set no pessengerData; the riders are not counted");
  }

  // The -1 from an empty table fails HasActiveLevel, which also makes AddCoaster and RemoveCoaster
  // do nothing.
  levelNo = PickLevel();
  if (!HasActiveLevel()) return;
  const LevelInfo& level = levels[static_cast<std::size_t>(levelNo)];
  currentLevel = level;
  LevelData* data = currentLevel.levelData.Get();
  if (data)
    data->gameObject().SetActive(true);
  else
    engine::log::Error("LevelManager: level " + std::to_string(levelNo) +
                       " has no levelData; its content, track and markers are left alone");

  SwitchOnCars(level.totallCoster);
  if (startCam) startCam->SetFollowOffset(currentLevel.startOffset);
  if (EndCam) EndCam->SetFollowOffset(currentLevel.endOffset);
  if (pessengerData) pessengerData->UpdateText();
  if (data) PlaceOnTrack(*data);

  if (themeManager)
    themeManager->ApplyTheme(level.themId);
  else
    engine::log::Error("LevelManager: the scene set no themeManager; the level keeps the scene's lighting");

  if (data) MoveMarkers(*data);
}

// The stored number (or the test level), mapped onto the table; -1 when the table is empty.
int LevelManager::PickLevel() const {
  int n = isTesting ? testLevel : StoredLevelNumber();
  const int count = static_cast<int>(levels.size());
  if (count == 0) {
    engine::log::Error("LevelManager: the level table is empty; no level is activated");
    return -1;
  }
  if (n < 0) {
    engine::log::Warning("LevelManager: level number " + std::to_string(n) +
                         " is negative; level 0 is activated instead");
    n = 0;
  }
  if (n > count - 1) {
    // A table of 3 rows has no row 3 to draw, so stored number 5 gives the last row, 2.
    if (count < kLevelsForRandomPick) {
      engine::log::Warning("LevelManager: past the end of a table of " + std::to_string(count) +
                           " levels there is nothing to draw from; the last level is activated");
      return count - 1;
    }
    // The upper bound is not drawn: with 10 rows, stored number 12 gives one of rows 3 to 8.
    n = engine::Random::Global().Range(kFirstRandomLevel, count - 1);
  }
  return n;
}

void LevelManager::SwitchOnCars(int cars) {
  const int available = static_cast<int>(cooster.size());
  if (cars > available)
    engine::log::Warning("LevelManager: level " + std::to_string(levelNo) + " asks for " +
                         std::to_string(cars) + " coaster cars but the scene has " +
                         std::to_string(available) + "; only those are switched on");
  // A level asking for 7 cars in a scene of 5 gets 5 and a tally of 10; a negative count switches
  // none on.
  const int on = std::min(cars, available);
  for (int i = 0; i < on; ++i) {
    SetActive(cooster[static_cast<std::size_t>(i)], true);
    if (!pessengerData) continue;
    pessengerData->TotalPessenger += kRidersPerCar;
    pessengerData->currentPessenger = pessengerData->TotalPessenger;
  }
}

void LevelManager::PlaceOnTrack(const LevelData& data) {
  if (!data.initialSpline) return;
  if (!splineFollower) {
    engine::log::Error("LevelManager: the scene set no splineFollower; the vehicle is not put on the track");
    return;
  }
  engine::SplineFollower& follower = *splineFollower;
  // The test uses the mapped row, not the stored number: stored 12 drawn as row 5 runs forward.
  // Forward leaves the follower's direction as it was.
  if (!RunsBackward(levelNo)) {
    follower.SetSpline(data.initialSpline.Get());
    follower.startPosition = data.startPostion;
  } else {
    follower.direction = engine::Spline::Backward;
    follower.startPosition = data.startPostion;
    follower.SetSpline(data.initialSpline.Get());
  }
}

void LevelManager::MoveMarkers(const LevelData& data) {
  // Both of the level's points are needed; with one missing, neither marker moves.
  if (!data.startPoint || !data.endPoint) return;
  if (startPoint) MoveMarker(*startPoint, *data.startPoint);
  if (endPoint) MoveMarker(*endPoint, *data.endPoint);
}

void LevelManager::OnLevelComplete() {
  // Read before the increment, so the report names the level just finished. It is the stored
  // number even when a test level or a random row was played.
  const int lev = StoredLevelNumber();
  if (SdkManager::instance) {
    if (lev == 0) SdkManager::instance->TutorialCompleted(true);
    SdkManager::instance->LevelFinish(lev);
  } else {
    engine::log::Warning("LevelManager: no SdkManager is running; the finished level is not reported");
  }
  namespace Values = Dovrane::StoredValues;
  // Stored with or without the SDK, and held at the top of the key's range rather than passing it.
  engine::Prefs::SetInt(Dovrane::StoredKeys::LevelNumber,
                        Values::Add(lev, 1, Values::RangeOf(Dovrane::StoredKeys::LevelNumber)));
}

void LevelManager::AddCoaster() {
  if (!HasActiveLevel()) return;
  // The count is also the index of the next car: with 3 on, cooster[3] is switched on and the
  // count becomes 4. The reference makes the change land in the table row; currentLevel keeps its
  // old copy.
  int& cars = levels[static_cast<std::size_t>(levelNo)].totallCoster;
  if (cars < 0 || cars >= static_cast<int>(cooster.size())) return;
  SetActive(cooster[static_cast<std::size_t>(cars)], true);
  ++cars;
  if (!pessengerData) return;
  pessengerData->TotalPessenger += kRidersPerCar;
  pessengerData->currentPessenger += kRidersPerCar;
  pessengerData->UpdateText();
}

void LevelManager::RemoveCoaster() {
  if (!HasActiveLevel()) return;
  int& cars = levels[static_cast<std::size_t>(levelNo)].totallCoster;
  if (cars < 2) return;
  // Lowered first, because the last car on sits at count minus one: 3 on becomes 2, and cooster[2]
  // goes off.
  --cars;
  if (cars < static_cast<int>(cooster.size())) SetActive(cooster[static_cast<std::size_t>(cars)], false);
  if (!pessengerData) return;
  pessengerData->TotalPessenger -= kRidersPerCar;
  pessengerData->currentPessenger -= kRidersPerCar;
  pessengerData->UpdateText();
}
