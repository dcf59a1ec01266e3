// The home screen's line naming the level about to be played: its number as the player counts it
// (the gameplay HUD's "Level 01") and the name of the row the level manager switched on.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/ui/text.hpp"
#include "game/economy/stored_keys.hpp"
#include "game/flow/level_manager.hpp"

namespace content {

class HomeLevelLabel : public engine::Component {
 public:
  engine::Ref<engine::Text> label;
  engine::Ref<LevelManager> levels;
  std::vector<std::string> names;  // by row of the level table

  void Start() override {
    if (!label || !levels) return;
    char number[16];
    std::snprintf(number, sizeof number, "%02d",
                  engine::Prefs::GetInt(Dovrane::StoredKeys::LevelNumber, 0) + 1);
    std::string text = std::string("LEVEL ") + number;
    const int row = levels->levelNo;
    if (row >= 0 && row < static_cast<int>(names.size())) text += "  -  " + names[static_cast<std::size_t>(row)];
    label->SetText(text);
  }
};

}  // namespace content
