// One unlockable set of track: the piece itself, the piece it replaces, the junction switches
// whose bridges lead onto it and the further objects that belong to it. Filled in the scene.
#pragma once

#include <vector>

#include "engine/core/game_object.hpp"

namespace engine {
class JunctionSwitch;
}

struct TrackData {
  engine::Ref<engine::GameObject> track;                       // the unlocked piece
  engine::Ref<engine::GameObject> previoudTrack;               // switched off when a Trackdata object goes on
  std::vector<engine::Ref<engine::JunctionSwitch>> junctions;  // bridges opened onto the piece
  std::vector<engine::Ref<engine::GameObject>> Trackdata;      // further objects of the piece
};
