// A rectangle for UI layout, on an ordinary object whose Transform hierarchy stays the parent
// chain. Sizes and positions are in canvas units.
//
//   anchorMin, anchorMax  fractions of the parent's rectangle; together the anchor box
//   pivot                 fraction of this rectangle that its transform's position marks
//   sizeDelta             size minus the anchor box's size (the size itself when the anchors meet)
//   anchoredPosition      pivot relative to the anchor reference point, which is the point of the
//                         anchor box at the pivot's fractions
//
// The parent rectangle is the parent's RectTransform, else the parent's Canvas, else a point at
// the parent's origin. A RectTransform on a Canvas's own object is the whole canvas.
//
// The transform's local x and y follow from these (local z is left alone). Moving the transform
// directly (a tween, SetParent keeping the world position, a popup placed by local position) is
// taken in: the anchored position follows the transform on the next read. Before the first layout
// a transform that is still at its local origin takes the anchored position; one that was already
// moved keeps its place. Every read here is current; transforms of objects nobody reads are
// brought up to date once a frame by the event system (after a screen resize, for example).
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/math.hpp"
#include "engine/ui/rect.hpp"

namespace engine {

class Canvas;
class Graphic;

// What the event system's walks last found below one RectTransform (its object and subtree). An
// entry holds while the subtree's change stamp stays at or below its clock and the walk brings
// the same inputs; a child whose own stamp is at or below the clock is as the walk left it. See
// EventSystem. Only the walks read or write it.
struct UIWalkMemo {
  bool laidOut = false;
  std::uint64_t laidOutAt = 0;  // Transform::ChangeClock() after the subtree was laid out
  Rect laidOutIn;               // the parent rectangle it was laid out in
  Rect laidOutRect;             // and the rectangle it had then

  bool hitKnown = false;
  std::uint64_t hitAt = 0;  // Transform::ChangeClock() when the hit was looked for
  Rect hitIn;               // the parent rectangle and the point in the parent's space
  Vec3 hitPoint{0.0f};
  Ref<Graphic> hit;             // the graphic hit, or none
  bool childrenMissed = false;  // every child was searched at hitRect / hitLocal and none was hit
  Rect hitRect;                 // its own rectangle and the point in its own space then
  Vec3 hitLocal{0.0f};

  bool targetsKnown = false;
  std::uint64_t targetsAt = 0;  // Transform::ChangeClock() when looked for
  bool targets = false;         // an enabled raycast target on an active object at or below
};

struct RectTransformDesc {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0.0f, 0.0f};
  Vec2 sizeDelta{100.0f, 100.0f};
};

class RectTransform : public Component {
 public:
  explicit RectTransform(const RectTransformDesc& desc = {});

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  // An axis whose min lies above its max is logged and swapped.
  void SetAnchors(Vec2 min, Vec2 max);
  void SetAnchorMin(Vec2 min) { SetAnchors(min, anchorMax_); }
  void SetAnchorMax(Vec2 max) { SetAnchors(anchorMin_, max); }
  Vec2 pivot() const { return pivot_; }
  void SetPivot(Vec2 pivot);
  Vec2 anchoredPosition() const;
  void SetAnchoredPosition(Vec2 position);
  Vec2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vec2 size);
  // Corners relative to their anchors: lower left and upper right.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void SetOffsetMin(Vec2 offset);
  void SetOffsetMax(Vec2 offset);

  Vec2 size() const;
  // The rectangle in its own space, relative to the pivot (canvas units, before scale).
  Rect rect() const;
  // The corners in world space - screen pixels under a canvas: lower left, upper left, upper
  // right, lower right. Scale and rotation of the chain are included.
  std::array<Vec3, 4> WorldCorners() const;
  // Bounds of the world corners in screen pixels from the bottom left.
  Rect ScreenRect() const;
  // The same in canvas units from the canvas's bottom left.
  Rect CanvasRect() const;
  // Between screen pixels and this rectangle's own space (relative to the pivot).
  Vec2 ScreenToLocalPoint(Vec2 screen) const;
  Vec2 LocalToScreenPoint(Vec2 local) const;
  bool ContainsScreenPoint(Vec2 screen) const;

  // The canvas this lies under (or on), or null.
  Canvas* canvas() const;
  // Writes the transform's local position from the layout now.
  void Layout() const;

  // The same for walks down the tree that already know the parent's rectangle (in the parent's
  // own space), so nothing is looked up above.
  Rect RectIn(const Rect& parent) const;
  void LayoutIn(const Rect& parent) const;
  // Called by a Canvas on the same object.
  void SetOwnCanvas(Canvas* canvas);
  // The event system's memo of its walks below this object.
  UIWalkMemo& walkMemo() const { return memo_; }

  void OnCreate() override;

 private:
  Canvas* OwnCanvas() const;
  Rect ParentRect() const;
  void LayoutChain() const;     // this and every RectTransform and Canvas above it
  void LayoutChildren() const;  // every RectTransform below, after this one's rectangle changed
  void CheckAnchors();

  Vec2 anchorMin_, anchorMax_, pivot_, sizeDelta_;
  Ref<Canvas> ownCanvas_;
  bool ownCanvasKnown_ = false;            // looked up once created; until then looked up on every use
  mutable Vec2 anchored_;                  // follows the transform when it is moved directly
  mutable Vec2 writtenLocal_{0.0f, 0.0f};  // local x, y as last written by layout
  mutable UIWalkMemo memo_;
};

}  // namespace engine
