// The primary pointer (first touch or left mouse button) and a few keys, as the game reads them.
//
// A front end or a test feeds raw events (Feed*); the engine samples them once a frame, so a press
// and release that both fall between two frames still read as "went down" and "released" in the
// next frame. Positions are pixels from the bottom left of the screen.
#pragma once

#include <array>
#include <cstdint>

#include "engine/math/math.hpp"

namespace engine {

enum class Key : std::uint8_t { Space, Escape, Enter, Left, Right, Up, Down, Count };

class Input {
 public:
  // Frame readings (valid after the engine sampled the frame).
  bool PointerDown() const { return down_; }       // went down this frame
  bool PointerHeld() const { return held_; }       // is down now
  bool PointerUp() const { return up_; }           // released this frame
  Vec2 PointerPosition() const { return position_; }
  bool KeyDown(Key k) const { return keys_[Index(k)].down; }  // pressed this frame
  bool KeyHeld(Key k) const { return keys_[Index(k)].held; }
  bool KeyUp(Key k) const { return keys_[Index(k)].up; }
  Vec2 ScreenSize() const { return screen_; }
  float ScreenWidth() const { return screen_.x; }
  float ScreenHeight() const { return screen_.y; }

  // Raw events from a front end or a test.
  void FeedPointer(bool pressed, Vec2 position);
  void FeedPointerMove(Vec2 position);
  void FeedKey(Key k, bool pressed);
  void SetScreenSize(Vec2 size) { screen_ = size; }

  // Turns the events since the last call into this frame's readings.
  void Sample();

  // The input of the running engine (set by the engine); null when none runs.
  static Input* Current() { return current_; }
  static void SetCurrent(Input* input) { current_ = input; }

 private:
  struct Button {
    bool raw = false;          // last fed state
    bool pressedEvent = false; // a press was fed since the last sample
    bool releasedEvent = false;
    bool down = false, held = false, up = false;
    void Feed(bool pressed);
    void Sample();
  };
  static constexpr std::size_t Index(Key k) { return static_cast<std::size_t>(k); }

  Button pointer_;
  bool down_ = false, held_ = false, up_ = false;
  Vec2 position_{0.0f, 0.0f};
  Vec2 screen_{1080.0f, 1920.0f};
  std::array<Button, static_cast<std::size_t>(Key::Count)> keys_{};
  inline static Input* current_ = nullptr;
};

}  // namespace engine
