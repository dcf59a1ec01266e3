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

void Input::LosePointer() {
  if (pointer_.raw) pointer_.Feed(false);
  for (auto& k : keys_)
    if (k.raw) k.Feed(false);
}

void Input::Sample() {
  pointer_.Sample();
  for (auto& k : keys_) k.Sample();
  if (owner_) {
    down_ = held_ = false;
    up_ = releaseOwed_;
    releaseOwed_ = false;
    owner_->OnOwnedPointer(*this);  // last: it may give the pointer back
    return;
  }
  down_ = pointer_.down;
  held_ = pointer_.held;
  up_ = pointer_.up;
  if (swallowPress_) {
    // The owner's press ends unseen; a press after it (went down since) is the game's.
    swallowPress_ = false;
    if (!pointer_.down) {
      down_ = held_ = up_ = false;
      swallowPress_ = pointer_.raw;
    } else {
      up_ = !pointer_.raw;  // the owner's release is not this press's
    }
  }
}

void Input::CapturePointer(PointerOwner* owner) {
  if (!owner || owner == owner_) return;
  if (!owner_) releaseOwed_ = held_;
  owner_ = owner;
  down_ = held_ = false;
}

void Input::ReleasePointer(const PointerOwner* owner) {
  if (!owner_ || owner_ != owner) return;
  owner_ = nullptr;
  releaseOwed_ = false;
  swallowPress_ = pointer_.held || pointer_.raw;
}

}  // namespace engine
