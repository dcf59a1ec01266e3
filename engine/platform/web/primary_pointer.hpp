// Turns the browser's touches and mouse into the engine's one primary pointer. The first finger
// that touches while no pointer is down becomes the pointer; other fingers are ignored, and when
// the first one lifts (or the browser cancels it) the pointer is released. The left mouse button
// is the pointer on desktop browsers, except while a finger holds it. Positions arrive in CSS
// pixels from the canvas' top left and go to Input in pixels from its bottom left.
#pragma once

#include "engine/input/input.hpp"
#include "engine/platform/web/canvas_layout.hpp"

namespace engine::web {

class PrimaryPointer {
 public:
  explicit PrimaryPointer(Input& input) : input_(input) {}

  void SetLayout(const CanvasLayout& layout) { layout_ = layout; }

  void TouchStart(long id, Vec2 css);
  void TouchMove(long id, Vec2 css);
  void TouchEnd(long id, Vec2 css);  // also for a cancelled touch
  void MouseDown(int button, Vec2 css);
  void MouseMove(Vec2 css);
  void MouseUp(int button);
  // Lets go of whatever holds the pointer (the tab was hidden, the window lost focus).
  void Release();

  bool held() const { return source_ != Source::None; }

 private:
  enum class Source { None, Touch, Mouse };
  Input& input_;
  CanvasLayout layout_;
  Source source_ = Source::None;
  long touchId_ = -1;
  Vec2 last_{0.0f, 0.0f};  // screen pixels
};

}  // namespace engine::web
