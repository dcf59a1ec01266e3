// Times frames of the game scene, the same source built natively and for WASM (run under node),
// so scripts/web-bench can compare the two. The autopilot plays level 1 with a fixed seed; after
// a warm-up into the run, each of the next frames is timed on its own (one thread: wall time is
// CPU time). Nothing is drawn: this is the game's frame, without the renderer.
// Prints one line: FRAME_TIME {"frames":N,"mean_us":...,"median_us":...,"p90_us":...,"state":...}
//   frame_timing [frames]          (default 600)
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/session.hpp"
#include "engine/core/log.hpp"

namespace {

int Frames(int argc, char** argv) {
  int frames = 600;
  if (argc > 1) {
    const char* text = argv[1];
    const auto [end, error] = std::from_chars(text, text + std::strlen(text), frames);
    if (error != std::errc() || *end != '\0' || frames < 1) {
      std::fprintf(stderr, "frame_timing: '%s' is not a number of frames; timing 600\n", text);
      frames = 600;
    }
  }
  return frames;
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = Frames(argc, argv);
  engine::LogCapture quiet;  // the game's log lines would time the terminal, not the frame
  app::GameSession session({.seed = 7, .player = app::Player::Autopilot, .levels = 1000});
  if (!session.Start()) {
    std::fprintf(stderr, "frame_timing: %s\n", session.error().c_str());
    return 1;
  }
  std::string state;
  session.events().recorded.Add([&](const content::LoggedEvent& e) {
    if (e.kind == "state" && e.fields.contains("state")) state = e.fields["state"].get<std::string>();
  });
  // Into the run, and two seconds along it.
  for (int i = 0; i < 60 * 30 && state != "Gameplay"; ++i) session.Step();
  for (int i = 0; i < 120; ++i) session.Step();
  quiet.Clear();

  using Clock = std::chrono::steady_clock;
  std::vector<double> micros;
  micros.reserve(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    const auto start = Clock::now();
    session.Step();
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    if (quiet.Lines().size() > 1000) quiet.Clear();
  }
  double sum = 0.0;
  for (double m : micros) sum += m;
  std::vector<double> sorted = micros;
  std::sort(sorted.begin(), sorted.end());
  nlohmann::ordered_json result = {{"frames", frames},
                                   {"mean_us", sum / frames},
                                   {"median_us", sorted[sorted.size() / 2]},
                                   {"p90_us", sorted[sorted.size() * 9 / 10]},
                                   {"state", state},
                                   {"game_time", session.time()}};
  std::printf("FRAME_TIME %s\n", result.dump().c_str());
  return 0;
}
