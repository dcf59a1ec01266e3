// One run of the balance: a player model plays the levels in order on a fresh profile kept in
// memory. Each level gets up to `tries` attempts; after the last failed one the tester moves the
// stored level on (a skip), so every level is played whatever the model. Each attempt is summed
// up from the run's event log:
//   {"level": 3, "try": 1, "result": "Complete", "seconds": 41.2, "riders": 6,
//    "lost": {"TopDown": 0, "Left": 2, "Right": 0, "Up": 0, "GroundHurdle": 0, "other": 0}, "coinsStart": 12,
//    "earned": 9, "spent": 0, "boarded": 3, "topSpeed": 31, "capacity": 3, "income": 1,
//    "cheapestUpgrade": 10}
// and the run as {"model", "seed", "tries", "attempts": [...], "purchases": [{"level", "item",
// "paid"}], "timedOut"}.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace app {

struct BalanceRunDesc {
  std::string model;  // a name of content::players::ModelNames()
  std::uint64_t seed = 1;
  int levels = 12;  // from the first
  int tries = 3;
  std::string eventsFile;  // the run's event log as JSON lines, when set
};

// The run's summary; an object with "error" when the model is unknown or the levels fail to load.
nlohmann::json PlayBalanceRun(const BalanceRunDesc& desc);

}  // namespace app
