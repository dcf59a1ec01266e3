#include <gtest/gtest.h>

#include "engine/fx/fx_world.hpp"
#include "engine/fx/particle_system.hpp"
#include "engine/fx/sprite_billboard.hpp"
#include "engine/fx/text_label.hpp"
#include "engine/fx/trail_renderer.hpp"
#include "tests/engine/gl/gl_fixture.hpp"
#include "tests/engine/gl/png_dump.hpp"

using namespace engine;
using holdline::testing::Brightness;
using holdline::testing::MaybeSavePng;
using holdline::testing::Near;

namespace {

constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};

// A camera at z = -10 looking along +z at a black background.
class FxRenderTest : public holdline::testing::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    camera = MakeCamera({0, 0, -10}, {0, 0, 0}, {.clearFlags = CameraClear::SolidColor, .backgroundColor = kBlack});
  }
  // The pixel a world point lands on.
  Vec2 PixelOf(Vec3 world) const {
    const Vec3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  int Channel(const PixelImage& image, Vec3 world, int c) const {
    const Vec2 p = PixelOf(world);
    return image.Channel(static_cast<int>(p.x), static_cast<int>(p.y), c);
  }
  // Pixels brighter than a threshold in a column range of the whole height.
  static int BrightPixels(const PixelImage& image, int x0, int x1, int threshold = 3 * 100) {
    int n = 0;
    for (int y = 0; y < image.height; ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, image.width); ++x)
        if (Brightness(image, x, y) > threshold) ++n;
    return n;
  }

  Camera* camera = nullptr;
};

// A trail behind a moving object: a ribbon along its path, solid where it is young and fading
// where it is old, and nothing past the object.
TEST_F(FxRenderTest, TrailDrawsARibbonThatFadesWithAge) {
  GameObject* mover = Make("Mover");
  mover->transform().SetPosition({-3, 0, 0});
  mover->AddComponent<TrailRenderer>(TrailSettings{.time = 1.0f,
                                                   .minVertexDistance = 0.05f,
                                                   .startWidth = 0.6f,
                                                   .endWidth = 0.6f,
                                                   .startColor = kRed,
                                                   .endColor = {1, 0, 0, 0}});
  PixelImage image;
  for (int i = 1; i <= 50; ++i) {
    mover->transform().SetPosition({-3.0f + 0.1f * static_cast<float>(i), 0, 0});
    image = RenderFrame();
  }
  MaybeSavePng(image, "trail");
  const int young = Channel(image, {1.6f, 0, 0}, 0);
  const int old = Channel(image, {-2.5f, 0, 0}, 0);
  EXPECT_GT(young, 200);
  EXPECT_GT(old, 20);
  EXPECT_GT(young, old + 100);
  EXPECT_LT(Channel(image, {1.6f, 0, 0}, 1), 40);  // red, not white
  EXPECT_LT(Channel(image, {2.8f, 0, 0}, 0), 10);  // ahead of the object
  EXPECT_LT(Channel(image, {0, 0.8f, 0}, 0), 10);  // beside the ribbon
  EXPECT_GT(renderer.stats().fxQuads, 10);
}

// Where emitting paused the trail has a gap: the pieces before and after are not joined.
TEST_F(FxRenderTest, TrailLeavesAGapWhereEmittingPaused) {
  GameObject* mover = Make("Mover");
  auto* trail = mover->AddComponent<TrailRenderer>(TrailSettings{
      .time = 5.0f, .minVertexDistance = 0.05f, .startWidth = 0.5f, .endWidth = 0.5f, .startColor = kWhite, .endColor = kWhite});
  PixelImage image;
  auto moveTo = [&](float x) {
    mover->transform().SetPosition({x, 0, 0});
    image = RenderFrame();
  };
  for (float x = -3.0f; x <= -1.0f; x += 0.1f) moveTo(x);
  trail->emitting = false;
  for (float x = -0.9f; x <= 1.0f; x += 0.1f) moveTo(x);
  trail->emitting = true;
  for (float x = 1.0f; x <= 2.5f; x += 0.1f) moveTo(x);
  MaybeSavePng(image, "trail_gap");
  EXPECT_GT(Channel(image, {-2.0f, 0, 0}, 0), 200);
  EXPECT_GT(Channel(image, {1.8f, 0, 0}, 0), 200);
  EXPECT_LT(Channel(image, {0.0f, 0, 0}, 0), 10);
}

