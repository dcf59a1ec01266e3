/*
 * Drives the engine without a window, in frames of a set length: Run calls the front end's hooks
 * around them, Step does not. Pointer and key events go straight into the engine's input, and the
 * last pointer position is kept so that a release needs none.
 */
#include "engine/platform/headless.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

HeadlessDriver::HeadlessDriver(Engine& engine, float frameTime) : engine_(engine), frameTime_(frameTime) {}

bool HeadlessDriver::Run(FrontEndDesc frontEnd, int maxFrames) {
  SetScreenSize(frontEnd.size);
  InstallBackends(engine_, frontEnd);
  const auto done = [&frontEnd] { return frontEnd.done && frontEnd.done(); };
  for (int frame = 0; frame < maxFrames && !done(); ++frame) {
    if (frontEnd.beforeFrame) frontEnd.beforeFrame();
    engine_.Frame(frameTime_);
    if (frontEnd.afterFrame) frontEnd.afterFrame();
  }
  // Asked once more, so a run that finishes on its last allowed frame counts as done.
  return done();
}

void HeadlessDriver::Step(int frames) {
  for (int i = 0; i < frames; ++i) engine_.Frame(frameTime_);
}

int HeadlessDriver::FramesFor(float seconds) const {
  // The small slack keeps float rounding from adding a frame: 0.1 s at 1/60 s gives 6 even if the
  // quotient lands just above it.
  return std::max(1, static_cast<int>(std::ceil(seconds / frameTime_ - 1e-4f)));
}

void HeadlessDriver::StepSeconds(float seconds) { Step(FramesFor(seconds)); }

void HeadlessDriver::PointerDown(Vec2 position) {
  pointer_ = position;
  engine_.input().FeedPointer(true, position);
}

void HeadlessDriver::PointerMove(Vec2 position) {
  pointer_ = position;
  engine_.input().FeedPointerMove(position);
}

void HeadlessDriver::PointerUp() { engine_.input().FeedPointer(false, pointer_); }

void HeadlessDriver::Tap(Vec2 position) {
  PointerDown(position);
  Step();
  PointerUp();
  Step();
}

void HeadlessDriver::Hold(float seconds) {
  PointerDown(pointer_);
  StepSeconds(seconds);
  PointerUp();
  Step();
}

void HeadlessDriver::PressKey(Key key) {
  engine_.input().FeedKey(key, true);
  engine_.input().FeedKey(key, false);
}

void HeadlessDriver::SetScreenSize(Vec2 size) { engine_.input().SetScreenSize(size); }

Vec2 HeadlessDriver::ScreenCentre() const { return engine_.input().ScreenSize() * 0.5f; }

}  // namespace engine
