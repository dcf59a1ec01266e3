// The root of a screen-space UI: everything under it (through the transform hierarchy) is laid
// out by RectTransforms in canvas units and drawn over the 3D view.
//
// Scaling: canvas units are screen pixels divided by the scale factor
//   scaleFactor = 2 ^ lerp(log2(screenW / refW), log2(screenH / refH), matchWidthOrHeight)
// so with match 0 the canvas is always refW units wide, with 1 always refH units high, and in
// between the two ratios are blended in log space (0.5 is their geometric mean). At the reference
// resolution the factor is 1 whatever the match. With `expand` on, the match is ignored and
//   scaleFactor = min(screenW / refW, screenH / refH)
// so the whole reference rectangle always fits on screen: a tall phone gets a taller canvas, a
// wide window a wider one, and nothing laid out within the reference falls off either edge.
//
// A canvas owns its transform: it sits at the screen's centre (in pixels) with the scale factor
// as its scale, so the world position of anything under it is in screen pixels from the bottom
// left. Keep canvases at the root. Canvases draw in increasing sortingOrder, ties in the order
// they were enabled; a canvas under another canvas is drawn as part of that one's tree.
#pragma once

#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/math/math.hpp"

namespace engine {

struct CanvasDesc {
  Vec2 referenceResolution{1080.0f, 1920.0f};
  float matchWidthOrHeight = 0.5f;  // 0 width .. 1 height
  int sortingOrder = 0;
  bool expand = false;  // fit the whole reference on screen, whatever the shape
};

class Canvas : public Component {
 public:
  explicit Canvas(const CanvasDesc& desc = {});

  Vec2 referenceResolution() const { return desc_.referenceResolution; }
  void SetReferenceResolution(Vec2 resolution);  // both sides above 0
  float matchWidthOrHeight() const { return desc_.matchWidthOrHeight; }
  void SetMatchWidthOrHeight(float match);  // kept within 0..1
  bool expand() const { return desc_.expand; }
  void SetExpand(bool expand);
  int sortingOrder() const { return desc_.sortingOrder; }
  void SetSortingOrder(int order);
  std::uint64_t enableStamp() const { return stamp_; }

  Vec2 ScreenSize() const;    // pixels (1080 x 1920 when no input runs)
  float scaleFactor() const;  // pixels per canvas unit
  Vec2 size() const;          // canvas units
  // Pixels from the bottom left of the screen to canvas units from the canvas's bottom left.
  Vec2 ScreenToCanvasPoint(Vec2 screen) const { return screen / scaleFactor(); }
  Vec2 CanvasToScreenPoint(Vec2 canvas) const { return canvas * scaleFactor(); }
  // True when no enabled canvas lies above it in the hierarchy.
  bool isRootCanvas() const;

  // Places the transform for the current screen; layout and the event system call it.
  void Refresh();

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  CanvasDesc desc_;
  std::uint64_t stamp_ = 0;
};

}  // namespace engine
