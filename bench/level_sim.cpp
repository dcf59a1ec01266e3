// Whole levels simulated headless with the autopilot, from the tap to play to the level's end.
// The figure is sim_per_wall: real seconds the frames stand for per wall second spent on them
// (goal: at least 1000). Setting up the game before the tap is not timed. allocs_per_frame
// counts the heap allocations of the played frames (scene reloads between levels included).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include "bench/headless_game.hpp"
#include "engine/ui/event_system.hpp"

namespace {
std::uint64_t gAllocations = 0;  // one thread plays
}  // namespace

// Counts every allocation of the program; the aligned forms keep their defaults. Left out under
// the address sanitizer, which brings its own operators.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kCountsAllocations = false;
#else
constexpr bool kCountsAllocations = true;
void* operator new(std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// g++ reads free() in a replaced operator delete as a mismatch with new; here it is the pair.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
#endif

namespace {

using Clock = std::chrono::steady_clock;

// Longest a level may take before the run counts as stuck.
constexpr double kLevelLimit = 600.0;
constexpr double kStartLimit = 30.0;  // splash and home screen until the tap

struct Tally {
  double simulated = 0.0, wall = 0.0;
  int levels = 0, complete = 0;
  double player = 0.0;  // of wall: the autopilot's share
  std::uint64_t frames = 0, allocations = 0;

  void Report(benchmark::State& state) const {
    state.counters["sim_per_wall"] = wall > 0.0 ? simulated / wall : 0.0;
    state.counters["frame_us"] = frames > 0 ? 1e6 * wall / static_cast<double>(frames) : 0.0;
    state.counters["autopilot_us"] = frames > 0 ? 1e6 * player / static_cast<double>(frames) : 0.0;
    state.counters["sim_s_per_level"] = levels > 0 ? simulated / levels : 0.0;
    state.counters["complete_share"] = levels > 0 ? static_cast<double>(complete) / levels : 0.0;
    if (kCountsAllocations)
      state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocations) / frames : 0.0;
  }
};

// How many components the scene holds at the level's end, and how many of them are switched off.
void ReportComponents(benchmark::State& state, bench::HeadlessGame* game) {
  if (!game || !game->ok()) return;
  state.counters["components"] = game->Components();
  state.counters["inactive_components"] = game->InactiveComponents();
  state.counters["active_colliders"] = game->ActiveColliders();
}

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
  const std::int64_t frameStart = game.engine().time().frameCount;
  const std::uint64_t allocStart = gAllocations;
  const double playerStart = game.playerSeconds;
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
  tally.player += game.playerSeconds - playerStart;
  tally.frames += static_cast<std::uint64_t>(game.engine().time().frameCount - frameStart);
  tally.allocations += gAllocations - allocStart;
  tally.levels += levels;
  tally.complete += game.complete();
  return true;
}

// One stored level (0-based) on a fresh profile, without the upgrades a player would have bought
// by then; level 1 is what a new player meets.
void BM_Level(benchmark::State& state) {
  Tally tally;
  std::unique_ptr<bench::HeadlessGame> game;
  for (auto _ : state) {
    game.reset();  // one engine at a time
    game = std::make_unique<bench::HeadlessGame>(
        bench::GameOptions{.startLevel = static_cast<int>(state.range(0))});
    if (!Play(state, *game, 1, tally)) break;
  }
  tally.Report(state);
  ReportComponents(state, game.get());
}
// One benchmark per embedded level (the count is known from the embedded files alone).
const bool kLevelsRegistered = [] {
  auto* b = benchmark::RegisterBenchmark("BM_Level", BM_Level);
  b->ArgName("stored_level")->UseManualTime()->Unit(benchmark::kMillisecond);
  const int count = static_cast<int>(content::EmbeddedLevels().size());
  for (int i = 0; i < count; ++i) b->Arg(i);
  return true;
}();

// Level 1 with the game scene built for it alone: what the other levels' content costs each frame.
void BM_LevelBuiltAlone(benchmark::State& state) {
  Tally tally;
  std::unique_ptr<bench::HeadlessGame> game;
  for (auto _ : state) {
    game.reset();
    game = std::make_unique<bench::HeadlessGame>(bench::GameOptions{.aloneLevel = 0});
    if (!Play(state, *game, 1, tally)) break;
  }
  tally.Report(state);
  ReportComponents(state, game.get());
}
BENCHMARK(BM_LevelBuiltAlone)->UseManualTime()->Unit(benchmark::kMillisecond);

// Every embedded level in a row on one fresh profile, as `holdline --levels N` plays them: the
// coins earned early pay for upgrades later.
void BM_AllLevels(benchmark::State& state) {
  Tally tally;
  std::unique_ptr<bench::HeadlessGame> game;
  for (auto _ : state) {
    game.reset();
    game = std::make_unique<bench::HeadlessGame>();
    if (!Play(state, *game, game->levelCount(), tally)) break;
  }
  if (game) state.counters["levels"] = game->levelCount();
  tally.Report(state);
}
BENCHMARK(BM_AllLevels)->UseManualTime()->Unit(benchmark::kMillisecond);

// One call of the pointer-over-UI check the bus makes in every Update and FixedUpdate, a few
// seconds into level 1 with the pointer held on the screen's centre.
void BM_PointerOverUICheck(benchmark::State& state) {
  bench::HeadlessGame game;
  if (!game.ok() || !game.FramesUntil([&] { return game.playing; }, kStartLimit)) {
    state.SkipWithError("the autopilot never tapped to play");
    return;
  }
  game.FramesUntil([] { return false; }, 3.0);
  for (auto _ : state) benchmark::DoNotOptimize(engine::EventSystem::IsPointerOverUI());
}
BENCHMARK(BM_PointerOverUICheck)->Unit(benchmark::kMicrosecond);

}  // namespace
