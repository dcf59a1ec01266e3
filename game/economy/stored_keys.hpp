// Every key the game keeps in the persistent store, in one place. Fixed keys are constants; the
// keys of pay zones and track managers are built from scene strings, concatenated without
// separator. Absent keys read as 0, 0.0 or false.
#pragma once

#include <string>
#include <string_view>

namespace Dovrane::StoredKeys {

// Booleans (1 or 0): the first-run markers.
inline constexpr std::string_view Start = "Start";        // upgrade values seeded
inline constexpr std::string_view StartBus = "StartBus";  // first bus car activated

// Integers, except CurrentSpeed (a float).
inline constexpr std::string_view TotalBus = "TotalBus";
inline constexpr std::string_view Seats = "Seats";
inline constexpr std::string_view CurrentCapacity = "CurrentCapacity";
inline constexpr std::string_view CurrentSpeed = "CurrentSpeed";
inline constexpr std::string_view Income = "Income";
inline constexpr std::string_view SpeedPrice = "SpeedPrice";
inline constexpr std::string_view CapacityPrice = "CapacityPrice";
inline constexpr std::string_view IncomePrice = "IncomePrice";
inline constexpr std::string_view BusPrice = "BusPrice";
inline constexpr std::string_view Coins = "Coins";
inline constexpr std::string_view LevelNumber = "LevelNumber";  // levels completed

// Boolean: the pay zone's price has been seeded into its cash key.
inline std::string PayZoneSeeded(std::string_view save) { return std::string(save); }
// Boolean: the pay zone has been paid off.
inline std::string PayZoneUnlocked(std::string_view save) { return "Lock" + std::string(save); }
// Integer: coins still owed to a track pay zone.
inline std::string TrackPayZoneOwed(std::string_view save, std::string_view objectName) {
  return std::string(save) + std::string(objectName);
}
// Integer: coins still owed to a world pay zone.
inline std::string WorldPayZoneOwed(std::string_view objectName) { return std::string(objectName); }
// Integer: entries of a track manager's list unlocked so far.
inline std::string TrackManagerUnlocked(std::string_view objectName) { return std::string(objectName); }

}  // namespace Dovrane::StoredKeys
