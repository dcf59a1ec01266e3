// Showing a reaction popup over a world point and freeing it again, the way the game pops one
// per rider, passenger or purchase. The goal is no allocation per popup after warm-up: the
// counter allocs_per_popup must read 0.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "engine/core/engine.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/passengers/popup_manager.hpp"

namespace {
std::atomic<long long> g_allocations{0};
}

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// GCC takes the replacement pair for a mismatch; malloc and free are the pair here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr int kPoolSize = 16;

struct Stage {
  engine::LogCapture quiet;
  engine::Engine engine;
  engine::Ref<Olvesta::PopupManager> manager;
  engine::Ref<engine::GameObject> target;
  std::shared_ptr<Olvesta::PopUpDataHolder> holder = std::make_shared<Olvesta::PopUpDataHolder>();

  Stage() {
    using namespace engine;
    GameObject* cam = GameObject::Create("MainCamera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* canvasRect = canvas->AddComponent<RectTransform>();
    GameObject* container = GameObject::Create("Popups", &canvas->transform());
    container->AddComponent<RectTransform>();
    holder->popupType = PopupType::Smile;
    holder->poolSize = kPoolSize;
    holder->popupTemplate = Template("Smile", [](GameObject& root) {
      root.AddComponent<RectTransform>();
      root.AddComponent<Olvesta::PopUp>();
    });
    engine.BeginBuild();
    manager = GameObject::Create("PopupManager")->AddComponent<Olvesta::PopupManager>();
    manager->popupPoolers = {holder};
    manager->container = container;
    manager->canvasRect = canvasRect;
    engine.EndBuild();
    target = GameObject::Create("Bus");
    target->transform().SetPosition({1.0f, 2.0f, 15.0f});
    for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60.0f);
  }
};

void BM_PopAndFree(benchmark::State& state) {
  Stage s;
  Olvesta::ObjectPooler<Olvesta::PopUp>& pool = *s.holder->pool;
  auto once = [&] {
    s.manager->PopMessage(PopupType::Smile, 0.0f, &s.target->transform(), true);
    Olvesta::PopUp* shown = pool.instances[static_cast<std::size_t>(kPoolSize - 1)].Get();
    shown->FreePool();
  };
  // Warm-up: a frame while the popup shows starts its components, as the game's first show does.
  for (int i = 0; i < 4; ++i) {
    s.manager->PopMessage(PopupType::Smile, 0.0f, &s.target->transform(), true);
    s.engine.Frame(1.0f / 60.0f);
    pool.instances[static_cast<std::size_t>(kPoolSize - 1)]->FreePool();
  }
  const long long before = g_allocations.load();
  for (auto _ : state) once();
  const long long allocations = g_allocations.load() - before;
  state.counters["allocs_per_popup"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PopAndFree);

}  // namespace
