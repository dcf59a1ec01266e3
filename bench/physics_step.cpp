// One physics step with moving trigger colliders, against an all-pairs overlap test of the
// same shapes. Every collider is a trigger on its own kinematic body (so every pair may talk),
// moved through its Transform before each step the way the game moves its bus; a third each
// are turned boxes, spheres and capsules, spread at a constant density so that each touches one
// or two others. Goals: the step at 1,000 colliders at least 20x faster than all-pairs, and
// roughly n log n growth from 1,000 to 10,000.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/physics/narrow_phase.hpp"
#include "engine/physics/physics.hpp"

namespace {

using engine::Vec3;

constexpr float kStep = 0.02f;
constexpr float kCell = 2.5f;  // edge of the cube of space each collider has to itself

struct Scene {
  engine::LogCapture quiet;
  engine::Engine engine;
  std::vector<engine::GameObject*> objects;
  std::vector<engine::Collider*> colliders;
  std::vector<Vec3> velocities;
  float half = 0.0f;

  explicit Scene(int count) {
    half = 0.5f * kCell * std::cbrt(static_cast<float>(count));
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> place(-half, half), speed(-3.0f, 3.0f), size(0.4f, 1.4f),
        angle(0.0f, 360.0f);
    for (int i = 0; i < count; ++i) {
      engine::GameObject* go = engine::GameObject::Create("Mover");
      go->transform().SetPosition({place(rng), place(rng), place(rng)});
      go->transform().SetRotation(engine::Euler(angle(rng), angle(rng), angle(rng)));
      auto* body = go->AddComponent<engine::Rigidbody>();
      body->isKinematic = true;
      engine::Collider* c = nullptr;
      switch (i % 3) {
        case 0: {
          auto* box = go->AddComponent<engine::BoxCollider>();
          box->size = {size(rng), size(rng), size(rng)};
          c = box;
          break;
        }
        case 1: {
          auto* sphere = go->AddComponent<engine::SphereCollider>();
          sphere->radius = 0.5f * size(rng);
          c = sphere;
          break;
        }
        default: {
          auto* capsule = go->AddComponent<engine::CapsuleCollider>();
          capsule->radius = 0.25f * size(rng);
          capsule->height = 2.0f * size(rng);
          c = capsule;
          break;
        }
      }
      c->isTrigger = true;
      objects.push_back(go);
      colliders.push_back(c);
      velocities.push_back({speed(rng), speed(rng), speed(rng)});
    }
    for (int i = 0; i < 5; ++i) Move(), world().FixedStep(kStep);  // warm up the buffers
  }

  engine::PhysicsWorld& world() { return engine.System<engine::PhysicsWorld>(); }

  // Straight lines, bouncing off the walls of the space.
  void Move() {
    for (std::size_t i = 0; i < objects.size(); ++i) {
      engine::Transform& t = objects[i]->transform();
      Vec3 p = t.position() + velocities[i] * kStep;
      for (int k = 0; k < 3; ++k)
        if (std::abs(p[k]) > half) velocities[i][k] = -velocities[i][k];
      t.SetPosition(p);
    }
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    scene.Move();
    scene.world().FixedStep(kStep);
  }
  state.counters["touching"] = static_cast<double>(scene.world().TouchingPairCount());
  state.counters["candidates"] = static_cast<double>(scene.world().CandidatePairCount());
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PhysicsStep)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oNLogN);

// The same moves and shapes, every pair put to the exact test.
void BM_AllPairsOverlap(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  std::vector<engine::WorldShape> shapes(scene.colliders.size());
  std::size_t touching = 0;
  for (auto _ : state) {
    scene.Move();
    for (std::size_t i = 0; i < shapes.size(); ++i) shapes[i] = scene.colliders[i]->worldShape();
    touching = 0;
    for (std::size_t i = 0; i < shapes.size(); ++i)
      for (std::size_t j = i + 1; j < shapes.size(); ++j)
        touching += engine::Overlap(shapes[i], shapes[j]) ? 1 : 0;
    benchmark::DoNotOptimize(touching);
  }
  state.counters["touching"] = static_cast<double>(touching);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AllPairsOverlap)->Arg(1000)->Unit(benchmark::kMicrosecond);

// All pairs again with a bounds check before the exact test: the strongest brute force.
void BM_AllPairsBoundsThenOverlap(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  std::vector<engine::WorldShape> shapes(scene.colliders.size());
  std::vector<engine::Bounds> bounds(scene.colliders.size());
  std::size_t touching = 0;
  for (auto _ : state) {
    scene.Move();
    for (std::size_t i = 0; i < shapes.size(); ++i) {
      shapes[i] = scene.colliders[i]->worldShape();
      bounds[i] = engine::ShapeBounds(shapes[i]);
    }
    touching = 0;
    for (std::size_t i = 0; i < shapes.size(); ++i)
      for (std::size_t j = i + 1; j < shapes.size(); ++j)
        if (bounds[i].Intersects(bounds[j]) && engine::Overlap(shapes[i], shapes[j])) ++touching;
    benchmark::DoNotOptimize(touching);
  }
  state.counters["touching"] = static_cast<double>(touching);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AllPairsBoundsThenOverlap)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
