// Peak memory of a headless run: `holdline --headless --autoplay --levels N` as a child process
// on a fresh profile, its maximum resident set size read from wait4 (goal: at most 64 MB for
// three levels). `holdline --help` gives the floor that the executable and the C++ runtime
// take before any game is made.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct ChildRun {
  bool ok = false;
  std::string error;
  double peakMegabytes = 0.0;  // ru_maxrss (KiB on Linux) in MiB
  double seconds = 0.0;
};

// Runs the executable with args, its output thrown away, and waits for it.
ChildRun RunChild(const std::vector<std::string>& args) {
  ChildRun run;
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(HOLDLINE_EXE));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, HOLDLINE_EXE, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    run.error = std::string("cannot start ") + HOLDLINE_EXE;
    return run;
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) {
    run.error = "lost the child process";
    return run;
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    run.error = "holdline did not exit with 0";
    return run;
  }
  run.ok = true;
  run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
  return run;
}

// A fresh data folder per run, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "holdline_peak_XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

void Measure(benchmark::State& state, const std::vector<std::string>& args, bool withProfile) {
  double peak = 0.0, seconds = 0.0;
  for (auto _ : state) {
    TempFolder data;
    std::vector<std::string> all = args;
    if (withProfile) all.insert(all.end(), {"--data", data.path().string()});
    const ChildRun run = RunChild(all);
    if (!run.ok) {
      state.SkipWithError(run.error.c_str());
      return;
    }
    peak = std::max(peak, run.peakMegabytes);
    seconds += run.seconds;
  }
  state.counters["peak_rss_mb"] = peak;
  state.counters["child_wall_s"] = seconds / static_cast<double>(state.iterations());
}

void BM_HeadlessRunPeakMemory(benchmark::State& state) {
  Measure(state, {"--headless", "--autoplay", "--levels", std::to_string(state.range(0))}, true);
}
BENCHMARK(BM_HeadlessRunPeakMemory)
    ->ArgName("levels")
    ->Arg(3)
    ->Arg(12)
    ->Arg(600)  // goal: within 1 MiB of 12 levels (nothing grows once every level is dressed)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void BM_ExecutableFloor(benchmark::State& state) { Measure(state, {"--help"}, false); }
BENCHMARK(BM_ExecutableFloor)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
