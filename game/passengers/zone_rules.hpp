// What each kind of speed zone asks of the vehicle. The one home of the limits and of which kinds
// punish going too slowly and which too fast: the zones themselves, the boards and the gauge that
// show them, the players that drive by them and the story that tells of them all read it here.
//
//   kind                       throws two riders off when   cool-down   otherwise cheers with
//   TopDown                    speed <= 15                  0.5 s       Happy, 4 above the anchor
//   Up                         speed >= 30                  1.0 s       Cool, 4 above
//   Left, Right, GroundHurdle  speed >= 30                  1.0 s       Smile, 1 above
#pragma once

#include "game/passengers/popup_type.hpp"
#include "game/passengers/zone_type.hpp"

namespace zone_rules {

inline constexpr float kSlowest = 15.0f;  // a TopDown zone throws riders off at this speed and below
inline constexpr float kFastest = 30.0f;  // every other zone at this speed and above
inline constexpr int kRidersPerThrow = 2;

struct Rule {
  bool punishesSlow;  // too slow throws riders off (else too fast does)
  float limit;        // the speed at which it throws, inclusive
  float coolDown;     // seconds the zone ignores the vehicle after a throw
  PopupType cheer;    // shown when the vehicle passes as asked
  float cheerHeight;  // above the emoji anchor
};

constexpr Rule RuleOf(ZoneType kind) {
  switch (kind) {
    case ZoneType::TopDown:
      return {true, kSlowest, 0.5f, PopupType::Happy, 4.0f};
    case ZoneType::Up:
      return {false, kFastest, 1.0f, PopupType::Cool, 4.0f};
    case ZoneType::Left:
    case ZoneType::Right:
    case ZoneType::GroundHurdle:
      break;
  }
  return {false, kFastest, 1.0f, PopupType::Smile, 1.0f};
}

constexpr bool PunishesSlow(ZoneType kind) { return RuleOf(kind).punishesSlow; }

// Whether a vehicle at `speed` inside a zone of this kind throws riders off.
constexpr bool Throws(ZoneType kind, float speed) {
  const Rule r = RuleOf(kind);
  return r.punishesSlow ? speed <= r.limit : speed >= r.limit;
}

// The kind's name as level files, logs and the story write it.
constexpr const char* Name(ZoneType kind) {
  switch (kind) {
    case ZoneType::TopDown:
      return "TopDown";
    case ZoneType::Left:
      return "Left";
    case ZoneType::Right:
      return "Right";
    case ZoneType::Up:
      return "Up";
    case ZoneType::GroundHurdle:
      return "GroundHurdle";
  }
  return "?";
}

}  // namespace zone_rules
