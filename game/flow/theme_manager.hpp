// The table of level themes: ambient light, fog and sky for the render settings, and a decor
// object to switch on. The level manager applies the active level's theme once per scene load.
#pragma once

#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/math/color.hpp"
#include "engine/render/render_settings.hpp"

class ThemeManager : public engine::Component {
 public:
  struct LightColor {
    engine::Color lightColor;    // ambient sky colour
    engine::Color equatorColor;  // ambient equator colour
    engine::Color groundColor;   // ambient ground colour
    engine::Color fogColor;
    float startValue = 0.0f;  // fog start distance
    float endtValue = 0.0f;   // fog end distance
    engine::SkyMaterial sky;
  };
  struct LevelData {
    engine::Ref<engine::GameObject> levelData;  // the theme's decor
  };
  struct ThemeColor {
    LightColor lightColor;
    LevelData levelData;
  };

  std::vector<ThemeColor> _themeColor;

  // Writes the theme's light, fog and sky into the render settings and switches its decor on
  // (no other decor is switched off). An index outside the table logs one line and changes nothing.
  void ApplyTheme(int themeIndex);
};
