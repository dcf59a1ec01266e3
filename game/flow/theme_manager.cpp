/*
 * Copies one row of the theme table into the shared render settings and switches on that row's
 * decor, if it has one.
 */
#include "game/flow/theme_manager.hpp"
#include "engine/core/engine.hpp"

#include <string>

void ThemeManager::ApplyTheme(int themeIndex) {
  // The check comes before the first write, so a refused index leaves no half-applied theme. With
  // three themes, 0 to 2 pass, while -1 and 3 return here.
  if (themeIndex < 0 || themeIndex >= static_cast<int>(_themeColor.size())) {
    engine::log::Warning("ThemeManager: theme " + std::to_string(themeIndex) + " is not in the table of " +
                         std::to_string(_themeColor.size()) + "; the lighting and decor stay as they are");
    return;
  }
  const ThemeColor& t = _themeColor[static_cast<std::size_t>(themeIndex)];
  engine::RenderSettings& settings = engine::RenderSettings::Current();
  settings.ambientSkyColor = t.lightColor.lightColor;
  settings.ambientEquatorColor = t.lightColor.equatorColor;
  settings.ambientGroundColor = t.lightColor.groundColor;
  settings.fogColor = t.lightColor.fogColor;
  settings.fogStartDistance = t.lightColor.startValue;
  settings.fogEndDistance = t.lightColor.endtValue;
  settings.skybox = t.lightColor.sky;
  if (t.levelData.levelData) t.levelData.levelData->SetActive(true);
}
