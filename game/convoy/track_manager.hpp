// Switches on the track sets unlocked so far, every time the scene starts. The count of unlocked
// entries is stored under the name of the manager's object; it only grows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "game/convoy/track_data.hpp"

class TrackManager : public engine::Component {
 public:
  std::vector<TrackData> trackDatas;  // in unlock order

  // Unlocks the next entry and switches it on. Nothing in code calls it; a scene may bind it
  // (for instance to a pay zone being paid off).
  void EnableTrack();

  // The stored integer under name (0 when absent), and its writer.
  int GetTrackData(std::string_view name) const;
  void SetTrackData(std::string_view name, int val);

  void OnCreate() override;

 private:
  // Switches on entries 0 to count - 1; entries past the end of the list are skipped.
  void ActiveTrack();
  // Switches on entry i: its objects (each time switching the replaced piece off), the piece
  // itself and every bridge of its junctions. With trackFirst the piece goes on first.
  void Activate(int i, bool trackFirst);
  std::string StoreKey() const;
};