// Particles are soft round blobs: full at the centre, fading to nothing at their size, and
// shrinking and changing colour over their life as the effect says.
TEST_F(FxRenderTest, ParticlesAreSoftBlobsInTheirCurrentSizeAndColour) {
  GameObject* go = Make("Puff");
  auto* puff = go->AddComponent<ParticleSystem>(ParticleSettings{.duration = 1.0f,
                                                                 .looping = false,
                                                                 .rate = 0.0f,
                                                                 .burst = 1,
                                                                 .startLifetime = 2.0f,
                                                                 .startSpeed = 0.0f,
                                                                 .startSize = 2.0f,
                                                                 .endSize = 0.5f,
                                                                 .startColor = kGreen,
                                                                 .endColor = {0, 0, 1, 1},
                                                                 .spreadAngle = 0.0f});
  PixelImage image = RenderFrame();
  MaybeSavePng(image, "particle_young");
  ASSERT_EQ(puff->particleCount(), 1);
  const int centre = Channel(image, {0, 0, 0}, 1);
  const int half = Channel(image, {0.5f, 0, 0}, 1);
  EXPECT_GT(centre, 220);
  EXPECT_GT(half, 60);
  EXPECT_LT(half, centre - 40);
  EXPECT_LT(Channel(image, {1.1f, 0, 0}, 1), 5);
  EXPECT_EQ(renderer.stats().fxQuads, 1);

  driver.StepSeconds(1.0f);
  image = RenderFrame();
  MaybeSavePng(image, "particle_old");
  EXPECT_LT(Channel(image, {0.8f, 0, 0}, 1), 5);  // smaller now
  EXPECT_GT(Channel(image, {0, 0, 0}, 2), 80);    // turning blue
  EXPECT_LT(Channel(image, {0, 0, 0}, 1), centre - 60);
}

// A 3D label draws its glyphs where its alignment puts them, and its object's turn decides
// whether a side view sees them.
TEST_F(FxRenderTest, LabelsDrawGlyphsAlignedToTheirObject) {
  GameObject* go = Make("Price");
  auto* label = go->AddComponent<TextLabel>(TextLabelSettings{.text = "HOLD", .color = kWhite, .size = 1.2f});
  const int middle = kWidth / 2;
  struct Case {
    TextAlignment alignment;
    bool left, right;  // glyphs on that side of the object
  } cases[] = {{TextAlignment::Center, true, true}, {TextAlignment::Left, false, true}, {TextAlignment::Right, true, false}};
  for (const Case& c : cases) {
    label->SetAlignment(c.alignment);
    const PixelImage image = RenderFrame();
    MaybeSavePng(image, "label_" + std::to_string(static_cast<int>(c.alignment)));
    EXPECT_EQ(BrightPixels(image, 0, middle - 2) > 40, c.left) << static_cast<int>(c.alignment);
    EXPECT_EQ(BrightPixels(image, middle + 2, kWidth) > 40, c.right) << static_cast<int>(c.alignment);
  }
  // Nothing above or below its one line.
  const PixelImage image = RenderFrame();
  const int lineTop = static_cast<int>(PixelOf({0, 1.0f, 0}).y);
  int outside = 0;
  for (int y = lineTop; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) outside += Brightness(image, x, y) > 300;
  EXPECT_EQ(outside, 0);

  // Seen from the side the flat label is edge on, unless it turns to the camera.
  camera->transform().SetPositionAndRotation({-10, 0, 0}, Euler({0, 90, 0}));
  label->SetAlignment(TextAlignment::Center);
  EXPECT_LT(BrightPixels(RenderFrame(), 0, kWidth), 40);
  label->faceCamera = true;
  driver.Step();
  const PixelImage turned = RenderFrame();
  MaybeSavePng(turned, "label_turned");
  EXPECT_GT(BrightPixels(turned, 0, kWidth), 200);
}

