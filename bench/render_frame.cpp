// The renderer's CPU cost per frame on a test scene of about 300 objects: 300 mesh renderers of
// five meshes (half lit, half unlit, a few see-through), 30 blob shadows, and a HUD of 12 images
// and 4 texts. Measures preparing and submitting one frame (Render, without waiting for the GPU)
// and reports the draw calls per frame (goal: about a hundred or fewer). Needs a display (run it
// under xvfb-run -a when there is none).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/engine.hpp"
#include "engine/gl/blob_shadow.hpp"
#include "engine/gl/render_target.hpp"
#include "engine/gl/renderer.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"

namespace {

using namespace engine;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

struct Scene {
  LogCapture quiet;
  Engine engine;
  Scene() {
    engine.input().SetScreenSize({kWidth, kHeight});
    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->transform().SetPosition({0, 12, -25});
    camera->transform().SetEulerAngles({25, 0, 0});
    camera->AddComponent<Camera>();
    RenderWorld::Current()->settings.fog = true;
    const char* meshes[] = {"box", "sphere", "cylinder", "capsule", "box"};
    for (int i = 0; i < 300; ++i) {
      GameObject* go = GameObject::Create("Object" + std::to_string(i));
      go->transform().SetPosition(
          {static_cast<float>(i % 15) * 2.0f - 15.0f, 0.5f, static_cast<float>(i / 15) * 2.0f});
      go->transform().SetEulerAngles({0, static_cast<float>(i * 7), 0});
      Color c = HSVToRGB(static_cast<float>(i) / 300.0f, 0.7f, 0.9f);
      if (i % 25 == 0) c.a = 0.5f;
      go->AddComponent<MeshRenderer>(
          MeshRendererDesc{.mesh = meshes[i % 5], .color = c, .material = i % 2 ? "Unlit" : ""});
      if (i % 10 == 0) go->AddComponent<BlobShadow>();
    }
    GameObject* ground = GameObject::Create("Ground");
    ground->transform().SetLocalScale({6, 1, 6});
    ground->AddComponent<MeshRenderer>(MeshRendererDesc{.mesh = "plane"});

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>();
    const char* shapes[] = {"rounded", "circle", "rect"};
    for (int i = 0; i < 16; ++i) {
      GameObject* ui = GameObject::Create("Ui" + std::to_string(i), &canvas->transform());
      ui->AddComponent<RectTransform>(
          RectTransformDesc{.anchorMin = {0, 0},
                            .anchorMax = {0, 0},
                            .pivot = {0, 0},
                            .anchoredPosition = {40.0f + 250.0f * (i % 4), 1500.0f - 120.0f * (i / 4)},
                            .sizeDelta = {220, 100}});
      if (i < 12)
        ui->AddComponent<Image>(ImageDesc{.sprite = shapes[i % 3],
                                          .fillMethod = FillMethod::Radial360,
                                          .fillAmount = 0.3f + 0.05f * static_cast<float>(i)});
      else
        ui->AddComponent<Text>(TextDesc{.text = "Level " + std::to_string(i), .fontSize = 48});
    }
  }
};

void BM_RenderFrame(benchmark::State& state) {
  auto context = GlContext::CreateHidden();
  if (!context) {
    state.SkipWithError("no GL ES 3.0 context (no display?)");
    return;
  }
  Scene scene;
  RenderTarget target;
  GlRenderer renderer;
  if (!target.Create(kWidth, kHeight) || !renderer.Init()) {
    state.SkipWithError("renderer set-up failed");
    return;
  }
  target.Bind();
  scene.engine.Frame(1.0f / 60.0f);                                            // lays the UI out
  for (int i = 0; i < 3; ++i) renderer.Render(scene.engine, kWidth, kHeight);  // warm-up: uploads, buffers
  glFinish();
  for (auto _ : state) {
    renderer.Render(scene.engine, kWidth, kHeight);
    state.PauseTiming();
    glFinish();  // the GPU's work is not the CPU's cost
    state.ResumeTiming();
  }
  const FrameStats& s = renderer.stats();
  state.counters["draw_calls"] = s.drawCalls;
  state.counters["instances"] = s.instances;
  state.counters["culled"] = s.culled;
  state.counters["shadows"] = s.shadows;
  state.counters["ui_quads"] = s.uiQuads;
  renderer.Shutdown();
  target.Destroy();
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
