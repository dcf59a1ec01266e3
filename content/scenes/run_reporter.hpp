// Writes the run's notable events to the event log: state changes, the level started, riders
// aboard, passengers on the bus, the coin balance, purchases and unlocks. Counts are compared
// once a frame and written only when they change.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"

namespace content {

class RunReporter : public engine::Component {
 public:
  void OnCreate() override;
  void Start() override;
  void Update() override;

 private:
  void State(const char* name);
  void ReadStore();
  int riders_ = -1, passengers_ = -1, coins_ = -1;
  std::uint64_t storeSeen_ = 0;  // the store's change clock when last read
  std::array<int, 3> levels_{-1, -1, -1};  // by row of kUpgrades
  struct Locked {
    std::string save, key;  // the pay zone's save stem and its unlock key in the store
  };
  std::vector<Locked> locked_;  // this level's pay zones not yet unlocked
};

}  // namespace content
