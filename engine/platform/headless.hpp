// The headless front end: steps the engine at a fixed frame time and takes injected input.
// Every test and the autopilot drive the game through it.
//
// Run takes the front-end description (front_end.hpp) as the window and the page do: each frame
// is beforeFrame, the frame, afterFrame, until done() holds. Step never runs the hooks, so the
// frames a hook steps itself (an autopilot's tap) are plain frames.
#pragma once

#include "engine/core/engine.hpp"
#include "engine/platform/front_end.hpp"

namespace engine {

class HeadlessDriver {
 public:
  explicit HeadlessDriver(Engine& engine, float frameTime = 1.0f / 60.0f);

  // Sets the screen to the description's size, installs its back ends, then runs its frames
  // until done() holds or maxFrames ran (no done: maxFrames). Returns whether done() held.
  bool Run(FrontEndDesc frontEnd, int maxFrames);

  // Runs frames at the frame time.
  void Step(int frames = 1);
  // Runs as many frames as it takes for this much real time to pass (at least one).
  void StepSeconds(float seconds);
  // Runs frames until pred holds or maxSeconds pass; returns whether pred held.
  template <class Pred>
  bool StepUntil(Pred pred, float maxSeconds) {
    const int frames = FramesFor(maxSeconds);
    for (int i = 0; i < frames; ++i) {
      if (pred()) return true;
      Step();
    }
    return pred();
  }

  // The primary pointer, in pixels from the bottom left.
  void PointerDown(Vec2 position);
  void PointerDown() { PointerDown(pointer_); }
  void PointerMove(Vec2 position);
  void PointerUp();
  // Down and up at position, a frame apart.
  void Tap(Vec2 position);
  // Holds the pointer for this long, then releases it.
  void Hold(float seconds);
  // Pressed and released before the next frame: reads as pressed for one frame.
  void PressKey(Key key);
  void SetScreenSize(Vec2 size);
  Vec2 ScreenCentre() const;

  float frameTime() const { return frameTime_; }
  void SetFrameTime(float t) { frameTime_ = t; }
  Engine& engine() { return engine_; }

 private:
  int FramesFor(float seconds) const;
  Engine& engine_;
  float frameTime_;
  Vec2 pointer_{540.0f, 960.0f};
};

}  // namespace engine
