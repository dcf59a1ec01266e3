// One row of the level table: which content to switch on, how many coaster cars, which theme,
// and the follow offsets of the start and end cameras. Copied by value.
#pragma once

#include "engine/core/ref.hpp"
#include "engine/math/math.hpp"
#include "game/flow/level_data.hpp"

struct LevelInfo {
  engine::Ref<LevelData> levelData;
  int totallCoster = 0;  // coaster cars the level starts with, two riders each
  int themId = 0;        // index into ThemeManager::_themeColor
  engine::Vec3 startOffset{0.0f};
  engine::Vec3 endOffset{0.0f};
};
