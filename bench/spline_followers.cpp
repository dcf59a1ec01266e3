// The cost of advancing 1,000 spline followers by one frame: a whole engine frame with 1,000
// followers on one long track with nodes, and the same advance called directly (no frame around
// it). Followers speed back and forth between the ends, so they keep passing nodes. Then what a
// train pays per car and frame: a sample a few units along from last frame's, and the rotation
// that faces a direction; building a track.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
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
        f->direction =
            f->direction == engine::Spline::Forward ? engine::Spline::Backward : engine::Spline::Forward;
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

// A train of 12 cars 4.5 units apart driven along the track at 20 units a second: every car is
// sampled each frame, each from its own row hint.
void BM_SampleTrainCars(benchmark::State& state) {
  constexpr int kCars = 12;
  World w;
  const engine::Spline& curve = w.track->spline();
  const double length = curve.length();
  std::vector<std::uint32_t> hints(kCars, 0);
  double head = 60.0;
  for (auto _ : state) {
    head += 20.0 / 60.0;
    if (head > length) head = 60.0;
    for (int i = 0; i < kCars; ++i) {
      const engine::SplineSample s =
          curve.EvaluateAtDistance(head - 4.5 * i, &hints[static_cast<std::size_t>(i)]);
      benchmark::DoNotOptimize(s);
    }
  }
  state.SetItemsProcessed(state.iterations() * kCars);
}
BENCHMARK(BM_SampleTrainCars);

// Building a level-sized track (64 points, about 800 units) with its arc table.
void BM_BuildTrack(benchmark::State& state) {
  std::vector<engine::Vec3> points;
  for (int i = 0; i < kTrackPoints; ++i) {
    const float a = static_cast<float>(i) * 0.35f;
    points.push_back({30.0f * std::sin(a), 2.0f * std::sin(a * 0.5f), 12.0f * static_cast<float>(i)});
  }
  for (auto _ : state) {
    const engine::Spline track(points);
    benchmark::DoNotOptimize(track.length());
  }
}
BENCHMARK(BM_BuildTrack);

// LookRotation over directions all round, level and climbing.
void BM_LookRotation(benchmark::State& state) {
  std::vector<engine::Vec3> directions;
  for (int i = 0; i < 256; ++i) {
    const float a = static_cast<float>(i) * 0.0245f;
    directions.push_back({std::sin(a), 0.3f * std::sin(a * 3.0f), std::cos(a)});
  }
  for (auto _ : state)
    for (const engine::Vec3& d : directions)
      benchmark::DoNotOptimize(engine::LookRotation(d, engine::vec3::up));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(directions.size()));
}
BENCHMARK(BM_LookRotation);

}  // namespace
