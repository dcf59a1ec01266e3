// The UI's side of the frame, one per engine: it knows the enabled canvases, keeps their layout
// current, finds what the pointer is over and works buttons and sliders with the primary pointer
// (Input::Current()). It runs after Update each frame (EngineSystem::AfterUpdate).
//
// The walks (hits, drawing, layout) carry each parent's rectangle, transform and groups down the
// tree, so a walk costs at most one visit per object. UI is flat: rotations other than about z
// are not accounted for in hits. An object shows at most 8 graphics.
//
// What the layout and hit walks found is kept on each RectTransform (UIWalkMemo) with the
// Transform change clock, and a subtree is walked again only when its subtreeChangeStamp passed
// that clock or what it got from above changed (the parent's rectangle, the point): a frame in
// which nothing under a canvas changed and the pointer stood still costs a few checks per
// canvas, and one that moved a needle walks the path down to it. So everything a walk reads
// marks the object when it changes (Transform::MarkChanged): the transforms themselves, activity,
// components coming, going or being enabled, sibling order, and the UI setters (RectTransform's
// anchors, pivot, size, offsets and anchored position; CanvasGroup's alpha, interactable and
// blocksRaycasts; Graphic's raycastTarget and blocksPointer; Selectable's interactable; Canvas's
// reference, match, expand and sortingOrder). A new UI setting a walk reads must mark too. The
// screen size is read afresh on every walk (Canvas::Refresh moves the canvas when it changed).
// Colours, fills and texts are only drawn: the draw walk keeps nothing, and no layout depends
// on them.
//
// Hits: canvases are searched from the top one down (higher sortingOrder first, later enabled
// first on ties), and within a canvas from the top of the drawing down (later siblings and
// children before their parent). The first graphic that is enabled, active, a raycast target,
// not under a canvas group that stops raycasts, and whose rectangle holds the point is the hit;
// it belongs to the first enabled Button or Slider on its object or above it.
//
// Taps: the pointer going down on a control that is interactable presses it; coming up over the
// same control clicks it (a Button raises onClick). Nothing else is clicked: a press that starts
// on a non-interactable control, or outside every control, does nothing, and so does a release
// elsewhere. A pressed slider follows the pointer while it is held.
//
// Pointer over UI (IsPointerOverUI), the test gameplay input uses to ignore touches meant for the
// UI: true when the hit at the pointer's position belongs to an interactable control, or when the
// hit graphic is marked blocksPointer. False with no hit, and false over plain panels - graphics
// that belong to no interactable control and are not marked - even though those still hide what
// lies under them from taps. The pointer's last position counts whether or not it is held.
//
// While something over the whole screen owns the pointer (Input::CapturePointer, a full-screen
// ad), no control is pressed or clicked - one pressed when the pointer was taken is let go
// without a click - and the pointer is over no UI: the game reads it as released (Input), so
// gameplay that leaves its state alone over UI lets go as it does for a lifted finger.
//
// IsPointerOverUI is asked several times a frame by gameplay; its answer is worked out once per
// frame and pointer position, so a change to the UI later in the same frame counts from the next.
// Raycast, PointerOverUI and the taps are always current: a change counts at the next call.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/color.hpp"
#include "engine/math/math.hpp"
#include "engine/ui/rect.hpp"

namespace engine {

class Canvas;
class Graphic;
class Selectable;

// One graphic as the renderer draws it this frame.
struct UIDrawItem {
  Graphic* graphic = nullptr;   // its kind and data (Image, Text...); valid for this frame
  Color color;                  // colour with the control's tint and the groups' alpha applied
  std::array<Vec3, 4> corners;  // screen pixels: lower left, upper left, upper right, lower right
  Rect rect;                    // its own rectangle around the pivot, canvas units
};

class EventSystem : public EngineSystem {
 public:
  // The event system of the running engine: Current() is null when none runs or none was made
  // yet; Get() makes one (asserting that an engine runs).
  static EventSystem* Current();
  static EventSystem& Get();

  // The rule above, at the current pointer position; false when no engine or no UI runs, and
  // while the pointer is captured.
  static bool IsPointerOverUI();
  // PointerOverUI at screen, remembered for the rest of this frame at that position.
  bool PointerOverUIThisFrame(Vec2 screen) const;
  bool PointerOverUI(Vec2 screen) const;

  // The topmost graphic that takes the pointer at this screen point, or null.
  Graphic* Raycast(Vec2 screen) const;
  // The first enabled control on the graphic's object or above it, or null.
  static Selectable* ControlOf(const Graphic* graphic);
  // The control being pressed, or null.
  Selectable* pressed() const { return pressed_.Get(); }

  // Every drawn graphic of every enabled root canvas, back to front (the renderer's order); out
  // is cleared. Lays out first what changed.
  void CollectDrawList(std::vector<UIDrawItem>& out) const;
  // Brings every RectTransform under the canvases up to date (done each frame, and before each
  // draw walk; a hit walk lays out what it visits); what did not change since it was laid out is
  // skipped.
  void LayoutAll() const;

  // Root canvases in drawing order (bottom first).
  const std::vector<Canvas*>& canvases() const;

  // Registration, for Canvas.
  std::uint64_t Add(Canvas* canvas);
  void Remove(Canvas* canvas);
  void MarkOrderChanged() { orderDirty_ = true; }

  void AfterUpdate(float dt) override;

 private:
  void HandlePointer();

  std::vector<Canvas*> registered_;
  mutable std::vector<Canvas*> ordered_;
  mutable bool orderDirty_ = false;
  std::uint64_t nextStamp_ = 0;
  Ref<Selectable> pressed_;
  Vec2 lastPointer_{0.0f, 0.0f};
  mutable std::int64_t overFrame_ = -1;  // the frame overAnswer_ was worked out in
  mutable Vec2 overPosition_{0.0f, 0.0f};
  mutable bool overAnswer_ = false;
};

}  // namespace engine
