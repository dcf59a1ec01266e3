/*
 * Renders face sprites on a canvas image and on a world billboard, and decides from sampled pixels
 * whether the right features appear. Probes are kept in face coordinates, mapped to pixels by the
 * test that uses them and classified by colour ranges, so one table serves both ways of drawing.
 * The canvas test also compares whole frames to show that the faces differ. Shape lookup by id and
 * the billboard's size rules are checked without reading pixels.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

#include "engine/fx/sprite_billboard.hpp"
#include "engine/gl/sprite_shapes.hpp"
#include "tests/engine/gl/gl_fixture.hpp"
#include "tests/engine/gl/png_dump.hpp"

using namespace engine;
using holdline::testing::Brightness;
using holdline::testing::MaybeSavePng;

namespace {

constexpr Color kBlack{0, 0, 0, 1};
// Each name must also be a key of kProbes, because the lookup uses at(), which throws for a
// missing key.
const char* const kFaces[] = {"face-smile", "face-sad", "face-cool", "face-happy", "face-cash"};

// What a face pixel looks like.
enum class Look { Yellow, Dark, Blue, Green, White, Light, Empty };

// The ranges overlap, and only the look asked for is tested. An Empty pixel also passes as Dark,
// since a sum under 20 is under 270, and a White one also passes as Light.
bool Looks(const PixelImage& image, int x, int y, Look look) {
  const int r = image.Channel(x, y, 0), g = image.Channel(x, y, 1), b = image.Channel(x, y, 2);
  switch (look) {
    case Look::Yellow:
      return r > 200 && g > 140 && b < 120;
    case Look::Dark:
      return r + g + b < 3 * 90;
    case Look::Blue:
      return b > 180 && b > r + 60;
    case Look::Green:
      return g > r + 50 && g > b + 50;
    case Look::White:
      return r > 220 && g > 220 && b > 220;
    case Look::Light:
      return r + g + b > 3 * 190;
    case Look::Empty:
      return r + g + b < 20;
  }
  // Reached only when look holds none of the listed values; the switch has no default.
  return false;
}

struct Probe {
  Vec2 at;  // in the face's square: -1..1 both ways, y up
  Look look;
  const char* what;
};

// The features that tell the faces apart, probed where each face draws them.
const std::map<std::string, std::vector<Probe>> kProbes = {
    {"face-smile",
     {{{0, 0.6f}, Look::Yellow, "forehead"},
      {{0.32f, 0.24f}, Look::Dark, "right eye"},
      {{-0.32f, 0.24f}, Look::Dark, "left eye"},
      {{0, 0.24f}, Look::Yellow, "between the eyes"},
      {{0, -0.48f}, Look::Dark, "smile"},
      {{0, -0.25f}, Look::Yellow, "above the smile"},
      {{0.9f, 0.9f}, Look::Empty, "outside the face"}}},
    {"face-sad",
     {{{0, 0.65f}, Look::Yellow, "forehead"},
      {{-0.31f, 0.16f}, Look::Dark, "left eye"},
      {{0, -0.36f}, Look::Dark, "top of the frown"},
      {{0, -0.5f}, Look::Yellow, "under the frown"},
      {{0.40f, -0.08f}, Look::Blue, "tear"}}},
    {"face-cool",
     {{{0, 0.65f}, Look::Yellow, "forehead"},
      {{0.34f, 0.14f}, Look::Dark, "right lens"},
      {{-0.34f, 0.14f}, Look::Dark, "left lens"},
      {{0, 0.25f}, Look::Dark, "bridge"},
      {{0, -0.05f}, Look::Yellow, "under the glasses"}}},
    {"face-happy",
     {{{0, 0.65f}, Look::Yellow, "forehead"},
      {{0.32f, 0.16f}, Look::Yellow, "closed eye's middle"},
      {{0.32f, 0.30f}, Look::Dark, "closed eye's arc"},
      {{0, -0.14f}, Look::White, "teeth"},
      {{0.3f, -0.32f}, Look::Dark, "open mouth"}}},
    {"face-cash",
     {{{0.7f, 0.0f}, Look::Green, "note"},
      {{0, 0.8f}, Look::Empty, "above the note"},
      {{0, 0.0f}, Look::Dark, "dollar bar"},
      {{0.2f, 0.1f}, Look::Light, "medallion"}}},
};

class FacesTest : public holdline::testing::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
    // checked here before a camera is made.
    if (IsSkipped() || HasFatalFailure()) return;
    // Empty accepts a channel sum below 20, so those probes depend on this black background.
    camera = MakeCamera({0, 0, -10}, {0, 0, 0}, {.clearFlags = CameraClear::SolidColor, .backgroundColor = kBlack});
  }
  Camera* camera = nullptr;
};

TEST(SpriteShapes, IdsNameTheirShapes) {
  EXPECT_EQ(SpriteShapeOf(""), SpriteShape::Rect);
  EXPECT_EQ(SpriteShapeOf("rounded"), SpriteShape::Rounded);
  EXPECT_EQ(SpriteShapeOf("face-smile"), SpriteShape::FaceSmile);
  EXPECT_EQ(SpriteShapeOf("face-cash"), SpriteShape::FaceCash);
  // An unknown id gives no shape instead of a fallback, and the next check shows that matching is
  // case sensitive.
  EXPECT_FALSE(SpriteShapeOf("face-angry"));
  EXPECT_FALSE(SpriteShapeOf("Face-Smile"));
}

// Each face sprite on the UI shows its own features, and no two faces draw alike.
TEST_F(FacesTest, EachFaceSpriteDrawsItsFeaturesInTheUi) {
  Canvas* canvas = MakeCanvas();
  // 900 canvas units: 150 pixels, centred at (90, 160).
  Image* image = MakeImage("Face", canvas, At(90, 510, 900, 900), {.color = Color::White()});
  const Vec2 centre(90.0f, 160.0f);
  const float half = 75.0f;
  std::vector<PixelImage> frames;
  for (const char* face : kFaces) {
    // The one image is reused, so only the sprite changes between frames and the comparison below
    // measures the faces alone.
    image->SetSprite(face);
    frames.push_back(RenderFrame());
    MaybeSavePng(frames.back(), std::string("ui_") + face);
    for (const Probe& p : kProbes.at(face)) {
      // Face units scale by half the drawn size: the right eye at (0.32, 0.24) lands on pixel (90
      // + 24, 160 + 18) = (114, 178).
      const Vec2 px = centre + p.at * half;
      const int x = static_cast<int>(px.x), y = static_cast<int>(px.y);
      EXPECT_TRUE(Looks(frames.back(), x, y, p.look))
          << face << ": " << p.what << " at " << x << "," << y << " is " << std::hex << frames.back().At(x, y);
    }
  }
  // Starting b after a compares each pair once, 10 pairs for five faces. Frames were pushed in
  // kFaces order, so an index also finds the name.
  for (std::size_t a = 0; a < frames.size(); ++a)
    for (std::size_t b = a + 1; b < frames.size(); ++b) {
      int differ = 0;
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
          differ += std::abs(Brightness(frames[a], x, y) - Brightness(frames[b], x, y)) > 120;
      EXPECT_GT(differ, 300) << kFaces[a] << " and " << kFaces[b] << " look alike";
    }
  // An unknown sprite is logged and drawn as a plain rectangle, so a silent log shows that the ids
  // were recognised.
  EXPECT_FALSE(log.HasFragment("no sprite"));
}

// A face keeps its round shape in a wide rectangle, and the image's colour tints it.
TEST_F(FacesTest, FacesKeepTheirAspectAndTakeTheImageTint) {
  Canvas* canvas = MakeCanvas();
  Image* image = MakeImage("Face", canvas, At(0, 660, 1080, 600), {.sprite = "face-smile"});
  PixelImage frame = RenderFrame();
  // 100 pixels tall, so the face is 100 across at the centre; the rectangle's ends stay empty.
  EXPECT_TRUE(Looks(frame, 90, 190, Look::Yellow));
  // The face spans x from 40 to 140, so 10 and 170 lie inside the rectangle but outside the face.
  EXPECT_TRUE(Looks(frame, 10, 160, Look::Empty));
  EXPECT_TRUE(Looks(frame, 170, 160, Look::Empty));
  // Only alpha changes, so the pixel that was yellow must now show the background.
  image->SetColor(Color{1, 1, 1, 0});
  frame = RenderFrame();
  EXPECT_TRUE(Looks(frame, 90, 190, Look::Empty));
}

// The same faces stand in the world on billboards, facing the camera.
TEST_F(FacesTest, BillboardsShowFacesInTheWorld) {
  GameObject* go = Make("Popup");
  go->transform().SetPosition({0, 0, 0});
  go->transform().SetEulerAngles({0, 70, 0});  // turned away: facing the camera is the billboard's job
  auto* billboard = go->AddComponent<SpriteBillboard>(SpriteBillboardSettings{.sprite = "face-cool", .size = {4, 4}});
  // The quad is 4 units wide, so face coordinates times 2 give world offsets from its centre at
  // the origin: (0.34, 0.14) becomes (0.68, 0.28, 0).
  auto pixel = [&](Vec2 at) {
    const Vec3 s = camera->WorldToScreenPoint(Vec3(at * 2.0f, 0.0f));
    return std::array<int, 2>{static_cast<int>(s.x), static_cast<int>(s.y)};
  };
  PixelImage frame = RenderFrame();
  MaybeSavePng(frame, "billboard_face-cool");
  for (const Probe& p : kProbes.at("face-cool")) {
    const auto [x, y] = pixel(p.at);
    EXPECT_TRUE(Looks(frame, x, y, p.look)) << p.what << " at " << x << "," << y;
  }
  EXPECT_EQ(renderer.stats().fxQuads, 1);

  // Lying in its object's plane instead, turned nearly edge on, it covers much less.
  billboard->SetFaceCamera(false);
  frame = RenderFrame();
  // This point is 1.2 units to the side. Turned by 70 degrees, the half width of 2 shrinks to
  // about 2 * cos 70 = 0.68, or 0.84 with perspective at the nearer edge, so the quad no longer
  // reaches it.
  const auto [fx, fy] = pixel({0.6f, 0.6f});
  EXPECT_TRUE(Looks(frame, fx, fy, Look::Empty));

  billboard->SetSprite("star");
  billboard->SetFaceCamera(true);
  RenderFrame();
  // The second frame meets the same unknown name again; the count of 1 shows that the message
  // isn't repeated every frame.
  RenderFrame();
  EXPECT_EQ(log.Count("Renderer: no sprite 'star'; billboards naming it draw a plain rectangle"), 1);
}

TEST_F(FacesTest, BillboardSizesMustBePositive) {
  auto* billboard = Make("B")->AddComponent<SpriteBillboard>(SpriteBillboardSettings{.size = {0, 2}});
  EXPECT_EQ(billboard->size(), Vec2(1, 1));
  billboard->SetSize({2, -1});
  // One bad component rejects the whole size: after {2, -1} the width is still 1, not 2.
  EXPECT_EQ(billboard->size(), Vec2(1, 1));
  EXPECT_EQ(log.Count("SpriteBillboard: size 0 x 2 is not positive; keeping 1 x 1"), 1);
  EXPECT_EQ(log.Count("SpriteBillboard: size 2 x -1 is not positive; keeping 1 x 1"), 1);
  // An earlier rejection doesn't stop a later valid size from being taken.
  billboard->SetSize({2, 3});
  EXPECT_EQ(billboard->size(), Vec2(2, 3));
}

}  // namespace
