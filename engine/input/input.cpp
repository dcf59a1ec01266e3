#include "engine/input/input.hpp"

namespace engine {

void Input::Button::Feed(bool pressed) {
  if (pressed && !raw) pressedEvent = true;
  if (!pressed && raw) releasedEvent = true;
  raw = pressed;
}

void Input::Button::Sample() {
  down = pressedEvent;
  up = releasedEvent;
  // A tap that fell between two frames reads as held for the frame it went down in.
  held = raw || (pressedEvent && releasedEvent);
  pressedEvent = releasedEvent = false;
}

void Input::FeedPointer(bool pressed, Vec2 position) {
  position_ = position;
  pointer_.Feed(pressed);
}

void Input::FeedPointerMove(Vec2 position) { position_ = position; }

void Input::FeedKey(Key k, bool pressed) { keys_[Index(k)].Feed(pressed); }

void Input::Sample() {
  pointer_.Sample();
  down_ = pointer_.down;
  held_ = pointer_.held;
  up_ = pointer_.up;
  for (auto& k : keys_) k.Sample();
}

}  // namespace engine
