#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/render/blob_shadow.hpp"
#include "engine/render/mesh_library.hpp"
#include "engine/render/render_world.hpp"
#include "tests/engine/gl/gl_fixture.hpp"

using namespace engine;
using holdline::testing::Brightness;
using holdline::testing::Near;

namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 0.8f, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBlack{0, 0, 0, 1};

class RenderSceneTest : public holdline::testing::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    SkyMaterial& sky = RenderWorld::Current()->settings.skybox;
    sky.top = Color{0, 0, 1, 1};
    sky.horizon = Color{1, 1, 1, 1};
    sky.bottom = Color{0.3f, 0.2f, 0.1f, 1};
  }
  // Pixels of a canvas rectangle (1080 x 1920 reference on a 180 x 320 screen: a sixth).
  static int Px(float canvasUnits) { return static_cast<int>(canvasUnits / 6.0f); }
};

// The test scene: a camera looking along +z at a box, over a sky; a canvas with a button and a
// text on a white panel.
TEST_F(RenderSceneTest, DrawsSkyMeshButtonAndText) {
  MakeCamera({0, 0, -10}, {0, 0, 0});
  MakeMesh("box", {0, 0, 0}, {3, 3, 3}, kGreen);
  Canvas* canvas = MakeCanvas();
  Button* button = MakeButton("Play", canvas, At(60, 1500, 300, 200), nullptr);
  button->GetComponent<Image>()->SetColor(kRed);
  MakeImage("Panel", canvas, At(60, 120, 960, 420), {.color = kWhite});
  RectTransform* label = MakeRect("Label", canvas, At(120, 180, 840, 300));
  label->gameObject().AddComponent<Text>(TextDesc{.text = "HOLD", .fontSize = 200, .color = kBlack});

  const PixelImage image = RenderFrame();

  // The box covers the centre.
  EXPECT_TRUE(Near(image, kWidth / 2, kHeight / 2, kGreen)) << std::hex << image.At(kWidth / 2, kHeight / 2);
  // The sky: blue towards the top, white at the horizon (the left edge, half way up).
  const int top = kHeight - 2;
  EXPECT_GT(image.Channel(kWidth / 2, top, 2), image.Channel(kWidth / 2, top, 0) + 60);
  EXPECT_TRUE(Near(image, 2, kHeight / 2, kWhite, 30)) << std::hex << image.At(2, kHeight / 2);
  EXPECT_GT(Brightness(image, 2, kHeight / 2), Brightness(image, kWidth / 2, top));
  // The button's colour fills its rectangle.
  EXPECT_TRUE(Near(image, Px(60 + 150), Px(1500 + 100), kRed)) << std::hex << image.At(Px(210), Px(1600));
  EXPECT_FALSE(Near(image, Px(60 + 300) + 4, Px(1500 + 100), kRed));
  // Glyphs: dark pixels inside the text's rectangle, none on the panel outside it.
  int darkInside = 0, darkOutside = 0;
  for (int y = Px(120) + 1; y < Px(540) - 1; ++y)
    for (int x = Px(60) + 1; x < Px(1020) - 1; ++x) {
      const bool inText = x >= Px(120) && x <= Px(960) && y >= Px(180) && y <= Px(480);
      if (Brightness(image, x, y) < 200) (inText ? darkInside : darkOutside)++;
    }
  EXPECT_GT(darkInside, 50);
  EXPECT_EQ(darkOutside, 0);
  EXPECT_EQ(log.ErrorCount(), 0);
}

// A few hundred objects of three meshes draw in a handful of calls; what lies behind the camera
// is not drawn at all.
TEST_F(RenderSceneTest, BatchesByMeshAndCullsWhatTheCameraCannotSee) {
  MakeCamera({0, 5, -30}, {10, 0, 0});
  const char* meshes[] = {"box", "sphere", "cylinder"};
  for (int i = 0; i < 300; ++i)
    MakeMesh(meshes[i % 3], {static_cast<float>(i % 20 - 10), 0, static_cast<float>(i / 20)},
             {0.5f, 0.5f, 0.5f}, HSVToRGB(static_cast<float>(i) / 300.0f, 0.8f, 0.9f), i % 2 ? "Unlit" : "");
  for (int i = 0; i < 20; ++i) MakeMesh("box", {0, 0, -60.0f - static_cast<float>(i)}, vec3::one, kRed);
  RenderFrame();
  const FrameStats& stats = renderer.stats();
  EXPECT_EQ(stats.instances, 300);
  EXPECT_EQ(stats.culled, 20);
  EXPECT_LE(stats.drawCalls, 1 + 3 * 2);  // sky, then lit and unlit per mesh
}

