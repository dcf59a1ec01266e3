// The game scene's build: its first load after the splash and the reload the complete screen's
// button asks for (goal: at most 10 ms each), timed over the one frame that switches the scene
// in. That frame destroys the old scene, runs the builder, creates the components and runs their
// first Start and Update. The OneLevel variants build the scene with level 1 alone, to show what
// the other levels cost; BM_GameSceneBuildSteps splits the first load into its steps.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/headless_game.hpp"
#include "content/scenes/game_scene.hpp"
#include "content/tuning/tuning.hpp"
#include "engine/audio/audio_clip.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

constexpr double kLoadLimit = 30.0;  // splash and home screen
constexpr double kLevelLimit = 600.0;

// Runs frames until one of them starts a game scene (its first frame records a "level" event),
// timing only that frame. False when none did within maxSeconds.
bool TimeNextSceneStart(bench::HeadlessGame& game, double maxSeconds, double& frameSeconds) {
  const int started = game.levelsStarted;
  const double until = game.seconds() + maxSeconds;
  while (game.seconds() < until) {
    const auto start = Clock::now();
    game.Frame();
    const double took = SecondsSince(start);
    if (game.levelsStarted > started) {
      frameSeconds = took;
      return true;
    }
  }
  return false;
}

void ReportObjects(benchmark::State& state, bench::HeadlessGame& game) {
  state.counters["objects"] = static_cast<double>(game.engine().ObjectCount());
}

// From the splash to the game scene on a fresh profile.
void FirstLoad(benchmark::State& state, const bench::GameOptions& options) {
  std::unique_ptr<bench::HeadlessGame> game;
  for (auto _ : state) {
    game.reset();  // one engine at a time
    game = std::make_unique<bench::HeadlessGame>(options);
    double took = 0.0;
    if (!game->ok() || !TimeNextSceneStart(*game, kLoadLimit, took)) {
      state.SkipWithError("the splash never loaded the game scene");
      break;
    }
    state.SetIterationTime(took);
  }
  if (game) ReportObjects(state, *game);
}

void BM_GameSceneFirstLoad(benchmark::State& state) { FirstLoad(state, {}); }
BENCHMARK(BM_GameSceneFirstLoad)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same with only level 1 built into the scene: what building every level costs.
void BM_GameSceneFirstLoadOneLevel(benchmark::State& state) { FirstLoad(state, {.aloneLevel = 0}); }
BENCHMARK(BM_GameSceneFirstLoadOneLevel)->UseManualTime()->Unit(benchmark::kMillisecond);

// The autopilot plays a level and presses the complete (or fail) screen's button; the reload
// that follows is timed. Levels go on in a row, so each reload tears down a played scene.
void Reload(benchmark::State& state, const bench::GameOptions& options) {
  bench::HeadlessGame game(options);
  double first = 0.0;
  if (!game.ok() || !TimeNextSceneStart(game, kLoadLimit, first)) {
    state.SkipWithError("the splash never loaded the game scene");
    return;
  }
  for (auto _ : state) {
    double took = 0.0;
    if (!TimeNextSceneStart(game, kLevelLimit, took)) {
      state.SkipWithError("no level ended with a reload within the time limit");
      break;
    }
    state.SetIterationTime(took);
  }
  ReportObjects(state, game);
}

void BM_GameSceneReload(benchmark::State& state) { Reload(state, {}); }
BENCHMARK(BM_GameSceneReload)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(24);

// The same with only level 1 built into the scene (and so replayed each time).
void BM_GameSceneReloadOneLevel(benchmark::State& state) { Reload(state, {.aloneLevel = 0}); }
BENCHMARK(BM_GameSceneReloadOneLevel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(24);

// The first load's steps, on the scenes registered by hand with a timed builder:
//   builder_ms     the game scene's builder (objects and components made, wiring)
//   activate_ms    the rest of the switch: the splash destroyed, every component's OnCreate
//                  and OnEnable
//   first_frame_ms the first frame: every Start, then the first Update, physics and the rest
void BM_GameSceneBuildSteps(benchmark::State& state) {
  double builder = 0.0, activate = 0.0, firstFrame = 0.0;
  for (auto _ : state) {
    engine::LogCapture quiet;
    content::LevelLibrary levels;
    if (!levels.LoadEmbedded()) {
      state.SkipWithError(levels.error().c_str());
      break;
    }
    engine::Engine engine;
    engine::HeadlessDriver driver(engine);
    driver.SetScreenSize({540.0f, 960.0f});
    double build = 0.0;
    engine.scenes().Register(content::kSplashScene, [] { content::BuildSplashScene(); });
    engine.scenes().Register(content::kGameScene, [&] {
      const auto start = Clock::now();
      content::BuildGameScene(levels);
      build = SecondsSince(start);
    });
    engine.scenes().LoadSceneNow(content::kSplashScene);
    driver.Step();

    const auto start = Clock::now();
    engine.scenes().LoadSceneNow(content::kGameScene);
    const double load = SecondsSince(start);
    const auto frameStart = Clock::now();
    driver.Step();
    const double frame = SecondsSince(frameStart);

    state.SetIterationTime(load + frame);
    builder += build;
    activate += load - build;
    firstFrame += frame;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["builder_ms"] = 1e3 * builder / n;
  state.counters["activate_ms"] = 1e3 * activate / n;
  state.counters["first_frame_ms"] = 1e3 * firstFrame / n;
}
BENCHMARK(BM_GameSceneBuildSteps)->UseManualTime()->Unit(benchmark::kMillisecond);

// The sound clips the builder synthesises on every build, alone: compare with builder_ms.
void BM_GameSceneSoundClips(benchmark::State& state) {
  namespace tu = content::tuning;
  for (auto _ : state)
    for (const tu::ToneDesc& t : {tu::kMusic, tu::kDropSound, tu::kPickSound, tu::kProgressionSound})
      benchmark::DoNotOptimize(engine::AudioClip::Tone(t.name, t.frequency, t.seconds, t.amplitude));
}
BENCHMARK(BM_GameSceneSoundClips)->Unit(benchmark::kMillisecond);

}  // namespace
