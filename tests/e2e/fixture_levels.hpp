// A small library of straight test levels, one per thing the end-to-end tests drive through, so
// that the tests do not move when the game's own levels are retuned. Every track runs along +z
// from the origin, so a distance along it is its z (the backwards level runs it from its end).
#pragma once

#include <span>

#include "content/embedded_levels.hpp"

namespace holdline::e2e {

// Rows of the fixture level table (the stored "LevelNumber" that activates them).
enum FixtureLevel : int {
  kFinishLine = 0,  // 2 riders, nothing but the end of the track at z 110
  kLeftBend = 1,    // 6 riders, a Left zone centred at z 150 (12 long)
  kTopDownDrop = 2, // 6 riders, a TopDown zone centred at z 120 (16 long)
  kStops = 3,       // 2 riders, a bus stop at z 40 (6 waiting) and a drop station at z 120
  kWorldGate = 4,   // 2 riders, a World pay zone of price 3 at z 60
  kTollBridge = 5,  // 2 riders, a Track pay zone of price 5 at z 60 that opens the "bridge" track
  kRightBend = 6,   // 6 riders, a Right zone centred at z 150 (12 long)
  kUpHill = 7,      // 6 riders, an Up zone centred at z 150 (12 long)
  kBackwards = 8,   // 2 riders; from this row on tracks run backwards: from z 120 to the end at 10
  kHurdle = 9,      // 6 riders, backwards from z 300 to the end at 10, a hurdle at z 150
};
inline constexpr int kFixtureLevels = 10;

// Where the things above stand along their tracks.
inline constexpr double kFinishLineEnd = 110.0;
inline constexpr double kZoneCentre = 150.0;  // of the Left, Right and Up zones
inline constexpr double kTopDownZoneStart = 112.0;
inline constexpr double kBusStopAt = 40.0;
inline constexpr double kDropStationAt = 120.0;
inline constexpr int kWaitingAtTheStop = 6;
inline constexpr double kPayZoneAt = 60.0;
inline constexpr int kWorldGatePrice = 3;
inline constexpr int kTollBridgePrice = 5;
inline constexpr const char* kWorldGateSave = "E2EWorldGate";
inline constexpr const char* kTollBridgeSave = "E2ETollBridge";

std::span<const content::EmbeddedFile> FixtureLevelFiles();

}  // namespace holdline::e2e
