// One engine frame over 10,000 components that have a per-frame hook, against a plain loop of
// virtual calls over the same components. The goal is a frame within 2x of the plain loop.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/engine.hpp"

namespace {

struct Spinner : engine::Component {
  float angle = 0.0f;
  void Update() override { angle += 0.5f; }
};

constexpr int kCount = 10000;

struct World {
  engine::LogCapture quiet;
  engine::Engine engine;
  std::vector<Spinner*> spinners;
  World() {
    for (int i = 0; i < kCount; ++i)
      spinners.push_back(engine::GameObject::Create("s")->AddComponent<Spinner>());
    for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60.0f);  // Start, drop hook-less lists
  }
};

void BM_EngineFrame(benchmark::State& state) {
  World w;
  for (auto _ : state) w.engine.Frame(1.0f / 60.0f);
  benchmark::DoNotOptimize(w.spinners.front()->angle);
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_EngineFrame);

void BM_PlainVirtualLoop(benchmark::State& state) {
  World w;
  std::vector<engine::Component*> all(w.spinners.begin(), w.spinners.end());
  for (auto _ : state)
    for (engine::Component* c : all) c->Update();
  benchmark::DoNotOptimize(w.spinners.front()->angle);
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_PlainVirtualLoop);

}  // namespace
