// The window front end with an injected player: a timeline plays a stand-in scene in a real
// window (on the test display), with sound on OpenAL or silence, and the window closes once the
// levels asked for are played.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/window_run.hpp"
#include "content/event_log.hpp"
#include "engine/core/log.hpp"
#include "tests/support/file_text.hpp"

namespace {

namespace fs = std::filesystem;

// A level ends every half second of game time: Complete when the pointer was held during it; the
// next begins at once (as RETRY or NEXT would begin it), which is when a timeline counts it.
class HalfSecondLevels : public engine::Component {
 public:
  void Update() override {
    if (engine::Input::Current()->PointerHeld()) held_ = true;
    if (engine::Time::time() < next_) return;
    next_ += 0.5f;
    content::EventLog::Write("state", {{"state", held_ ? "Complete" : "Fail"}});
    content::EventLog::Write("level");
    held_ = false;
  }

 private:
  float next_ = 0.5f;
  bool held_ = false;
};

content::GameScenes Register(engine::SceneManager& scenes, const content::LevelLibrary&) {
  scenes.Register("Levels", [] { engine::GameObject::Create("Levels")->AddComponent<HalfSecondLevels>(); });
  content::GameScenes result;
  result.playable = true;
  result.firstScene = "Levels";
  return result;
}

using holdline::testing::Text;

TEST(WindowRun, TimelinePlaysInTheWindowUntilItsLevelsArePlayed) {
  engine::LogCapture quiet;
  const fs::path root = fs::temp_directory_path() / ("holdline_window_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  std::ofstream(root / "input.txt") << "hold 0.1 0.3\nhold 0.6 0.8\n";
  app::AppOptions options;
  options.inputFile = (root / "input.txt").string();
  options.levels = 2;
  options.dataDir = (root / "data").string();
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const int code = app::RunInWindow(options, {out, err, [](const char*) -> const char* { return nullptr; }, Register});
  const std::string text = Text(out);
  EXPECT_EQ(code, 0) << Text(err);
  EXPECT_NE(text.find("Summary: 2 level(s) played, 2 complete, 0 failed"), std::string::npos) << text;
  std::fclose(out);
  std::fclose(err);
  fs::remove_all(root);
}

}  // namespace
