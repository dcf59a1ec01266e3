// Records what a person does as an input timeline (input_timeline.hpp) that replays the run
// exactly: the seed, the screen and the store the run started from, every press, move (while
// down) and release in the frame it was read in, each frame's length and the end.
//
//   content::TimelineRecorder recorder(engine, seed);  // before the run's first frame
//   frontEnd.afterFrame = [&] { recorder.AfterFrame(); };
//   Save(recorder.Text());                              // at any time: the run so far
//
// It reads the frame's input readings after the frame (the real pointer's, so a press an ad
// took is kept too), never the front end's events: whatever fed them, the replay feeds the same
// readings to the same frames. Times count from the run's start, written to the microsecond.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"

namespace content {

class TimelineRecorder {
 public:
  // Starts from the engine's state now: its screen and store (so make it before the run's first
  // frame, which the replay runs again). The frames it reads are those after that first one.
  // The engine must outlive the recorder.
  TimelineRecorder(engine::Engine& engine, std::uint64_t seed);

  // Reads the frame that just ran (call after each frame of the run).
  void AfterFrame();
  // A letter key went down before the coming frame (call it for the letters the program took).
  void Letter(char letter);
  // The timeline so far, ending at the end of the last frame read.
  std::string Text() const;
  std::size_t frames() const { return frameTimes_.size(); }

 private:
  // A frame in which the pointer both went down and up: what it was is known a frame later.
  struct Pending {
    std::string at;
    engine::Vec2 where;
    bool wasDown = false;
  };
  void Line(std::string line);
  static std::vector<std::string> Resolved(const Pending& pending, bool downAfter);

  engine::Engine& engine_;
  std::uint64_t seed_;
  std::string profile_;
  engine::Vec2 screen_;
  engine::Vec2 startScreen_;
  std::vector<std::string> lines_;
  std::vector<float> frameTimes_;
  double lastEnd_;
  bool down_ = false;  // as the replay will have it
  engine::Vec2 position_{0.0f, 0.0f};
  std::optional<Pending> pending_;
};

// The shortest text of a float that reads back as the same float ("0.0166666675" -> itself, 0.5 -> "0.5").
std::string ShortestFloat(float value);

}  // namespace content
