/*
 * Checks that applying a theme by its index copies the theme's light, fog and sky values into the
 * current render settings and activates the theme's decor. SetUp fills the table with two entries,
 * each pairing a set of test values with one inactive decor object, so theme i belongs to
 * decor[i]. The tests then call ApplyTheme and read the outcome back from
 * RenderSettings::Current() and from the decor's active flags.
 */
#include "game/flow/theme_manager.hpp"

#include <gtest/gtest.h>

#include "engine/render/render_settings.hpp"
#include "tests/game/flow/level_scene.hpp"

namespace {

class ThemeManagerTest : public holdline::testing::EngineTest {
 protected:
  ThemeManager* themes = Make("Themes")->AddComponent<ThemeManager>();
  std::vector<engine::GameObject*> decor;

  void SetUp() override {
    for (int i = 0; i < 2; ++i) {
      decor.push_back(Make("Decor" + std::to_string(i)));
      // Starts inactive, so a later activeSelf() of true can only come from ApplyTheme.
      decor.back()->SetActive(false);
      themes->_themeColor.push_back({holdline::testing::ThemeFor(i), {decor.back()}});
    }
  }
};

TEST_F(ThemeManagerTest, WritesLightFogAndSkyIntoTheRenderSettingsAndSwitchesOnTheDecor) {
  themes->ApplyTheme(1);
  const auto& s = engine::RenderSettings::Current();
  const auto t = holdline::testing::ThemeFor(1);
  EXPECT_EQ(s.ambientSkyColor, t.lightColor);
  EXPECT_EQ(s.ambientEquatorColor, t.equatorColor);
  EXPECT_EQ(s.ambientGroundColor, t.groundColor);
  EXPECT_EQ(s.fogColor, t.fogColor);
  EXPECT_EQ(s.fogStartDistance, t.startValue);
  EXPECT_EQ(s.fogEndDistance, t.endtValue);
  EXPECT_EQ(s.skybox, t.sky);
  EXPECT_TRUE(decor[1]->activeSelf());
  EXPECT_FALSE(decor[0]->activeSelf());
}

TEST_F(ThemeManagerTest, ANewThemeSwitchesNoEarlierDecorOff) {
  themes->ApplyTheme(0);
  themes->ApplyTheme(1);
  EXPECT_TRUE(decor[0]->activeSelf());
  EXPECT_TRUE(decor[1]->activeSelf());
  EXPECT_EQ(engine::RenderSettings::Current().skybox.name, "Sky1");
}

TEST_F(ThemeManagerTest, AnIndexOutsideTheTableChangesNothing) {
  // Taken by value: a reference would follow every later write and compare the settings with
  // themselves.
  const engine::RenderSettings before = engine::RenderSettings::Current();
  for (int index : {-1, 2, 50}) themes->ApplyTheme(index);
  EXPECT_EQ(engine::RenderSettings::Current().ambientSkyColor, before.ambientSkyColor);
  EXPECT_EQ(engine::RenderSettings::Current().skybox, before.skybox);
  // The message carries the index, so of the three calls only the one with 2, the first index past
  // the table, can match it.
  EXPECT_EQ(
      log.Count("ThemeManager: theme 2 is not in the table of 2; the lighting and decor stay as they are"),
      1);
  EXPECT_FALSE(decor[0]->activeSelf());
}

TEST_F(ThemeManagerTest, AThemeWithoutDecorStillSetsTheLight) {
  // Clears the decor pointer that SetUp stored, leaving theme 0 with its light, fog and sky
  // values.
  themes->_themeColor[0].levelData.levelData = nullptr;
  themes->ApplyTheme(0);
  EXPECT_EQ(engine::RenderSettings::Current().fogEndDistance, 100.0f);
}

}  // namespace