// Fog pulls far surfaces to its colour and leaves near ones alone.
TEST_F(RenderSceneTest, LinearFogFadesFarSurfacesToTheFogColour) {
  RenderSettings& s = RenderWorld::Current()->settings;
  s.fog = true;
  s.fogColor = Color{0, 0, 1, 1};
  s.fogStartDistance = 10.0f;
  s.fogEndDistance = 30.0f;
  struct Case {
    float distance;
    Color expected;
  } cases[] = {{5.0f, kWhite}, {20.0f, Color{0.5f, 0.5f, 1.0f, 1}}, {60.0f, Color{0, 0, 1, 1}}};
  Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 0}, {.clearFlags = CameraClear::SolidColor});
  (void)camera;
  MeshRenderer* box = MakeMesh("box", {0, 0, 5}, vec3::one, kWhite);
  for (const Case& c : cases) {
    // Big enough to cover the centre at any distance; its front face sits at the distance.
    const float size = c.distance;
    box->transform().SetLocalScale({size, size, 0.01f});
    box->transform().SetPosition({0, 0, c.distance});
    const PixelImage image = RenderFrame();
    EXPECT_TRUE(Near(image, kWidth / 2, kHeight / 2, c.expected, 30))
        << c.distance << ": " << std::hex << image.At(kWidth / 2, kHeight / 2);
  }
}

// Lit surfaces take the ambient colours by the way they face and the light on top of that.
TEST_F(RenderSceneTest, LitMeshesTakeAmbientLightByFacing) {
  RenderSettings& s = RenderWorld::Current()->settings;
  s.ambientSkyColor = Color{0, 1, 0, 1};
  s.ambientEquatorColor = Color{1, 0, 0, 1};
  s.ambientGroundColor = Color{0, 0, 1, 1};
  renderer.light().intensity = 0.0f;
  // Looking down at a box's top (sky light), then straight at its side (equator light).
  MakeCamera({0, 10, 0}, {90, 0, 0}, {.clearFlags = CameraClear::SolidColor, .backgroundColor = kBlack});
  MakeMesh("box", {0, 0, 0}, {4, 4, 4}, kWhite, "");
  EXPECT_TRUE(Near(RenderFrame(), kWidth / 2, kHeight / 2, Color{0, 1, 0, 1}, 20));
  Camera::main()->transform().SetPositionAndRotation({0, 0, -10}, Identity());
  EXPECT_TRUE(Near(RenderFrame(), kWidth / 2, kHeight / 2, Color{1, 0, 0, 1}, 20));
}

// A blob shadow darkens the ground under its object and nothing far from it.
TEST_F(RenderSceneTest, BlobShadowDarkensTheGroundBelowItsObject) {
  MakeCamera({0, 10, 0}, {90, 0, 0});
  MakeMesh("plane", {0, 0, 0}, {3, 1, 3}, kWhite);
  GameObject* caster = Make("Caster");
  caster->transform().SetPosition({0, 1, 0});
  caster->AddComponent<BlobShadow>(BlobShadowDesc{.radius = 1.5f, .opacity = 0.6f});
  const PixelImage image = RenderFrame();
  EXPECT_LT(Brightness(image, kWidth / 2, kHeight / 2), 3 * 160);
  EXPECT_TRUE(Near(image, 5, 5, kWhite, 10)) << std::hex << image.At(5, 5);
  EXPECT_EQ(renderer.stats().shadows, 1);
}

