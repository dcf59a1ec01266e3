/*
 * Keeps a screen-space canvas's transform matched to the screen size and its scaling settings. The
 * setters only store a changed value and mark the transform, so that the event system's remembered
 * walks notice; Refresh does the actual placing. Enabling registers the canvas with the event
 * system and disabling removes it.
 */
#include "engine/ui/canvas.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

Canvas::Canvas(const CanvasDesc& desc) : desc_(desc) {}

void Canvas::OnCreate() {
  if (RectTransform* rt = GetComponent<RectTransform>()) rt->SetOwnCanvas(this);
  // Runs the constructor's unchecked values through the setters: good ones equal what is stored
  // and return early, bad ones are replaced.
  SetReferenceResolution(desc_.referenceResolution);
  SetMatchWidthOrHeight(desc_.matchWidthOrHeight);
  Refresh();
}

void Canvas::OnEnable() {
  stamp_ = EventSystem::Get().Add(this);
  Refresh();
}

void Canvas::OnDisable() { EventSystem::Get().Remove(this); }

void Canvas::SetReferenceResolution(Vec2 resolution) {
  // Written as a negated test so that NaN is refused too.
  if (!(resolution.x > 0.0f && resolution.y > 0.0f)) {
    log::Warning("Canvas on '" + gameObject().name() + "': reference resolution " +
                 std::to_string(resolution.x) + " x " + std::to_string(resolution.y) +
                 " is not positive; using 1080 x 1920");
    resolution = {1080.0f, 1920.0f};
  }
  if (resolution == desc_.referenceResolution) return;
  desc_.referenceResolution = resolution;
  transform().MarkChanged();
}

void Canvas::SetMatchWidthOrHeight(float match) {
  if (!(match >= 0.0f && match <= 1.0f)) {
    // Clamps 1.7 to 1, while NaN or an infinity becomes 0.5.
    const float use = std::isfinite(match) ? Clamp01(match) : 0.5f;
    log::Warning("Canvas on '" + gameObject().name() + "': match " + std::to_string(match) +
                 " is outside 0..1; using " + std::to_string(use));
    match = use;
  }
  if (match == desc_.matchWidthOrHeight) return;
  desc_.matchWidthOrHeight = match;
  transform().MarkChanged();
}

void Canvas::SetExpand(bool expand) {
  if (expand == desc_.expand) return;
  desc_.expand = expand;
  transform().MarkChanged();
}

void Canvas::SetSortingOrder(int order) {
  if (order == desc_.sortingOrder) return;
  desc_.sortingOrder = order;
  transform().MarkChanged();
  // The sorted canvas list is cached, so it has to be told; Current() avoids creating an event
  // system just for this.
  if (EventSystem* events = EventSystem::Current()) events->MarkOrderChanged();
}

Vec2 Canvas::ScreenSize() const {
  const Input* input = Input::Current();
  const Vec2 s = input ? input->ScreenSize() : Vec2(1080.0f, 1920.0f);
  // At least one pixel a side keeps the logarithms finite and the scale factor above zero for the
  // divisions by it.
  return {std::max(s.x, 1.0f), std::max(s.y, 1.0f)};
}

float Canvas::scaleFactor() const {
  const Vec2 screen = ScreenSize();
  const Vec2 ref = desc_.referenceResolution;
  if (desc_.expand) return std::min(screen.x / ref.x, screen.y / ref.y);
  const float logW = std::log2(screen.x / ref.x);
  const float logH = std::log2(screen.y / ref.y);
  // A 2160 x 1920 screen against 1080 x 1920 gives logs 1 and 0; match 0.5 makes 2^0.5, about
  // 1.41.
  return std::exp2(LerpUnclamped(logW, logH, desc_.matchWidthOrHeight));
}

Vec2 Canvas::size() const { return ScreenSize() / scaleFactor(); }

bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (const Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled()) return false;
  return true;
}

void Canvas::Refresh() {
  // A nested canvas keeps its own place; only a root follows the screen.
  if (!isRootCanvas()) return;
  Transform& t = transform();
  const Vec2 screen = ScreenSize();
  const float f = scaleFactor();
  const Vec3 centre{screen.x * 0.5f, screen.y * 0.5f, 0.0f};
  // Each write is skipped when nothing differs, since a moved transform counts as changed and
  // would make the walks run again.
  if (t.position() != centre) t.SetPosition(centre);
  if (t.rotation() != Identity()) t.SetRotation(Identity());
  if (t.localScale() != Vec3(f)) t.SetLocalScale(Vec3(f));
}

}  // namespace engine
