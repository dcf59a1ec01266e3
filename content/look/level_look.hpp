// The look of one level, added to its content after the level is built: the track ribbons on
// pillars, each zone kind's marking, the hurdles, the stops and drop stations (platform, sign,
// the green and white outlines, the arrow over a waiting station), the pay zones with their gate
// and price plate, the start and end spawners' pads and flags, the finish arch and the scenery
// beside the track. Everything is found by component type under the level's root.
#pragma once

#include "engine/core/component.hpp"

namespace engine {
class GameObject;
}

namespace content::look {

struct LevelLookDesc {
  int theme = 0;          // the level's theme (scenery colours)
  bool reversed = false;  // the track is run from its end to its start
  int seed = 1;           // places the scenery; the same seed gives the same level
};

// Registers the level's track meshes (once per engine and level) and adds the visual children.
void DressLevel(engine::GameObject& levelRoot, const LevelLookDesc& desc);

// Dresses its level the first time the level is switched on, so a scene build pays only for the
// level being played.
class LevelDresser : public engine::Component {
 public:
  LevelLookDesc desc;
  void OnCreate() override { DressLevel(gameObject(), desc); }
};

}  // namespace content::look
