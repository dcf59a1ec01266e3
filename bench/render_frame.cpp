// The renderer's CPU cost per frame: preparing and submitting one frame (Render, without waiting
// for the GPU), with draw calls, triangles and batched quads reported as counters (goal: a few
// dozen draw calls for the whole frame). Needs a display (run it under xvfb-run -a when there is
// none).
//
//   BM_RenderGameLikeFrame  a scene shaped like the game's: a track ribbon, 20 vehicles, 40
//                           figures with blob shadows, 200 decor meshes, a HUD of 30 elements,
//                           trails, particles, labels, face billboards and a banner ad
//   BM_RenderGameScene      the game's own scene, built by content, a few seconds into a run
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/game_scenes.hpp"
#include "content/level_library.hpp"
#include "engine/core/engine.hpp"
#include "engine/fx/particle_system.hpp"
#include "engine/fx/sprite_billboard.hpp"
#include "engine/fx/text_label.hpp"
#include "engine/fx/trail_renderer.hpp"
#include "engine/gl/render_target.hpp"
#include "engine/gl/renderer.hpp"
#include "engine/platform/desktop/window.hpp"
#include "engine/platform/headless.hpp"
#include "engine/render/blob_shadow.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_data.hpp"
#include "engine/render/mesh_library.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_world.hpp"
#include "engine/services/services.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace {

using namespace engine;

// The driver's screen size and the render target both use these two numbers, so the scene is
// stepped for the same size it is drawn at.
constexpr int kWidth = 540;
constexpr int kHeight = 960;

// Position and scale are local, so they act as world values when parent is null, as for the track
// and the decor. The mesh is named by string, and the "bench-" names must match those registered
// in GameLikeScene.
GameObject* Part(const std::string& name, Transform* parent, const std::string& mesh, Vec3 position, Vec3 scale,
                 Color color, const std::string& material = "") {
  GameObject* go = GameObject::Create(name, parent);
  go->transform().SetLocalPosition(position);
  go->transform().SetLocalScale(scale);
  go->AddComponent<MeshRenderer>(MeshRendererDesc{.mesh = mesh, .color = color, .material = material});
  return go;
}

// The track's centre line: a long lazy S in front of the camera.
Vec3 TrackPoint(float t) { return {std::sin(t * 0.08f) * 8.0f, 0.05f, t}; }

// Both anchors and the pivot sit at (0, 0), so `at` is the offset of the element's own (0, 0)
// corner from that of the canvas, and size is its full extent.
void AddUi(Transform& canvas, const std::string& name, Vec2 at, Vec2 size, const char* sprite, const char* text,
           Color color) {
  GameObject* ui = GameObject::Create(name, &canvas);
  ui->AddComponent<RectTransform>(RectTransformDesc{
      .anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .anchoredPosition = at, .sizeDelta = size});
  // The text decides the kind of element. With a text the sprite is ignored, so callers pass
  // nullptr for it; without one the sprite must name an image.
  if (text)
    ui->AddComponent<Text>(TextDesc{.text = text, .fontSize = 56, .color = color});
  else
    ui->AddComponent<Image>(ImageDesc{.sprite = sprite, .color = color});
}

// The constructor builds the whole scene and plays it for 60 frames, so the object is ready to
// draw once made. Its body relies on the engine member already existing, since objects, meshes and
// services are reached through static calls.
struct GameLikeScene {
  // Members are destroyed in reverse order: the log capture outlives the engine's shutdown, and
  // the driver goes before the engine it refers to.
  LogCapture quiet;
  Engine engine;
  HeadlessDriver driver{engine};
  // The transforms of the vehicles with trails, not owned here; the warm-up at the end of the
  // constructor pushes them along.
  std::vector<Transform*> movers;

