/*
 * Works out a UI rectangle's size from its anchors and keeps its Transform's local x and y in step
 * with them. Sizes come from above: rect() asks ParentRect(), which climbs parent by parent until
 * a canvas or a plain object ends the climb. Positions are written by LayoutIn(), which also
 * compares the transform with writtenLocal_ to notice direct moves. Setters that affect the
 * position lay out before and after changing their field, and screen queries first bring the whole
 * chain above up to date.
 */
#include "engine/ui/rect_transform.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/canvas.hpp"

namespace engine {

namespace {
Vec2 XY(const Vec3& v) { return {v.x, v.y}; }
// A scale near zero on x or y leaves the transform with no usable inverse, so a screen point could
// not be mapped back into the rectangle.
bool Collapsed(const Transform& t) {
  const Vec3 s = t.lossyScale();
  return std::abs(s.x) < kEpsilon || std::abs(s.y) < kEpsilon;
}
}  // namespace

RectTransform::RectTransform(const RectTransformDesc& desc)
    : anchorMin_(desc.anchorMin),
      anchorMax_(desc.anchorMax),
      pivot_(desc.pivot),
      sizeDelta_(desc.sizeDelta),
      anchored_(desc.anchoredPosition) {}

void RectTransform::OnCreate() {
  // The canvas has to be known and the anchors put in order before Layout() uses both.
  SetOwnCanvas(gameObject().GetComponent<Canvas>());
  CheckAnchors();
  Layout();
}

// Being switched on or off changes what the walks find; the engine marks the object before the
// hooks run, and this marks again once the switch is complete.

void RectTransform::SetOwnCanvas(Canvas* canvas) {
  ownCanvas_ = canvas;
  ownCanvasKnown_ = true;
}

void RectTransform::CheckAnchors() {
  for (int axis = 0; axis < 2; ++axis) {
    if (anchorMin_[axis] <= anchorMax_[axis]) continue;
    log::Warning("RectTransform on '" + gameObject().name() + "': anchor min " +
                 std::to_string(anchorMin_[axis]) + " above max " + std::to_string(anchorMax_[axis]) +
                 " on " + (axis == 0 ? "x" : "y") + "; swapped");
    std::swap(anchorMin_[axis], anchorMax_[axis]);
  }
}

Canvas* RectTransform::OwnCanvas() const {
  // After creation the cached reference answers, so a canvas added later counts once
  // SetOwnCanvas() is called.
  return ownCanvasKnown_ ? ownCanvas_.Get() : gameObject().GetComponent<Canvas>();
}

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

Rect RectTransform::ParentRect() const {
  const Transform* p = transform().parent();
  if (!p) return {};
  const GameObject& g = p->gameObject();
  if (const RectTransform* rt = g.GetComponent<RectTransform>()) return rt->rect();
  if (const Canvas* c = g.GetComponent<Canvas>()) {
    const Vec2 s = c->size();
    // The canvas's own space has its origin in the middle: a size of 800 by 600 gives a lower-left
    // corner of -400, -300.
    return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
  }
  return {};
}

Vec2 RectTransform::size() const { return rect().size(); }

Rect RectTransform::rect() const { return RectIn(ParentRect()); }

Rect RectTransform::RectIn(const Rect& parent) const {
  if (const Canvas* c = OwnCanvas()) {
    const Vec2 s = c->size();
    return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
  }
  // For a parent 800 wide, anchors 0.25 to 0.75 and a sizeDelta of -20, the width is 800 * 0.5 -
  // 20 = 380. With pivot 0.5 the left edge is then at -190.
  const Vec2 s = parent.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

void RectTransform::Layout() const {
  if (Canvas* c = OwnCanvas()) {
    c->Refresh();
    return;
  }
  LayoutIn(ParentRect());
}

void RectTransform::LayoutIn(const Rect& parent) const {
  if (Canvas* c = OwnCanvas()) {
    c->Refresh();
    return;
  }
  Transform& t = transform();
  const Vec3 local = t.localPosition();
  // With anchors 0.25 to 0.75 and pivot 0 the reference is 0.25; in a parent running from -400 to
  // 400 that puts the offset at -200.
  const Vec2 reference = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
  const Vec2 offset = parent.min() + reference * parent.size();    // the anchor reference point
  // With offset 100, a tween that puts x at 130 turns the anchored position into 30, and the
  // layout below then agrees with the tween instead of undoing it.
  if (XY(local) != writtenLocal_) anchored_ = XY(local) - offset;  // moved directly: take it in
  const Vec2 want = offset + anchored_;
  if (want != XY(local)) t.SetLocalPosition({want.x, want.y, local.z});
  writtenLocal_ = want;
}

void RectTransform::LayoutChain() const {
  // Going upwards works because rect() depends on anchors and sizes, not on transform positions,
  // so a child's layout does not need its parent placed first.
  for (const Transform* t = &transform(); t; t = t->parent()) {
    const GameObject& g = t->gameObject();
    if (const RectTransform* rt = g.GetComponent<RectTransform>())
      rt->Layout();
    else if (Canvas* c = g.GetComponent<Canvas>())
      c->Refresh();
  }
}

void RectTransform::LayoutChildren() const {
  for (const Transform* child : transform().children()) {
    // A child without a RectTransform ends the descent: what lies below it takes its parent
    // rectangle from that child, not from this one.
    if (const RectTransform* rt = child->gameObject().GetComponent<RectTransform>()) {
      rt->Layout();
      rt->LayoutChildren();
    }
  }
}

Vec2 RectTransform::anchoredPosition() const {
  Layout();
  return anchored_;
}

// The setters mark the object when a value changes: the event system's walks keep what they found
// until something below a canvas marks. The layout calls stay as they are either way.
void RectTransform::SetAnchoredPosition(Vec2 position) {
  // Takes in any direct move first. Otherwise the second Layout() would still see that move and
  // replace the new position with it.
  Layout();
  const bool changed = position != anchored_;
  anchored_ = position;
  Layout();
  if (changed) transform().MarkChanged();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  // A pending direct move must be turned into an anchored position against the old anchors, before
  // they change.
  Layout();
  const bool changed = min != anchorMin_ || max != anchorMax_;
  anchorMin_ = min;
  anchorMax_ = max;
  CheckAnchors();
  Layout();
  LayoutChildren();
  if (changed) transform().MarkChanged();
}

void RectTransform::SetPivot(Vec2 pivot) {
  Layout();
  const bool changed = pivot != pivot_;
  pivot_ = pivot;
  Layout();
  LayoutChildren();
  if (changed) transform().MarkChanged();
}

void RectTransform::SetSizeDelta(Vec2 size) {
  const bool changed = size != sizeDelta_;
  sizeDelta_ = size;
  // The position does not depend on sizeDelta, so this transform stays put, but the children's
  // parent rectangle has changed.
  LayoutChildren();
  if (changed) transform().MarkChanged();
}

Vec2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
Vec2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (Vec2(1.0f) - pivot_); }

void RectTransform::SetOffsetMin(Vec2 offset) {
  const Vec2 change = offset - offsetMin();
  // Keeps the upper-right corner fixed. With size 100, pivot 0.5 and position 10 the offsets are
  // -40 and 60; setting the minimum to -60 gives change -20, size 120 and position 0, so the
  // maximum is still 60.
  sizeDelta_ -= change;
  SetAnchoredPosition(anchored_ + change * (Vec2(1.0f) - pivot_));
  LayoutChildren();
  if (change != Vec2(0.0f)) transform().MarkChanged();
}

void RectTransform::SetOffsetMax(Vec2 offset) {
  const Vec2 change = offset - offsetMax();
  sizeDelta_ += change;
  // Here the lower-left corner stays: from the same start, a maximum of 80 gives size 120 and
  // position 20, so the minimum remains -40.
  SetAnchoredPosition(anchored_ + change * pivot_);
  LayoutChildren();
  if (change != Vec2(0.0f)) transform().MarkChanged();
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
  LayoutChain();
  const Rect r = rect();
  const Transform& t = transform();
  return {t.TransformPoint({r.x, r.y, 0.0f}), t.TransformPoint({r.x, r.y + r.height, 0.0f}),
          t.TransformPoint({r.x + r.width, r.y + r.height, 0.0f}),
          t.TransformPoint({r.x + r.width, r.y, 0.0f})};
}

Rect RectTransform::ScreenRect() const {
  const auto corners = WorldCorners();
  Vec2 lo = XY(corners[0]);
  Vec2 hi = lo;
  // Under rotation or negative scale any corner can be the outermost, so each one is compared.
  for (const Vec3& c : corners) {
    lo = glm::min(lo, XY(c));
    hi = glm::max(hi, XY(c));
  }
  return Rect::FromMinMax(lo, hi);
}

Rect RectTransform::CanvasRect() const {
  const Rect r = ScreenRect();
  const Canvas* c = canvas();
  const float f = c ? c->scaleFactor() : 1.0f;
  return {r.x / f, r.y / f, r.width / f, r.height / f};
}

Vec2 RectTransform::ScreenToLocalPoint(Vec2 screen) const {
  LayoutChain();
  const Transform& t = transform();
  // Uses the transform's own world z so that, for an unrotated rectangle, the point lies in its
  // plane.
  return XY(t.InverseTransformPoint({screen.x, screen.y, t.position().z}));
}

Vec2 RectTransform::LocalToScreenPoint(Vec2 local) const {
  LayoutChain();
  return XY(transform().TransformPoint({local.x, local.y, 0.0f}));
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
  if (Collapsed(transform())) return false;
  return rect().Contains(ScreenToLocalPoint(screen));
}

}  // namespace engine
