#include "app/window_run.hpp"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "app/app_names.hpp"
#include "app/log_filter.hpp"
#include "app/story_printer.hpp"
#include "content/input_timeline_recorder.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/openal/openal_audio.hpp"
#include "engine/platform/desktop/window.hpp"
#include "engine/platform/front_end.hpp"

namespace app {

namespace {

// M and S flip the music and the effects; true when the letter was one of them.
bool SoundLetter(GameSession& session, char letter, std::FILE* out) {
  if (letter != 'M' && letter != 'S') return false;
  const std::string said = session.PressLetter(letter);
  if (!said.empty() && out) {
    std::fprintf(out, "%s\n", said.c_str());
    std::fflush(out);
  }
  return true;
}

// Ctrl-C or a polite kill ends the run as closing the window does: the profile is saved and a
// recording written.
std::atomic<bool> stopAsked{false};
extern "C" void AskToStop(int) { stopAsked = true; }

// The window's description of this run. A person plays with the mouse; the autopilot or a
// timeline feed their own pointer before each frame (the mouse does nothing then) and the window
// closes once the levels asked for are played. Every frame's log is written out after it, and
// read by the recorder when there is one.
engine::FrontEndDesc WindowFrontEnd(GameSession& session, LogFilter& log, std::FILE* out,
                                    content::TimelineRecorder* recorder) {
  engine::FrontEndDesc desc{.title = kTitle, .size = session.desc().screenSize};
  desc.afterFrame = [&log, recorder] {
    if (recorder) recorder->AfterFrame();
    log.Flush();
  };
  desc.onLetter = [&session, out, recorder](char letter) {
    const bool taken = SoundLetter(session, letter, out);
    if (taken && recorder) recorder->Letter(letter);
    return taken;
  };
  desc.done = [] { return stopAsked.load(); };
  if (session.desc().player != Player::Person) {
    desc.platformPointer = false;
    desc.beforeFrame = [&session] { session.FeedInput(); };
    desc.done = [&session] { return stopAsked.load() || session.Done(); };
  }
  // A recorded run keeps its frames, so the window shows the run the recording made.
  if (session.timeline() && !session.timeline()->timeline().frameTimes.empty())
    desc.frameTime = [&session](float) { return session.driver().frameTime(); };
  return desc;
}

// Writes the recording whole (a temporary file, then renamed); false with one line on err.
bool WriteRecording(const std::string& path, const std::string& text, std::FILE* err) {
  const std::filesystem::path temporary = path + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << text;
    file.flush();
    if (!file) {
      std::fprintf(err, "holdline: cannot write the recording '%s'\n", path.c_str());
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    std::fprintf(err, "holdline: cannot write the recording '%s' (%s)\n", path.c_str(), ec.message().c_str());
    return false;
  }
  return true;
}

}  // namespace

int RunInWindow(const AppOptions& options, const RunEnvironment& environment) {
  std::FILE* out = environment.out;
  std::FILE* err = environment.err;
  LogFilter log(err, options.verbose ? LogDetail::All : LogDetail::Problems);
  PreparedSession prepared = PrepareSession(options, environment, Player::Person);
  if (!prepared.desc) return prepared.exitCode;

  GameSession session(std::move(*prepared.desc));
  if (!options.eventsFile.empty() && !session.events().UseFile(options.eventsFile)) {
    std::fprintf(err, "holdline: cannot write the events file '%s'\n", options.eventsFile.c_str());
    return 1;
  }
  // Before the first scene, so the music starts on the device (silence when there is none).
  session.engine().System<engine::AudioSystem>().SetBackend(std::make_unique<engine::OpenAlAudio>());
  StoryPrinter story(session, out);
  // Before the first frame: the recording starts from the profile as it was.
  std::optional<content::TimelineRecorder> recorder;
  if (!options.recordFile.empty()) recorder.emplace(session.engine(), session.seed());
  if (!session.Start()) {
    std::fprintf(err, "holdline: %s\n", session.error().c_str());
    return 1;
  }
  stopAsked = false;
  const auto oldInt = std::signal(SIGINT, AskToStop);
  const auto oldTerm = std::signal(SIGTERM, AskToStop);
  const int result =
      engine::RunWindow(session.engine(), WindowFrontEnd(session, log, out, recorder ? &*recorder : nullptr));
  std::signal(SIGINT, oldInt);
  std::signal(SIGTERM, oldTerm);
  log.Flush();
  if (result != 0) {
    std::fprintf(err, "holdline: no window could be opened here; try ./play.sh --headless\n");
    return 1;
  }
  session.Finish();
  story.Flush();
  std::fprintf(out, "%s\n", session.SummaryLine().c_str());
  if (recorder) {
    if (!WriteRecording(options.recordFile, recorder->Text(), err)) return 1;
    std::fprintf(out, "Recorded %zu frames to %s; replay them with: holdline --headless --replay %s\n",
                 recorder->frames(), options.recordFile.c_str(), options.recordFile.c_str());
  }
  return 0;
}

}  // namespace app