  GameLikeScene() {
    driver.SetScreenSize({kWidth, kHeight});
    RenderWorld::Current()->settings.fog = true;
    // The track runs to z = 120 and the camera stands at z = -18, so the far end lies about 138
    // units away, past the fog's end.
    RenderWorld::Current()->settings.fogStartDistance = 40.0f;
    RenderWorld::Current()->settings.fogEndDistance = 120.0f;
    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->transform().SetPosition({0, 14, -18});
    camera->transform().SetEulerAngles({30, 0, 0});
    camera->AddComponent<Camera>();

    MeshLibrary& meshes = *MeshLibrary::Current();
    std::vector<Vec3> line;
    // Gives 121 points, one per unit of z. The sine repeats about every 78.5 units, so the ribbon
    // makes roughly one and a half waves, swinging 8 units to each side.
    for (int i = 0; i <= 120; ++i) line.push_back(TrackPoint(static_cast<float>(i)));
    meshes.Register("bench-track", MakeRibbon(FramesAlong(line)));
    meshes.Register("bench-tree", MakeTree());
    meshes.Register("bench-flag", MakeFlag());
    Part("Track", nullptr, "bench-track", vec3::zero, vec3::one, Color::White());
    Part("Ground", nullptr, "plane", {0, 0, 50}, {16, 1, 16}, Color::FromBytes(120, 190, 110));

    // Vehicles: a body, a cab and four wheels each.
    for (int v = 0; v < 20; ++v) {
      GameObject* car = GameObject::Create("Vehicle" + std::to_string(v));
      // Vehicles stand 3 units apart along the line, from z = 4 for the first to z = 61 for the
      // last.
      const float t = 4.0f + static_cast<float>(v) * 3.0f;
      car->transform().SetPosition(TrackPoint(t) + Vec3(0, 0.6f, 0));
      const Color paint = HSVToRGB(static_cast<float>(v) / 20.0f, 0.7f, 0.95f);
      Part("Body", &car->transform(), "box", vec3::zero, {1.6f, 0.8f, 2.6f}, paint);
      Part("Cab", &car->transform(), "box", {0, 0.6f, -0.3f}, {1.4f, 0.5f, 1.2f}, {0.7f, 0.85f, 1.0f, 0.6f});
      // The low bit of w picks the side and w < 2 the end: wheel 0 is at x = -0.8, z = 0.9 and
      // wheel 3 at x = 0.8, z = -0.9.
      for (int w = 0; w < 4; ++w)
        Part("Wheel", &car->transform(), "cylinder", {w % 2 ? 0.8f : -0.8f, -0.4f, w < 2 ? 0.9f : -0.9f},
             {0.5f, 0.1f, 0.5f}, Color::FromBytes(40, 40, 40));
      car->AddComponent<BlobShadow>(BlobShadowDesc{.radius = 1.6f});
      // Just the first four vehicles get a trail, and those same four must be in movers, because a
      // trail needs movement to have any length.
      if (v < 4) {
        car->AddComponent<TrailRenderer>(TrailSettings{.time = 1.5f, .startWidth = 0.8f});
        movers.push_back(&car->transform());
      }
    }
    // Figures: a body and a head, with a shadow.
    for (int f = 0; f < 40; ++f) {
      GameObject* figure = GameObject::Create("Figure" + std::to_string(f));
      const float t = static_cast<float>(f) * 1.5f;
      // Even figures stand 2.5 units to the left of the line and odd ones to the right, from z = 0
      // to z = 58.5.
      figure->transform().SetPosition(TrackPoint(t) + Vec3(f % 2 ? 2.5f : -2.5f, 0.5f, 0));
      const Color shirt = HSVToRGB(static_cast<float>(f) / 40.0f, 0.6f, 0.9f);
      Part("Body", &figure->transform(), "capsule", vec3::zero, {0.4f, 0.3f, 0.4f}, shirt);
      Part("Head", &figure->transform(), "sphere", {0, 0.55f, 0}, {0.35f, 0.35f, 0.35f},
           Color::FromBytes(240, 200, 160));
      figure->AddComponent<BlobShadow>(BlobShadowDesc{.radius = 0.4f});
    }
    // Decor: trees, houses, bushes and flags either side of the track.
    const char* decor[] = {"bench-tree", "box", "sphere", "bench-flag"};
    // The remainders of d mix meshes, sides, distances and materials without random numbers, so
    // each run draws the same decor. For d = 9: z = 5.4, side = +(5 + 2) = 7, mesh "box" at scale
    // 2 raised by 1, and the "Unlit" material because 9 divides by 3.
    for (int d = 0; d < 200; ++d) {
      const float t = static_cast<float>(d) * 0.6f;
      const float side = (d % 2 ? 1.0f : -1.0f) * (5.0f + static_cast<float>(d % 7));
      const char* mesh = decor[d % 4];
      const Vec3 scale = d % 4 == 1 ? Vec3(2, 2, 2) : vec3::one;
      Part("Decor" + std::to_string(d), nullptr, mesh, TrackPoint(t) + Vec3(side, d % 4 == 1 ? 1.0f : 0.0f, 0),
           scale, d % 4 == 1 ? Color::FromBytes(230, 210, 180) : Color::White(), d % 3 ? "" : "Unlit");
    }
    // Effects: dust and confetti, price labels, face popups.
    for (int p = 0; p < 3; ++p) {
      GameObject* puff = GameObject::Create("Particles");
      puff->transform().SetPosition(TrackPoint(10.0f + 12.0f * static_cast<float>(p)) + Vec3(0, 1, 0));
      // A fixed seed per effect keeps the particles the same from run to run. Particles live 1.2
      // seconds, longer than the one-second warm-up, so none of those emitted in it has expired
      // when the frame is drawn.
      puff->AddComponent<ParticleSystem>(ParticleSettings{.rate = 40.0f, .startLifetime = 1.2f, .startSpeed = 2.0f,
                                                          .startSize = 0.4f, .endSize = 0.1f, .gravity = 0.3f,
                                                          .seed = static_cast<std::uint64_t>(p + 1)});
    }
    for (int l = 0; l < 5; ++l) {
      GameObject* label = GameObject::Create("Price");
      label->transform().SetPosition(TrackPoint(8.0f + 9.0f * static_cast<float>(l)) + Vec3(0, 2.5f, 0));
      label->AddComponent<TextLabel>(TextLabelSettings{.text = std::to_string(50 * (l + 1)), .size = 0.8f,
                                                       .faceCamera = true});
    }
    // Shared by the popups here and the HUD faces further down. Both loops count to 5, so they
    // must change along with this list.
    const char* faces[] = {"face-smile", "face-sad", "face-cool", "face-happy", "face-cash"};
    for (int b = 0; b < 5; ++b) {
      GameObject* popup = GameObject::Create("Popup");
      popup->transform().SetPosition(TrackPoint(6.0f + 7.0f * static_cast<float>(b)) + Vec3(1, 3, 0));
      popup->AddComponent<SpriteBillboard>(SpriteBillboardSettings{.sprite = faces[b], .size = {1.2f, 1.2f}});
    }

    // The HUD: 30 elements of shapes, faces and texts.
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>();
    Transform& c = canvas->transform();
    // HUD positions reach 1060 across and 1900 up, so they are canvas units and not pixels of the
    // 540x960 target.
    AddUi(c, "TopBar", {20, 1760}, {1040, 140}, "rounded", nullptr, {0, 0, 0, 0.4f});
    AddUi(c, "Coin", {40, 1780}, {100, 100}, "circle", nullptr, Color::FromBytes(255, 200, 40));
    AddUi(c, "Coins", {150, 1780}, {300, 100}, nullptr, "1250", Color::White());
    AddUi(c, "Level", {700, 1780}, {340, 100}, nullptr, "Level 3", Color::White());
    AddUi(c, "ProgressBack", {140, 1660}, {800, 50}, "rounded", nullptr, {0, 0, 0, 0.5f});
    // Starts at the same corner as the bar behind it and covers 520 of its 800 units, a level 65%
    // done.
    AddUi(c, "ProgressFill", {140, 1660}, {520, 50}, "rounded", nullptr, Color::FromBytes(80, 220, 120));
    for (int i = 0; i < 6; ++i)
      AddUi(c, "Rider" + std::to_string(i), {300.0f + 80.0f * static_cast<float>(i), 1580}, {60, 60}, "circle",
            nullptr, Color::White());
    for (int i = 0; i < 3; ++i) {
      // Panels start at x = 60, 400 and 740 and are 300 wide, which leaves gaps of 40. The icon's
      // offset of 100 centres its 100 units in the panel.
      const float x = 60.0f + 340.0f * static_cast<float>(i);
      AddUi(c, "Upgrade" + std::to_string(i), {x, 300}, {300, 220}, "rounded", nullptr, Color::FromBytes(40, 120, 220));
      AddUi(c, "UpgradeIcon" + std::to_string(i), {x + 100, 400}, {100, 100}, "circle", nullptr, Color::White());
      AddUi(c, "UpgradeName" + std::to_string(i), {x, 330}, {300, 60}, nullptr, "Speed", Color::White());
      AddUi(c, "UpgradePrice" + std::to_string(i), {x, 250}, {300, 60}, nullptr, "100", Color::White());
    }
    for (int i = 0; i < 5; ++i)
      AddUi(c, "Face" + std::to_string(i), {150.0f + 160.0f * static_cast<float>(i), 1000}, {140, 140}, faces[i],
            nullptr, Color::White());
    AddUi(c, "Hint", {140, 700}, {800, 120}, nullptr, "HOLD TO GO", Color::White());
    AddUi(c, "HandIcon", {490, 580}, {100, 100}, "circle", nullptr, {1, 1, 1, 0.8f});

    AdMediation& ads = Services::Get().ads();
    // The three calls reach one banner through the same id, so the string must stay identical in
    // all of them, and the banner is created before it is coloured and shown.
    ads.CreateBanner("0123456789abcdef", BannerPosition::BottomCenter);
    ads.SetBannerBackgroundColor("0123456789abcdef", Color::Black());
    ads.ShowBanner("0123456789abcdef");

    // A second of play lays the trails and fills the particle effects.
    for (int frame = 0; frame < 60; ++frame) {
      // Moved before the step, so that the step sees the new position. Over 60 frames each mover
      // covers 9 units straight along z, the first from 4 to 13, and a trail time of 1.5 seconds
      // outlasts the whole move.
      for (Transform* m : movers) m->SetPosition(m->position() + Vec3(0, 0, 0.15f));
      driver.Step();
    }
  }
};

