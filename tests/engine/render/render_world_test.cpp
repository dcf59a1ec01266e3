/*
 * Checks which mesh renderers the engine will draw and what the render settings compute for fog,
 * ambient light and sky. The first three tests run on the fixture's engine and look at the render
 * world's list, a renderer's own draw decision and the settings that go with the current engine.
 * The last two need no engine: they fill in a plain settings value and compare its results with
 * numbers worked out by hand.
 */
#include "engine/render/render_world.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_settings.hpp"
#include "tests/support/engine_fixture.hpp"

using namespace engine;
using ::testing::ElementsAre;

namespace {

class RenderWorldTest : public holdline::testing::EngineTest {};

TEST_F(RenderWorldTest, ListsTheEnabledMeshRenderersInEnableOrder) {
  auto* a = Make("A")->AddComponent<MeshRenderer>(MeshRendererDesc{.mesh = "cube"});
  auto* b = Make("B")->AddComponent<MeshRenderer>(MeshRendererDesc{.mesh = "bus", .color = Color::Black()});
  // Held by reference, so each later check sees the list as it is then.
  const auto& list = RenderWorld::Current()->meshRenderers();
  EXPECT_THAT(list, ElementsAre(a, b));
  a->gameObject().SetActive(false);
  EXPECT_THAT(list, ElementsAre(b));
  a->gameObject().SetActive(true);
  // Coming back puts a renderer at the end, so A now follows B.
  EXPECT_THAT(list, ElementsAre(b, a));
  Destroy(&b->gameObject());
  driver.Step();
  EXPECT_THAT(list, ElementsAre(a));
}

TEST_F(RenderWorldTest, MeshRendererDrawsOnlyWhenVisibleWithAMesh) {
  auto* r = Make("Coin")->AddComponent<MeshRenderer>(MeshRendererDesc{.mesh = "coin", .material = "gold"});
  EXPECT_TRUE(r->ShouldDraw());
  EXPECT_EQ(r->material(), "gold");
  r->SetVisible(false);
  EXPECT_FALSE(r->ShouldDraw());
  r->SetVisible(true);
  r->SetEnabled(false);
  EXPECT_FALSE(r->ShouldDraw());

  auto* empty = Make("Nothing")->AddComponent<MeshRenderer>();
  EXPECT_FALSE(empty->ShouldDraw());
  EXPECT_TRUE(log.Has("MeshRenderer on 'Nothing': no mesh id; it draws nothing until one is set"));
}

TEST_F(RenderWorldTest, SettingsBelongToTheRunningEngine) {
  RenderSettings::Current().fogColor = Color::Black();
  EXPECT_EQ(RenderWorld::Current()->settings.fogColor, Color::Black());
  {
    // While this second engine lives, Current() gives its settings; when the block ends, the first
    // engine's come back with the black fog intact.
    Engine other;
    EXPECT_NE(RenderSettings::Current().fogColor, Color::Black());
  }
  EXPECT_EQ(RenderSettings::Current().fogColor, Color::Black());
}

TEST(RenderSettingsTest, LinearFogFadesBetweenStartAndEnd) {
  RenderSettings s;
  s.fogStartDistance = 10.0f;
  s.fogEndDistance = 30.0f;
  EXPECT_FLOAT_EQ(s.FogFactor(50.0f), 1.0f);  // fog off
  s.fog = true;
  struct Case {
    float distance, factor;
  };
  // Between the two distances the factor falls in a straight line: at 20 it is (30 - 20) / (30 -
  // 10) = 0.5.
  for (const Case& c : {Case{0, 1}, Case{10, 1}, Case{20, 0.5f}, Case{30, 0}, Case{99, 0}})
    EXPECT_FLOAT_EQ(s.FogFactor(c.distance), c.factor) << c.distance;
  s.fogEndDistance = 10.0f;  // no range: a step
  EXPECT_FLOAT_EQ(s.FogFactor(9.9f), 1.0f);
  EXPECT_FLOAT_EQ(s.FogFactor(10.0f), 0.0f);
}

TEST(RenderSettingsTest, AmbientAndSkyBlendFromBelowThroughTheSidesToAbove) {
  RenderSettings s;
  s.ambientSkyColor = {1, 0, 0, 1};
  s.ambientEquatorColor = {0, 1, 0, 1};
  s.ambientGroundColor = {0, 0, 1, 1};
  EXPECT_EQ(s.AmbientLight(1.0f), s.ambientSkyColor);
  EXPECT_EQ(s.AmbientLight(0.0f), s.ambientEquatorColor);
  EXPECT_EQ(s.AmbientLight(-1.0f), s.ambientGroundColor);
  // Halfway from the green equator to the red sky gives half of each.
  EXPECT_EQ(s.AmbientLight(0.5f), (Color{0.5f, 0.5f, 0, 1}));
  s.skybox = {.name = "Dusk", .top = Color::Black(), .horizon = Color::White(), .bottom = Color::Clear()};
  // Heights beyond 1 count as straight up.
  EXPECT_EQ(s.SkyColor(2.0f), Color::Black());
  EXPECT_EQ(s.SkyColor(0.0f), Color::White());
  EXPECT_EQ(s.SkyColor(-1.0f), Color::Clear());
}

}  // namespace