// A label's glyphs follow its text, and a label that goes away leaves nothing behind.
TEST_F(FxRenderTest, LabelsFollowTheirTextAndVanishWithTheirObject) {
  GameObject* go = Make("Counter");
  auto* label = go->AddComponent<TextLabel>(TextLabelSettings{.text = "1", .color = kWhite, .size = 1.2f});
  const int one = BrightPixels(RenderFrame(), 0, kWidth);
  label->SetText("8888");
  const int eights = BrightPixels(RenderFrame(), 0, kWidth);
  EXPECT_GT(one, 20);
  EXPECT_GT(eights, 4 * one);
  go->SetActive(false);
  EXPECT_EQ(BrightPixels(RenderFrame(), 0, kWidth), 0);
  go->SetActive(true);
  Destroy(go);
  driver.Step();
  EXPECT_EQ(BrightPixels(RenderFrame(), 0, kWidth), 0);
}

// A camera draws only the effects on the layers it draws.
TEST_F(FxRenderTest, CamerasSkipEffectsOnLayersTheyDoNotDraw) {
  GameObject* go = Make("Puff");
  go->SetLayer(5);
  go->AddComponent<ParticleSystem>(
      ParticleSettings{.rate = 0.0f, .burst = 1, .startSpeed = 0.0f, .startSize = 2.0f, .startColor = kWhite});
  EXPECT_GT(BrightPixels(RenderFrame(), 0, kWidth), 50);
  camera->SetCullingMask(~(1u << 5));
  EXPECT_EQ(BrightPixels(RenderFrame(), 0, kWidth), 0);
  EXPECT_EQ(renderer.stats().fxQuads, 0);
}

// Effects are depth tested against the meshes: a wall in front hides a label behind it.
TEST_F(FxRenderTest, MeshesInFrontHideEffects) {
  Make("Label")->AddComponent<TextLabel>(TextLabelSettings{.text = "HOLD", .color = kWhite, .size = 1.2f});
  MeshRenderer* wall = MakeMesh("box", {0, 0, -2}, {6, 6, 0.1f}, Color{0.2f, 0.2f, 0.2f, 1});
  EXPECT_EQ(BrightPixels(RenderFrame(), 0, kWidth), 0);
  wall->SetVisible(false);
  EXPECT_GT(BrightPixels(RenderFrame(), 0, kWidth), 200);
}

// Every kind of effect together costs one draw call per camera; triangles are counted.
TEST_F(FxRenderTest, AllEffectsDrawInOneBatchedCall) {
  MakeMesh("box", {0, -3, 5}, vec3::one, kWhite);
  RenderFrame();
  const FrameStats meshesOnly = renderer.stats();
  EXPECT_EQ(meshesOnly.triangles, 12);  // the box; a solid-colour clear draws no sky
  for (int i = 0; i < 3; ++i) {
    GameObject* t = Make("Trail");
    t->transform().SetPosition({static_cast<float>(i) - 1.0f, 2, 0});
    t->AddComponent<TrailRenderer>(TrailSettings{.minVertexDistance = 0.01f});
  }
  Make("Puff")->AddComponent<ParticleSystem>(ParticleSettings{.burst = 20});
  Make("Label")->AddComponent<TextLabel>(TextLabelSettings{.text = "12", .size = 0.5f});
  Make("Face")->AddComponent<SpriteBillboard>(SpriteBillboardSettings{.sprite = "face-smile"});
  driver.Step();
  for (int i = 0; i < 10; ++i) {
    for (TrailRenderer* t : FxWorld::Current()->trails())
      t->transform().SetPosition(t->transform().position() + Vec3(0, 0.05f, 0));
    RenderFrame();
  }
  const FrameStats& s = renderer.stats();
  EXPECT_EQ(s.drawCalls, meshesOnly.drawCalls + 1);
  EXPECT_GT(s.fxQuads, 3 * 5 + 20 + 2 + 1);
  EXPECT_EQ(s.triangles, 12 + 2 * s.fxQuads);
  EXPECT_EQ(log.ErrorCount(), 0);
}

}  // namespace