// Renders until the counters settle, then times Render alone. With HOLDLINE_BENCH_PNG_DIR set,
// the frame is saved there as <name>.png to look at.
void TimeRender(benchmark::State& state, Engine& engine, const char* name) {
  // Needs a current GL context, which the caller creates and keeps until this returns. The engine
  // is never stepped here, so the timed frames all draw the state the caller left.
  RenderTarget target;
  GlRenderer renderer;
  if (!target.Create(kWidth, kHeight) || !renderer.Init()) {
    state.SkipWithError("renderer set-up failed");
    return;
  }
  target.Bind();
  for (int i = 0; i < 3; ++i) renderer.Render(engine, kWidth, kHeight);  // warm-up: uploads, buffers
  // Waits out the warm-up's GPU work, which could otherwise slow the first timed frame.
  glFinish();
  // Saved before the timed loop, so writing the file adds nothing to the measured time.
  if (const char* dir = std::getenv("HOLDLINE_BENCH_PNG_DIR"))
    SaveScreenshot(std::string(dir) + "/" + name + ".png");
  for (auto _ : state) {
    renderer.Render(engine, kWidth, kHeight);
    state.PauseTiming();
    // Finishing after each frame also empties the queue, so the next Render does not stall behind
    // earlier work inside the timed part.
    glFinish();  // the GPU's work is not the CPU's cost
    state.ResumeTiming();
  }
  // A reference into the renderer, so the counters are copied out before Shutdown. They are not
  // divided by the iterations, so each must stand for one frame.
  const FrameStats& s = renderer.stats();
  state.counters["draw_calls"] = s.drawCalls;
  state.counters["triangles"] = s.triangles;
  state.counters["instances"] = s.instances;
  state.counters["culled"] = s.culled;
  state.counters["shadows"] = s.shadows;
  state.counters["fx_quads"] = s.fxQuads;
  state.counters["ui_quads"] = s.uiQuads;
  renderer.Shutdown();
  target.Destroy();
}

