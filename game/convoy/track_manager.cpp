/*
 * Replays the stored unlocks on creation and adds one more on request. The stored count doubles as
 * the index of the next entry: with 2 stored, entries 0 and 1 go on at creation, and EnableTrack
 * then stores 3 and switches on entry 2.
 */
#include "game/convoy/track_manager.hpp"
#include "engine/core/engine.hpp"

#include "engine/prefs/prefs.hpp"
#include "engine/spline/junction_switch.hpp"
#include "game/economy/stored_keys.hpp"
#include "game/economy/stored_values.hpp"

void TrackManager::OnCreate() { ActiveTrack(); }

void TrackManager::ActiveTrack() {
  engine::log::Info("Enabled Called");
  const int unlocked = GetTrackData(StoreKey());
  // Ascending order matters: a later entry's previoudTrack may be the piece an earlier entry has
  // just switched on.
  for (int i = 0; i < unlocked && i < static_cast<int>(trackDatas.size()); ++i) Activate(i, false);
}

void TrackManager::EnableTrack() {
  engine::log::Info("Enabled Called");
  const std::string key = StoreKey();
  const int unlocked = GetTrackData(key) + 1;
  SetTrackData(key, unlocked);
  const int index = unlocked - 1;
  if (index < 0 || index >= static_cast<int>(trackDatas.size())) {
    engine::log::Warning("TrackManager " + key + ": no track entry " + std::to_string(index) +
                         " to unlock; the count is stored and nothing is switched on");
    return;
  }
  Activate(index, true);
}

void TrackManager::Activate(int i, bool trackFirst) {
  const TrackData& entry = trackDatas[static_cast<std::size_t>(i)];
  auto switchOnTrack = [&entry] {
    if (entry.track) entry.track->SetActive(true);
  };
  if (trackFirst) switchOnTrack();
  for (const auto& object : entry.Trackdata) {
    if (object) object->SetActive(true);
    // Tied to the loop and not to the object: a null object still switches the replaced piece off,
    // while an empty Trackdata leaves it on.
    if (entry.previoudTrack) entry.previoudTrack->SetActive(false);
  }
  if (!trackFirst) switchOnTrack();
  for (const auto& junction : entry.junctions) {
    if (!junction) continue;
    for (auto& bridge : junction->bridges) bridge.active = true;
  }
}

// Checked like every stored value, so a count near the top of an int cannot overflow when raised.
int TrackManager::GetTrackData(std::string_view name) const {
  return Dovrane::StoredValues::ReadInt(name, {0, Dovrane::StoredValues::kMaxCount});
}

void TrackManager::SetTrackData(std::string_view name, int val) { engine::Prefs::SetInt(name, val); }

// The count hangs on the object's name, so renaming the object starts a new count, and two
// managers of one name share theirs.
std::string TrackManager::StoreKey() const { return Dovrane::StoredKeys::TrackManagerUnlocked(name()); }