// Image fills: which parts of a filled image show, sampled at fractions of its rectangle.
TEST_F(RenderSceneTest, ImagesShowTheirShapeAndFill) {
  MakeCamera({0, 0, 0}, {0, 0, 0}, {.clearFlags = CameraClear::SolidColor, .backgroundColor = kBlack});
  Canvas* canvas = MakeCanvas();
  Image* image = MakeImage("Fill", canvas, At(240, 660, 600, 600), {.color = kWhite});
  struct Sample {
    Vec2 at;
    bool shown;
  };
  // Plain fields, not an ImageDesc: g++ 12 at -O2 misreads an array of aggregates holding strings
  // as uninitialised.
  struct Case {
    const char* name;
    const char* sprite;
    FillMethod fillMethod;
    int fillOrigin;
    float fillAmount;
    std::vector<Sample> samples;
  } cases[] = {
      {"rect", "rect", FillMethod::Horizontal, 0, 1.0f, {{{0.02f, 0.02f}, true}, {{0.98f, 0.98f}, true}}},
      {"circle",
       "circle",
       FillMethod::Horizontal,
       0,
       1.0f,
       {{{0.5f, 0.5f}, true}, {{0.04f, 0.04f}, false}, {{0.5f, 0.04f}, true}}},
      {"rounded",
       "rounded",
       FillMethod::Horizontal,
       0,
       1.0f,
       {{{0.5f, 0.5f}, true}, {{0.005f, 0.005f}, false}, {{0.5f, 0.02f}, true}}},
      {"horizontal half", "", FillMethod::Horizontal, 0, 0.5f, {{{0.25f, 0.5f}, true}, {{0.75f, 0.5f}, false}}},
      {"vertical from the top", "", FillMethod::Vertical, 1, 0.3f, {{{0.5f, 0.9f}, true}, {{0.5f, 0.5f}, false}}},
      {"radial quarter from the top",
       "",
       FillMethod::Radial360,
       2,
       0.25f,
       {{{0.75f, 0.75f}, true}, {{0.25f, 0.75f}, false}, {{0.25f, 0.25f}, false}, {{0.75f, 0.25f}, false}}},
      {"empty", "", FillMethod::Horizontal, 0, 0.0f, {{{0.5f, 0.5f}, false}}},
  };
  const ImageDesc defaults;
  for (const Case& c : cases) {
    image->SetSprite(c.sprite);
    image->SetFill(c.fillMethod, c.fillOrigin);
    image->SetFillClockwise(defaults.fillClockwise);
    image->SetFillAmount(c.fillAmount);
    const PixelImage pixels = RenderFrame();
    for (const Sample& s : c.samples) {
      const int x = Px(240 + 600 * s.at.x), y = Px(660 + 600 * s.at.y);
      EXPECT_EQ(Brightness(pixels, x, y) > 3 * 128, s.shown) << c.name << " at " << s.at.x << "," << s.at.y;
    }
  }
}

TEST_F(RenderSceneTest, UnknownMeshesAndSpritesAreLoggedOnceAndSkipped) {
  MakeCamera({0, 0, -10}, {0, 0, 0});
  MakeMesh("teapot", {0, 0, 0}, vec3::one, kRed);
  MakeMesh("teapot", {1, 0, 0}, vec3::one, kRed);
  Canvas* canvas = MakeCanvas();
  MakeImage("Odd", canvas, At(0, 0, 100, 100), {.sprite = "star"});
  RenderFrame();
  RenderFrame();
  EXPECT_EQ(log.Count("Renderer: no mesh 'teapot'; renderers naming it draw nothing"), 1);
  EXPECT_EQ(log.Count("UI renderer: no sprite 'star'; drawn as a plain rectangle"), 1);
  EXPECT_EQ(renderer.stats().instances, 0);
}

// A mesh content registers is drawn, and drawn anew when it is replaced.
TEST_F(RenderSceneTest, RegisteredMeshesDrawAndFollowReplacement) {
  MakeCamera({0, 0, -10}, {0, 0, 0}, {.clearFlags = CameraClear::SolidColor, .backgroundColor = kBlack});
  MeshBuilder small;
  small.AddBox(vec3::zero, {0.1f, 0.1f, 0.1f});
  MeshLibrary::Current()->Register("thing", small.Build());
  MakeMesh("thing", {2, 0, 0}, vec3::one, kWhite);
  EXPECT_TRUE(Near(RenderFrame(), kWidth / 2, kHeight / 2, kBlack));
  MeshBuilder big;
  big.AddBox({-2, 0, 0}, {2, 2, 2});
  MeshLibrary::Current()->Register("thing", big.Build());
  EXPECT_TRUE(Near(RenderFrame(), kWidth / 2, kHeight / 2, kWhite));
}

TEST_F(RenderSceneTest, ScreenshotsArePngFiles) {
  MakeCamera({0, 0, -10}, {0, 0, 0});
  RenderFrame();
  const std::string path = ::testing::TempDir() + "holdline_gl_shot.png";
  target.Bind();
  ASSERT_TRUE(SaveScreenshot(path));
  std::ifstream file(path, std::ios::binary);
  char signature[8] = {};
  file.read(signature, 8);
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
  std::filesystem::remove(path);
  EXPECT_FALSE(SaveScreenshot("/nonexistent-dir/x.png"));
  EXPECT_TRUE(log.HasFragment("cannot write"));
}

}  // namespace