void BM_RenderGameLikeFrame(benchmark::State& state) {
  // Declared before the scene and so destroyed after it; the GL objects in TimeRender are released
  // while it still exists. Without a context the benchmark is skipped with a message.
  auto context = GlContext::CreateHidden();
  if (!context) {
    state.SkipWithError("no GL ES 3.0 context (no display?)");
    return;
  }
  // Built outside the timed loop, but again on each call of this function, which the library may
  // make several times to settle the iteration count.
  GameLikeScene scene;
  TimeRender(state, scene.engine, "game_like_frame");
}
BENCHMARK(BM_RenderGameLikeFrame)->Unit(benchmark::kMicrosecond);

void BM_RenderGameScene(benchmark::State& state) {
  auto context = GlContext::CreateHidden();
  if (!context) {
    state.SkipWithError("no GL ES 3.0 context (no display?)");
    return;
  }
  LogCapture quiet;
  // Declared before the engine so that it outlives the scenes registered from it.
  content::LevelLibrary levels;
  if (!levels.LoadEmbedded()) {
    state.SkipWithError("the embedded levels do not load");
    return;
  }
  Engine engine;
  HeadlessDriver driver(engine);
  driver.SetScreenSize({kWidth, kHeight});
  const content::GameScenes scenes = content::RegisterGameScenes(engine.scenes(), levels);
  engine.scenes().LoadSceneNow(scenes.firstScene);
  // Past the splash and a few seconds into the first level, played by the autopilot.
  for (int frame = 0; frame < 60 * 10; ++frame) {
    if (scenes.autopilot) scenes.autopilot(driver);
    driver.Step();
  }
  TimeRender(state, engine, "game_scene");
}
BENCHMARK(BM_RenderGameScene)->Unit(benchmark::kMicrosecond);

}  // namespace
