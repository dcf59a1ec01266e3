// Crash trials of the store: the real game plays a known run (the autopilot, a fixed seed) in a
// child process whose store is the profile file, and the parent SIGKILLs it - at random moments,
// or the instant a save begins, so the kill lands inside the write, the sync or the rename. After
// each kill the store file must load without being set aside and must hold exactly a state that
// was on disk at the kill: the last save that finished, or the one in flight (its rename may have
// completed). The next trial plays on from what the last one left, as a player would.
//
//   crash_trial --trials N --folder DIR [--seed S]   N kills; exit 0 when nothing was lost
//   crash_trial --self-test --folder DIR             the same against a save that writes the file
//                                                     in place (not atomically): must be caught
//
// The child tells the parent about every save through a pipe: "W <bytes>\n<text>" before the
// write, "C\n" once it is on disk.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "app/session.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs_codec.hpp"
#include "engine/prefs/prefs_file_backend.hpp"
#include "engine/prefs/prefs_store.hpp"

namespace {

namespace fs = std::filesystem;

void WriteAllTo(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      ::_exit(3);  // the parent is gone
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Reports each save to the parent around the real back end's write.
class ReportingBackend final : public engine::PrefsBackend {
 public:
  ReportingBackend(std::unique_ptr<engine::PrefsBackend> inner, int fd) : inner_(std::move(inner)), fd_(fd) {}
  std::string Describe() const override { return inner_->Describe(); }
  engine::PrefsReadResult Read() override { return inner_->Read(); }
  engine::PrefsIoResult Write(std::string_view text) override {
    WriteAllTo(fd_, "W " + std::to_string(text.size()) + "\n");
    WriteAllTo(fd_, text);
    engine::PrefsIoResult r = inner_->Write(text);
    if (r.ok) WriteAllTo(fd_, "C\n");
    return r;
  }
  engine::PrefsIoResult SetAside() override { return inner_->SetAside(); }
  bool WaitsOnTheDisk() const override { return inner_->WaitsOnTheDisk(); }

 private:
  std::unique_ptr<engine::PrefsBackend> inner_;
  int fd_;
};

// What the self-test plants: the file rewritten in place, in two steps, with no temporary file.
class InPlaceBackend final : public engine::PrefsBackend {
 public:
  explicit InPlaceBackend(fs::path path) : file_(std::move(path)) {}
  std::string Describe() const override { return file_.Describe(); }
  engine::PrefsReadResult Read() override { return file_.Read(); }
  engine::PrefsIoResult Write(std::string_view text) override {
    const int fd = ::open(file_.path().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return {false, std::strerror(errno)};
    const std::size_t half = text.size() / 2;
    bool ok = ::write(fd, text.data(), half) == static_cast<ssize_t>(half);
    ::fsync(fd);
    ok = ok && ::write(fd, text.data() + half, text.size() - half) == static_cast<ssize_t>(text.size() - half);
    ::close(fd);
    return {ok, ok ? "" : "short write"};
  }
  engine::PrefsIoResult SetAside() override { return file_.SetAside(); }
  bool WaitsOnTheDisk() const override { return true; }

 private:
  engine::FilePrefsBackend file_;
};

[[noreturn]] void Child(const fs::path& file, int fd, std::uint64_t seed, bool inPlace) {
  engine::LogCapture quiet;  // the game's chatter stays out of the trial's output
  std::unique_ptr<engine::PrefsBackend> backend =
      inPlace ? std::unique_ptr<engine::PrefsBackend>(std::make_unique<InPlaceBackend>(file))
              : std::make_unique<engine::FilePrefsBackend>(file);
  app::GameSession session({.store = std::make_unique<ReportingBackend>(std::move(backend), fd),
                            .seed = seed,
                            .player = app::Player::Autopilot,
                            .levels = 1000});
  if (!session.Start()) ::_exit(2);
  while (!session.Done()) session.Step();
  ::_exit(0);
}

// The parent's view of the saves, read from the pipe as they come.
struct Saves {
  std::optional<std::string> committed;  // the last save known to be on disk
  std::optional<std::string> inFlight;   // begun, not yet reported done
  std::string buffer;
  int started = 0;

  // Reads what is there; true once a new save has begun (and is not yet done).
  bool Pump(int fd) {
    char chunk[65536];
    bool began = false;
    for (;;) {
      const ssize_t n = ::read(fd, chunk, sizeof chunk);
      if (n <= 0) break;
      buffer.append(chunk, static_cast<std::size_t>(n));
    }
    for (;;) {
      if (buffer.starts_with("C\n")) {
        if (inFlight) committed = std::move(inFlight);
        inFlight.reset();
        buffer.erase(0, 2);
        continue;
      }
      if (buffer.starts_with("W ")) {
        const std::size_t eol = buffer.find('\n');
        if (eol == std::string::npos) break;
        const std::size_t bytes = std::stoul(buffer.substr(2, eol - 2));
        if (buffer.size() < eol + 1 + bytes) break;
        inFlight = buffer.substr(eol + 1, bytes);
        buffer.erase(0, eol + 1 + bytes);
        ++started;
        began = true;
        continue;
      }
      break;
    }
    return began && inFlight.has_value();
  }
};

bool SameStore(const std::string& a, const std::string& b) {
  engine::PrefsMap ma, mb;
  std::string error;
  return engine::DecodePrefs(a, ma, error) && engine::DecodePrefs(b, mb, error) && engine::EncodePrefs(ma) == engine::EncodePrefs(mb);
}

std::string ReadFile(const fs::path& p) {
  std::string text;
  if (FILE* f = std::fopen(p.c_str(), "rb")) {
    char buf[65536];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    std::fclose(f);
  }
  return text;
}

// One kill. Returns an empty string when the store survived, else what went wrong.
std::string Trial(const fs::path& folder, std::mt19937_64& random, bool duringWrite, bool inPlace, int index) {
  const fs::path file = engine::FilePrefsBackend(folder / "profile.json").path();
  // What is on disk before the child starts is a state too: a kill before its first save leaves it.
  std::optional<std::string> before;
  if (fs::exists(file)) before = ReadFile(file);

  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return "cannot make a pipe";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    Child(file, pipeFds[1], 1000 + static_cast<std::uint64_t>(index), inPlace);
  }
  ::close(pipeFds[1]);
  ::fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
  Saves saves;
  saves.committed = before;

  // Random moments: anywhere in the first seconds of play. During writes: the k-th save that begins.
  const auto start = std::chrono::steady_clock::now();
  const auto deadline = start + std::chrono::microseconds(std::uniform_int_distribution<int>(1'000, 4'000'000)(random));
  const int killAtSave = std::uniform_int_distribution<int>(1, 40)(random);
  bool exited = false;
  for (;;) {
    const bool began = saves.Pump(pipeFds[0]);
    if (duringWrite ? (began && saves.started >= killAtSave) : std::chrono::steady_clock::now() >= deadline) break;
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      exited = true;
      break;
    }
    if (!began) std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  if (!exited) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  saves.Pump(pipeFds[0]);
  ::close(pipeFds[0]);

  // The store must load as it is, with nothing set aside...
  engine::LogCapture log;
  {
    engine::PrefsStore store;
    store.UseFile(file);
    if (!log.Lines().empty()) return "the store did not load: " + log.Lines()[0].text;
  }
  for (const char* left : {".damaged", ".damaged.2"}) {
    fs::path aside = file;
    aside += left;
    if (fs::exists(aside)) return std::string("a damaged store was set aside (") + aside.string() + ")";
  }
  // ...and hold a state that was on disk at the kill.
  if (!fs::exists(file)) return before ? "the store file is gone" : std::string();
  const std::string now = ReadFile(file);
  const bool known = (saves.committed && SameStore(now, *saves.committed)) ||
                     (saves.inFlight && SameStore(now, *saves.inFlight));
  if (!known) return "the store holds a state that was never saved whole (" + std::to_string(now.size()) + " bytes)";
  return {};
}

int Usage() {
  std::fprintf(stderr, "usage: crash_trial --trials N --folder DIR [--seed S] | --self-test --folder DIR\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int trials = 0;
  bool selfTest = false;
  fs::path folder;
  std::uint64_t seed = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--trials" && i + 1 < argc) trials = std::atoi(argv[++i]);
    else if (a == "--folder" && i + 1 < argc) folder = argv[++i];
    else if (a == "--seed" && i + 1 < argc) seed = std::strtoull(argv[++i], nullptr, 10);
    else if (a == "--self-test") selfTest = true;
    else return Usage();
  }
  if (folder.empty() || (!selfTest && trials < 1)) return Usage();
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::mt19937_64 random(seed);

  if (selfTest) {
    // A save that rewrites the file in place must be caught within a few kills during writes.
    for (int i = 0; i < 200; ++i) {
      const std::string fault = Trial(folder, random, true, true, i);
      if (!fault.empty()) {
        std::printf("crash-trials self-test: a save written in place was caught at kill %d: %s\n", i + 1,
                    fault.c_str());
        return 0;
      }
    }
    std::printf("crash-trials self-test: 200 kills did not catch a save written in place\n");
    return 1;
  }

  int duringWrites = 0;
  for (int i = 0; i < trials; ++i) {
    const bool duringWrite = i % 2 == 1;
    duringWrites += duringWrite;
    const std::string fault = Trial(folder, random, duringWrite, false, i);
    if (!fault.empty()) {
      std::printf("crash-trials: kill %d (%s) lost data: %s\n", i + 1, duringWrite ? "during a save" : "at random",
                  fault.c_str());
      return 1;
    }
  }
  std::printf("crash-trials: %d kills (%d during a save), the store loaded whole and as saved after each\n", trials,
              duringWrites);
  return 0;
}
