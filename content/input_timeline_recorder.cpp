#include "content/input_timeline_recorder.hpp"

#include <cstdio>
#include <cstdlib>

#include "engine/prefs/prefs_codec.hpp"
#include "engine/prefs/prefs_store.hpp"

namespace content {

namespace {

std::string Seconds(double t) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6f", t);
  return text;
}

std::string Point(engine::Vec2 p) { return ShortestFloat(p.x) + " " + ShortestFloat(p.y); }

}  // namespace

std::string ShortestFloat(float value) {
  char text[64];
  for (int digits = 6; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  return text;
}

TimelineRecorder::TimelineRecorder(engine::Engine& engine, std::uint64_t seed)
    : engine_(engine),
      seed_(seed),
      profile_(engine::EncodePrefs(engine.System<engine::PrefsStore>().values())),
      screen_(engine.input().ScreenSize()),
      startScreen_(screen_),
      lastEnd_(engine.time().unscaledTime) {
  const engine::Input& input = engine.input();
  down_ = input.RawPointerHeld();
  position_ = input.PointerPosition();
}

void TimelineRecorder::Line(std::string line) { lines_.push_back(std::move(line)); }

void TimelineRecorder::Letter(char letter) {
  if (letter < 'A' || letter > 'Z') return;
  Line(std::string("key ") + letter + " " + Seconds(engine_.time().unscaledTime));
}

void TimelineRecorder::AfterFrame() {
  const engine::TimeState& time = engine_.time();
  const engine::Input& input = engine_.input();
  // The frame's start: the replay feeds before it.
  const std::string at = Seconds(time.unscaledTime - time.unscaledDeltaTime);
  frameTimes_.push_back(time.unscaledDeltaTime);
  lastEnd_ = time.unscaledTime;

  if (input.ScreenSize() != screen_) {
    screen_ = input.ScreenSize();
    Line("screen " + Point(screen_) + " " + at);
  }
  const engine::Vec2 where = input.PointerPosition();
  const bool pressed = input.RawPointerDown(), released = input.RawPointerUp();
  if (pending_) {
    // Whether the pointer was left down by the pending frame, told by this frame's events: a
    // press means it was up, a release that it was down, neither that it is as it is.
    const bool downAfter = pressed != released ? released : !pressed && input.RawPointerHeld();
    for (std::string& line : Resolved(*pending_, downAfter)) Line(std::move(line));
    down_ = downAfter;
    pending_.reset();
  }
  if (pressed && released) {
    // Both between two frames: a click, or a release and a press, or one more of either; the
    // next frame tells which.
    pending_ = Pending{at, where, down_};
  } else if (pressed) {
    if (down_) Line("up " + at);  // a guess that went wrong: the file still reads
    Line("down " + Point(where) + " " + at);
    down_ = true;
  } else if (released) {
    if (down_ && where != position_) Line("move " + Point(where) + " " + at);
    if (down_) Line("up " + at);
    down_ = false;
  } else if (down_ && where != position_) {
    Line("move " + Point(where) + " " + at);
  }
  position_ = where;
}

std::vector<std::string> TimelineRecorder::Resolved(const Pending& p, bool downAfter) {
  const std::string down = "down " + Point(p.where) + " " + p.at, up = "up " + p.at;
  if (!p.wasDown) return downAfter ? std::vector{down, up, down} : std::vector{down, up};
  return downAfter ? std::vector{up, down} : std::vector{up, down, up};
}

std::string TimelineRecorder::Text() const {
  std::string text = "# A run recorded by holdline; replay it with: holdline --headless --replay FILE\n";
  text += "from start\n";
  text += "seed " + std::to_string(seed_) + "\n";
  text += "screen " + Point(startScreen_) + "\n";
  text += "profile " + profile_ + "\n";
  for (const std::string& line : lines_) text += line + "\n";
  // A click in the last frame read: taken as the pointer left up.
  if (pending_)
    for (const std::string& line : Resolved(*pending_, false)) text += line + "\n";
  text += "end " + Seconds(lastEnd_) + "\n";
  // Runs of one length as D*N, a few dozen to a line.
  std::string line;
  int onLine = 0;
  for (std::size_t i = 0; i < frameTimes_.size();) {
    std::size_t j = i;
    while (j < frameTimes_.size() && frameTimes_[j] == frameTimes_[i]) ++j;
    line += " " + ShortestFloat(frameTimes_[i]);
    if (j - i > 1) line += "*" + std::to_string(j - i);
    i = j;
    if (++onLine == 24) {
      text += "frames" + line + "\n";
      line.clear();
      onLine = 0;
    }
  }
  if (!line.empty()) text += "frames" + line + "\n";
  return text;
}

}  // namespace content
