// The cost of advancing 1,000 spline followers by one frame: a whole engine frame with 1,000
// followers on one long track with nodes, and the same advance called directly (no frame around
// it). Followers speed back and forth between the ends, so they keep passing nodes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/spline/node.hpp"
#include "engine/spline/spline_computer.hpp"
#include "engine/spline/spline_follower.hpp"

namespace {

constexpr int kFollowers = 1000;
constexpr int kTrackPoints = 64;

struct World {
  engine::LogCapture quiet;
  engine::Engine engine;
  engine::SplineComputer* track = nullptr;
  std::vector<engine::SplineFollower*> followers;

  World() {
    std::vector<engine::Vec3> points;
    for (int i = 0; i < kTrackPoints; ++i) {
      const float a = static_cast<float>(i) * 0.35f;
      points.push_back({30.0f * std::sin(a), 2.0f * std::sin(a * 0.5f), 12.0f * static_cast<float>(i)});
    }
    track = engine::GameObject::Create("Track")->AddComponent<engine::SplineComputer>();
    track->SetPoints(points);
    for (int i = 4; i < kTrackPoints; i += 8)
      engine::GameObject::Create("Node")->AddComponent<engine::Node>()->AddConnection(track, i);
    for (int i = 0; i < kFollowers; ++i) {
      auto* f = engine::GameObject::Create("Follower")->AddComponent<engine::SplineFollower>();
      f->followSpeed = 5.0f + static_cast<float>(i % 17);
      f->startPosition = static_cast<double>(i) / kFollowers;
      f->SetSpline(track);
      f->onNode.Add([](const std::vector<engine::NodeConnection>&) {});
      f->onEndReached.Add([f] {
        f->direction = f->direction == engine::Spline::Forward ? engine::Spline::Backward : engine::Spline::Forward;
      });
      followers.push_back(f);
    }
    for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60.0f);  // Start, warm the buffers
  }
};

void BM_EngineFrameWithFollowers(benchmark::State& state) {
  World w;
  for (auto _ : state) w.engine.Frame(1.0f / 60.0f);
  benchmark::DoNotOptimize(w.followers.front()->percent());
  state.SetItemsProcessed(state.iterations() * kFollowers);
}
BENCHMARK(BM_EngineFrameWithFollowers);

void BM_MoveFollowersDirectly(benchmark::State& state) {
  World w;
  for (auto _ : state)
    for (auto* f : w.followers) f->Move(static_cast<double>(f->followSpeed) / 60.0);
  benchmark::DoNotOptimize(w.followers.front()->percent());
  state.SetItemsProcessed(state.iterations() * kFollowers);
}
BENCHMARK(BM_MoveFollowersDirectly);

}  // namespace
