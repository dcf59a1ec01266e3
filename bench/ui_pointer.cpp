// The UI's per-frame cost on a HUD-sized canvas: 20 panels of 10 buttons with labels (about 420
// graphics). Goals: the pointer-over-UI test well under 50 us (gameplay asks it in Update and in
// every fixed step), and the event system's frame work (layout of every rectangle plus the
// pointer) well under 0.5 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace {

using namespace engine;

struct Hud {
  LogCapture quiet;
  Engine engine;
  Hud() {
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<Canvas>();
    root->AddComponent<RectTransform>();
    for (int p = 0; p < 20; ++p) {
      GameObject* panel = GameObject::Create("Panel" + std::to_string(p), &root->transform());
      panel->AddComponent<RectTransform>(RectTransformDesc{.anchorMin = {0, 0},
                                                           .anchorMax = {1, 0},
                                                           .pivot = {0.5f, 0},
                                                           .anchoredPosition = {0, 90.0f * p},
                                                           .sizeDelta = {-20, 80}});
      panel->AddComponent<Image>();
      for (int b = 0; b < 10; ++b) {
        GameObject* button = GameObject::Create("Button", &panel->transform());
        button->AddComponent<RectTransform>(RectTransformDesc{
            .anchorMin = {0.1f * b, 0}, .anchorMax = {0.1f * b + 0.09f, 1}, .sizeDelta = {0, 0}});
        button->AddComponent<Image>();
        button->AddComponent<Button>();
        GameObject* label = GameObject::Create("Label", &button->transform());
        label->AddComponent<RectTransform>();
        label->AddComponent<Text>(TextDesc{.text = "Buy"});
      }
    }
    engine.input().FeedPointerMove({1000, 1900});  // above every panel: a full search
    for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60.0f);
  }
};

void BM_PointerOverUiMiss(benchmark::State& state) {
  Hud hud;
  for (auto _ : state) benchmark::DoNotOptimize(EventSystem::IsPointerOverUI());
}
BENCHMARK(BM_PointerOverUiMiss);

void BM_PointerOverUiHit(benchmark::State& state) {
  Hud hud;
  hud.engine.input().FeedPointerMove({100, 40});  // on a button of the bottom panel
  for (auto _ : state) benchmark::DoNotOptimize(EventSystem::IsPointerOverUI());
}
BENCHMARK(BM_PointerOverUiHit);

void BM_EventSystemFrameWork(benchmark::State& state) {
  Hud hud;
  EventSystem& events = EventSystem::Get();
  for (auto _ : state) events.AfterUpdate(1.0f / 60.0f);
}
BENCHMARK(BM_EventSystemFrameWork);

void BM_CollectDrawList(benchmark::State& state) {
  Hud hud;
  std::vector<UIDrawItem> list;
  for (auto _ : state) {
    EventSystem::Get().CollectDrawList(list);
    benchmark::DoNotOptimize(list.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(list.size()));
}
BENCHMARK(BM_CollectDrawList);

}  // namespace
