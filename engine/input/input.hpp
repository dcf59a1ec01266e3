// The primary pointer (first touch or left mouse button) and a few keys, as the game reads them.
//
// A front end or a test feeds raw events (Feed*); the engine samples them once a frame, so a press
// and release that both fall between two frames still read as "went down" and "released" in the
// next frame. Positions are pixels from the bottom left of the screen.
//
// Something drawn over the whole screen (a full-screen ad) may take the pointer from the game
// while it shows (CapturePointer): the game's readings then say not down, held or up, and the
// owner hears the real pointer once a frame, right after sampling.
#pragma once

#include <array>
#include <cstdint>

#include "engine/math/math.hpp"

namespace engine {

enum class Key : std::uint8_t { Space, Escape, Enter, Left, Right, Up, Down, Count };

class Input;

// The owner of a captured pointer. Not owned by Input: it releases the pointer before it goes.
class PointerOwner {
 public:
  // Called from Input::Sample with this frame's readings; read the Raw* ones. May release.
  virtual void OnOwnedPointer(const Input& input) = 0;

 protected:
  ~PointerOwner() = default;
};

class Input {
 public:
  // Frame readings (valid after the engine sampled the frame).
  bool PointerDown() const { return down_; }       // went down this frame
  bool PointerHeld() const { return held_; }       // is down now
  bool PointerUp() const { return up_; }           // released this frame
  Vec2 PointerPosition() const { return position_; }
  // The real pointer, whoever owns it (what an owner reads).
  bool RawPointerDown() const { return pointer_.down; }
  bool RawPointerHeld() const { return pointer_.held; }
  bool RawPointerUp() const { return pointer_.up; }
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
  // The front end lost the pointer and keys (focus gone, page hidden): whatever was held reads
  // as released, since no release event will come.
  void LosePointer();
  void SetScreenSize(Vec2 size) { screen_ = size; }

  // Turns the events since the last call into this frame's readings.
  void Sample();

  // Takes the pointer from the game for owner (replacing an earlier owner) at once. A pointer
  // the game read as held reads one release in the next frame, so readers let go.
  void CapturePointer(PointerOwner* owner);
  // Gives the pointer back when owner has it. A press still held then stays the owner's: the
  // game reads nothing of it, its release included; the next press is the game's again.
  void ReleasePointer(const PointerOwner* owner);
  bool PointerCaptured() const { return owner_ != nullptr; }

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
  PointerOwner* owner_ = nullptr;
  bool releaseOwed_ = false;   // the game read the pointer held when it was captured
  bool swallowPress_ = false;  // the press under way when it was given back is not the game's
  Vec2 screen_{1080.0f, 1920.0f};
  std::array<Button, static_cast<std::size_t>(Key::Count)> keys_{};
  inline static Input* current_ = nullptr;
};

}  // namespace engine
