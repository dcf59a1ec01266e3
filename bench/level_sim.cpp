// Whole levels simulated headless with the autopilot, from the tap to play to the level's end.
// The figure is sim_per_wall: real seconds the frames stand for per wall second spent on them
// (goal: at least 1000). Setting up the game before the tap is not timed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/headless_game.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// Longest a level may take before the run counts as stuck.
constexpr double kLevelLimit = 600.0;
constexpr double kStartLimit = 30.0;  // splash and home screen until the tap

struct Tally {
  double simulated = 0.0, wall = 0.0;
  int levels = 0, complete = 0;

  void Report(benchmark::State& state) const {
    state.counters["sim_per_wall"] = wall > 0.0 ? simulated / wall : 0.0;
    state.counters["sim_s_per_level"] = levels > 0 ? simulated / levels : 0.0;
    state.counters["complete_share"] = levels > 0 ? static_cast<double>(complete) / levels : 0.0;
  }
};

// Plays from the tap to play of the stored level through `levels` level ends (reloads and the
// screens between levels included) and adds what it took to the tally. False when stuck.
bool Play(benchmark::State& state, bench::HeadlessGame& game, int levels, Tally& tally) {
  if (!game.ok()) {
    state.SkipWithError(game.error.c_str());
    return false;
  }
  if (!game.FramesUntil([&] { return game.playing; }, kStartLimit)) {
    state.SkipWithError("the autopilot never tapped to play");
    return false;
  }
  const double simStart = game.seconds();
  const auto wallStart = Clock::now();
  const int target = game.levelEnds() + levels;
  const bool ended = game.FramesUntil([&] { return game.levelEnds() >= target; }, kLevelLimit * levels);
  const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
  state.SetIterationTime(wall);
  if (!ended) {
    state.SkipWithError("a level did not end within the time limit");
    return false;
  }
  tally.simulated += game.seconds() - simStart;
  tally.wall += wall;
  tally.levels += levels;
  tally.complete += game.complete;
  return true;
}

// One stored level (0-based) on a fresh profile, without the upgrades a player would have bought
// by then; level 1 is what a new player meets.
void BM_Level(benchmark::State& state) {
  Tally tally;
  std::unique_ptr<bench::HeadlessGame> game;
  for (auto _ : state) {
    game.reset();  // one engine at a time
    game = std::make_unique<bench::HeadlessGame>(static_cast<int>(state.range(0)));
    if (!Play(state, *game, 1, tally)) break;
  }
  tally.Report(state);
}
// One benchmark per embedded level (the count is known from the embedded files alone).
const bool kLevelsRegistered = [] {
  auto* b = benchmark::RegisterBenchmark("BM_Level", BM_Level);
  b->ArgName("stored_level")->UseManualTime()->Unit(benchmark::kMillisecond);
  const int count = static_cast<int>(content::EmbeddedLevels().size());
  for (int i = 0; i < count; ++i) b->Arg(i);
  return true;
}();

// Every embedded level in a row on one fresh profile, as `holdline --levels N` plays them: the
// coins earned early pay for upgrades later.
void BM_AllLevels(benchmark::State& state) {
  Tally tally;
  std::unique_ptr<bench::HeadlessGame> game;
  for (auto _ : state) {
    game.reset();
    game = std::make_unique<bench::HeadlessGame>();
    if (!Play(state, *game, game->levels.count(), tally)) break;
  }
  if (game) state.counters["levels"] = game->levels.count();
  tally.Report(state);
}
BENCHMARK(BM_AllLevels)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
