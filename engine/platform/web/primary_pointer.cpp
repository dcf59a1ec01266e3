/*
 * Each handler checks source_ before it feeds Input, so a hold gives one press and one release
 * however many fingers or buttons join in. last_ keeps the newest converted position, because
 * Release is given none of its own.
 */
#include "engine/platform/web/primary_pointer.hpp"

namespace engine::web {

void PrimaryPointer::TouchStart(long id, Vec2 css) {
  // Released first, so Input sees the mouse go up before the finger goes down.
  if (source_ == Source::Mouse) Release();  // a finger wins over a mouse held at the same time
  if (source_ != Source::None) return;
  source_ = Source::Touch;
  touchId_ = id;
  last_ = layout_.ToScreen(css);
  input_.FeedPointer(true, last_);
}

void PrimaryPointer::TouchMove(long id, Vec2 css) {
  if (source_ != Source::Touch || id != touchId_) return;
  last_ = layout_.ToScreen(css);
  input_.FeedPointerMove(last_);
}

void PrimaryPointer::TouchEnd(long id, Vec2 css) {
  if (source_ != Source::Touch || id != touchId_) return;
  last_ = layout_.ToScreen(css);
  Release();
}

void PrimaryPointer::MouseDown(int button, Vec2 css) {
  if (button != 0 || source_ != Source::None) return;
  source_ = Source::Mouse;
  last_ = layout_.ToScreen(css);
  input_.FeedPointer(true, last_);
}

// Moves also pass while nothing is held, so hovering is reported; only a finger's hold blocks
// them.
void PrimaryPointer::MouseMove(Vec2 css) {
  if (source_ == Source::Touch) return;
  last_ = layout_.ToScreen(css);
  input_.FeedPointerMove(last_);
}

void PrimaryPointer::MouseUp(int button) {
  if (button == 0 && source_ == Source::Mouse) Release();
}

void PrimaryPointer::Release() {
  if (source_ == Source::None) return;
  source_ = Source::None;
  touchId_ = -1;
  input_.FeedPointer(false, last_);
}

}  // namespace engine::web
