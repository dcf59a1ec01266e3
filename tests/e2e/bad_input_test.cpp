// The executable against careless or hostile input: each bad command line, file or store gets the
// one line and the exit code in this table, and never a hang, an abort or a silent success. The
// real program runs in a process of its own, with an environment of the test's making.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "content/tuning/tuning.hpp"

namespace {

namespace fs = std::filesystem;

// What one finished child process left behind. The code stays -1 only until RunHoldline has
// decoded the wait status.
struct Outcome {
  int code = -1;
  std::string out, err;
};

// Reads in binary mode so the text is compared byte for byte. A file that can't be opened gives an
// empty string, not an error, so a child that died before creating its output files reads as one
// that printed nothing.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces each occurrence from left to right, going on after the inserted text, so a replacement
// that itself contains the searched text is not expanded again. With "ROOT/a ROOT" and "/tmp/x"
// for ROOT, the first hit is at 0, the search resumes at 6 and finds the second at 9. The searched
// text must not be empty: an empty one matches at every position.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

// Runs holdline with args and exactly the environment env.
Outcome RunHoldline(const fs::path& folder, std::vector<std::string> args, std::vector<std::string> env) {
  // The output goes to files rather than pipes, so the child can write any amount while the parent
  // just waits; with pipes the parent would have to drain both while the child runs. The folder
  // must exist already, as opening with O_CREAT makes the file but not its parent.
  const fs::path outFile = folder / "stdout.txt", errFile = folder / "stderr.txt";
  // The program's path serves both as argv[0] and as the file to execute. execve does not search
  // PATH, so it has to be a real path.
  args.insert(args.begin(), HOLDLINE_EXE);
  const pid_t pid = ::fork();
  // Only the child enters this branch, and it must never leave it, or a second copy of the test
  // program would carry on with the remaining tests. If execve fails, _exit ends the child with
  // 127 without running the exit handlers or flushing the stdio buffers it inherited from the
  // parent.
  if (pid == 0) {
    const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, 1);
    ::dup2(err, 2);
    // These arrays hold pointers into the strings of args and env, so neither vector may grow or
    // change once the pointers are taken.
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    for (auto& e : env) envp.push_back(e.data());
    // execve finds the end of each array by its null pointer, so both need one, even when there is
    // nothing else in them.
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  // The wait comes before the files are read, so both are complete by then, and it also reaps the
  // child.
  int status = 0;
  ::waitpid(pid, &status, 0);
  Outcome o;
  // A normal exit gives its own code; a death by signal gives 128 plus the signal number, as
  // shells report it. An abort (signal 6) becomes 134, which can't be mistaken for the 0, 1 or 2
  // that the table expects.
  o.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  o.out = ReadAll(outFile);
  o.err = ReadAll(errFile);
  return o;
}

// A run without ad keys says so on every start of the game scene; those lines are not the case's.
std::string WithoutAdNotices(const std::string& err) {
  std::string kept;
  std::istringstream lines(err);
  // getline strips the newline and each kept line gets one back, so empty input stays empty and
  // the order of the other lines is preserved.
  for (std::string line; std::getline(lines, line);)
    if (!line.starts_with("warning: Interstitial: ") && !line.starts_with("warning: Ads: ")) kept += line + "\n";
  return kept;
}

// One row of the table. The fields are filled by position, so a new one must be added at the same
// place in every row. The name is also used for the test's name and its folder.
struct BadInput {
  const char* name;
  // May be left empty when the case needs no files; the test checks for that before calling it.
  std::function<void(const fs::path& root)> setUp;  // files the case needs, under root
  std::vector<std::string> args;                    // "ROOT" stands for the case's folder
  std::vector<std::string> env;                     // besides HOME=ROOT/home
  int code;
  // Compared in full, after the ad notices are dropped, so an extra warning fails a case just as a
  // missing one does.
  std::string err;  // all of stderr, ROOT for the folder
};

// Makes the parent folders first, so a case can write data/profile.json into an empty root. The
// temporary stream closes at the end of the statement, so the text is written out before the child
// starts.
void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// A short scripted run: past the splash into the game scene, a hold, and the end.
const std::vector<std::string> kShortRun = {"--headless", "--input", "ROOT/short.txt", "--data", "ROOT/data"};
// The arguments in kShortRun name this file, so each case that uses them has to call this in its
// setup.
void ShortRun(const fs::path& root) { Write(root / "short.txt", "hold 4 4.5\n"); }

// Both lists are taken by value, so extending kShortRun for one case leaves it unchanged for the
// others.
std::vector<std::string> With(std::vector<std::string> args, std::vector<std::string> more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// The expected codes follow a pattern: 2 when the command line or an input file is refused, 1 when
// the data folder or an output can't be used, and 0 when the game plays on and only reports the
// trouble. InputTooLarge writes 4 << 20 = 4194304 bytes plus one, the smallest size over the
// limit. Rows built from kShortRun rely on it being defined earlier in this file, as that fixes
// the order of initialization.
const BadInput kBadInputs[] = {
    {"UnknownFlag", {}, {"--fast"}, {}, 2, "holdline: unknown option '--fast'\nRun 'holdline --help' for the options.\n"},
    {"LevelsZero", {}, {"--headless", "--levels", "0"}, {}, 2,
     "holdline: --levels expects a whole number of at least 1, not '0'\nRun 'holdline --help' for the options.\n"},
    {"FlagWithoutValue", {}, {"--headless", "--data"}, {}, 2,
     "holdline: --data needs a value\nRun 'holdline --help' for the options.\n"},
    {"InputIsDevZero", {}, {"--headless", "--input", "/dev/zero", "--data", "ROOT/data"}, {}, 2,
     "holdline: cannot read the input file '/dev/zero' (not a regular file (a character device))\n"},
    {"InputIsAFolder", [](const fs::path& r) { fs::create_directories(r / "dir"); },
     {"--headless", "--input", "ROOT/dir", "--data", "ROOT/data"}, {}, 2,
     "holdline: cannot read the input file 'ROOT/dir' (not a regular file (a folder))\n"},
    {"InputIsAPipe", [](const fs::path& r) { ::mkfifo((r / "pipe").c_str(), 0600); },
     {"--headless", "--input", "ROOT/pipe", "--data", "ROOT/data"}, {}, 2,
     "holdline: cannot read the input file 'ROOT/pipe' (not a regular file (a pipe))\n"},
    {"InputMissing", {}, {"--headless", "--input", "ROOT/absent.txt", "--data", "ROOT/data"}, {}, 2,
     "holdline: cannot read the input file 'ROOT/absent.txt' (no such file)\n"},
    {"InputTooLarge", [](const fs::path& r) { Write(r / "big.txt", std::string((4 << 20) + 1, '#')); },
     {"--headless", "--input", "ROOT/big.txt", "--data", "ROOT/data"}, {}, 2,
     "holdline: cannot read the input file 'ROOT/big.txt' (larger than 4194304 bytes)\n"},
    {"ReplayOfAPlainTimeline", [](const fs::path& r) { Write(r / "plain.txt", "hold 1 2\n"); },
     {"--headless", "--replay", "ROOT/plain.txt", "--data", "ROOT/data"}, {}, 2,
     "holdline: 'ROOT/plain.txt' is not a recorded run (it has no 'seed' line); play it with --input\n"},
    {"ReplayWithADamagedProfile", [](const fs::path& r) { Write(r / "run.txt", "seed 4\nprofile {\"format\":1\n"); },
     {"--headless", "--replay", "ROOT/run.txt", "--data", "ROOT/data"}, {}, 2,
     "holdline: ROOT/run.txt: line 2: the profile is not a store's text (not valid JSON)\n"},
    {"RecordWithoutADisplay", {}, {"--record", "ROOT/run.txt", "--data", "ROOT/data"}, {}, 2,
     "holdline: --record records play in a window, and there is no display here\n"},
    {"InputBadLine", [](const fs::path& r) { Write(r / "bad.txt", "hold 0 1\ntap 1e300 5 3\n"); },
     {"--headless", "--input", "ROOT/bad.txt", "--data", "ROOT/data"}, {}, 2,
     "holdline: ROOT/bad.txt: line 2: X must be at most 100000\n"},
    {"DataIsAFile", [](const fs::path& r) { Write(r / "file", "x"); },
     {"--headless", "--autoplay", "--data", "ROOT/file"}, {}, 1,
     "holdline: cannot use the data folder 'ROOT/file' (Not a directory)\n"},
    {"DataUnderAFile", [](const fs::path& r) { Write(r / "file", "x"); },
     {"--headless", "--autoplay", "--data", "ROOT/file/sub"}, {}, 1,
     "holdline: cannot use the data folder 'ROOT/file/sub' (Not a directory)\n"},
    {"EventsIntoAFolder", [](const fs::path& r) { fs::create_directories(r / "events"); },
     {"--headless", "--autoplay", "--data", "ROOT/data", "--events", "ROOT/events"}, {}, 1,
     "holdline: cannot write the events file 'ROOT/events' (Is a directory)\n"},
    {"EventsOnAFullDisk", ShortRun, With(kShortRun, {"--events", "/dev/full"}), {}, 1,
     "warning: EventLog: writing '/dev/full' failed (No space left on device); the events from here on are not in "
     "the file\n"
     "holdline: cannot write the events file '/dev/full' (No space left on device); it is incomplete\n"},
    {"ScreenshotIntoAMissingFolder", {}, {"--screenshot", "ROOT/none/shot.png", "--at", "1", "--data", "ROOT/data"},
     {}, 1, "holdline: cannot write the screenshot 'ROOT/none/shot.png' (the folder 'ROOT/none' does not exist)\n"},
    {"PathWithANewline", {}, {"--headless", "--input", "ROOT/two\nlines", "--data", "ROOT/data"}, {}, 2,
     "holdline: cannot read the input file 'ROOT/two\\nlines' (no such file)\n"},
    // The player's own default folder: the game still plays, and says once that nothing is kept.
    {"DefaultFolderUnusable", [](const fs::path& r) { ShortRun(r); Write(r / "home", "a file, not a folder"); },
     {"--headless", "--input", "ROOT/short.txt"}, {}, 0,
     "holdline: progress is not being saved: cannot use the data folder 'ROOT/home/.local/share/holdline' "
     "(Not a directory)\n"},
    {"SettingsFileIsAPipe", [](const fs::path& r) { ShortRun(r); ::mkfifo((r / "services.json").c_str(), 0600); },
     kShortRun, {"HOLDLINE_SERVICES_CONFIG=ROOT/services.json"}, 0,
     "warning: Services: settings file services.json: cannot be used (not a regular file (a pipe)); it is ignored\n"},
    {"SettingsFileIsDevZero", ShortRun, kShortRun, {"HOLDLINE_SERVICES_CONFIG=/dev/zero"}, 0,
     "warning: Services: settings file zero: cannot be used (not a regular file (a character device)); it is ignored\n"},
    {"StoreDamaged",
     [](const fs::path& r) { ShortRun(r); Write(r / "data/profile.json", R"({"format":1,"ints":{"Coins":5},"x":{}})"); },
     kShortRun, {}, 0,
     "error: Prefs: file 'ROOT/data/profile.json' is damaged (unexpected member \"x\"); moved it aside to "
     "'ROOT/data/profile.json.damaged'; starting from an empty store\n"},
    {"StoreWithANaNSpeed",
     [](const fs::path& r) {
       ShortRun(r);
       // JSON has no number for NaN, so the store spells it as a string. Only Start, LevelNumber
       // and the unusable speed are stored, which is why the expected text lists a reset for each
       // of the other upgrade values and prices as well as the speed. The level number is the
       // largest 32-bit int, expected to be cut to 1000000.
       Write(r / "data/profile.json",
             R"({"format":1,"ints":{"Start":1,"LevelNumber":2147483647},"floats":{"CurrentSpeed":"NaN"}})");
     },
     kShortRun, {}, 0,
     // The scene's build reads the top speed first (to fit the speed dial); the panel then puts
     // back every missing value.
     "warning: Prefs: stored \"CurrentSpeed\" is nan, which the game cannot use; it is removed and the starting "
     "value comes back\n"
     "warning: UpgradeManager: \"TotalBus\" is missing or unusable in the store; it is reset to its starting value 1\n"
     "warning: UpgradeManager: \"Income\" is missing or unusable in the store; it is reset to its starting value 1\n"
     "warning: UpgradeManager: \"CurrentCapacity\" is missing or unusable in the store; it is reset to its starting value 3\n"
     "warning: UpgradeManager: \"BusPrice\" is missing or unusable in the store; it is reset to its starting value 50\n"
     "warning: UpgradeManager: \"IncomePrice\" is missing or unusable in the store; it is reset to its starting value 15\n"
     "warning: UpgradeManager: \"CapacityPrice\" is missing or unusable in the store; it is reset to its starting value 10\n"
     "warning: UpgradeManager: \"SpeedPrice\" is missing or unusable in the store; it is reset to its starting value " +
         std::to_string(content::tuning::kSpeedPrice) +
         "\n"
         "warning: UpgradeManager: \"CurrentSpeed\" is missing or unusable in the store; it is reset to its starting "
         "value " +
         std::to_string(static_cast<int>(content::tuning::kStartTopSpeed)) +
         "\n"
         "warning: Prefs: stored \"LevelNumber\" is 2147483647, which the game cannot use; using 1000000 instead\n"},
};

class BadInputTable : public ::testing::TestWithParam<BadInput> {
 protected:
  // The process id and the case name keep test processes running side by side out of each other's
  // folders. Process ids get reused, so anything left from an earlier run is cleared first.
  void SetUp() override {
    root = fs::temp_directory_path() / ("holdline_bad_" + std::to_string(::getpid()) + "_" + GetParam().name);
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void TearDown() override { fs::remove_all(root); }
  fs::path root;
};

// Prepares the files, swaps ROOT for the real folder in the arguments and environment, runs the
// program, then swaps the folder back to ROOT in its stderr, so the table never depends on the
// process id in the path.
TEST_P(BadInputTable, GetsItsLineAndExitCode) {
  const BadInput& c = GetParam();
  if (c.setUp) c.setUp(root);
  // The child gets just these variables and the case's own, so nothing set in the developer's
  // shell can change the result. HOME decides the default data folder for cases without --data;
  // the fixture does not create it.
  std::vector<std::string> args, env = {"HOME=" + (root / "home").string(), "PATH=/usr/bin:/bin"};
  for (const auto& a : c.args) args.push_back(Replace(a, "ROOT", root.string()));
  for (const auto& e : c.env) env.push_back(Replace(e, "ROOT", root.string()));
  const Outcome o = RunHoldline(root, args, env);
  EXPECT_EQ(o.code, c.code) << o.err;
  EXPECT_EQ(WithoutAdNotices(Replace(o.err, root.string(), "ROOT")), c.err);
}

// Test names may hold only letters, digits and underscores and must be unique, so the names in the
// table have to keep to that.
INSTANTIATE_TEST_SUITE_P(Cases, BadInputTable, ::testing::ValuesIn(kBadInputs),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
