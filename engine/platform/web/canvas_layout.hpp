// Where the game's canvas sits in the browser window and how many pixels it has. The canvas fills
// the window, but never gets wider than maxAspect (width / height) allows, so a landscape desktop
// window shows a centred portrait column. Its drawing buffer has the device pixel ratio's pixels
// per CSS pixel, so a phone's screen is drawn sharp.
#pragma once

#include "engine/math/math.hpp"

namespace engine::web {

struct CanvasLayoutDesc {
  float maxAspect = 0.75f;  // widest width / height; 0 or less: fill any window
  float maxPixelRatio = 3.0f;  // caps the buffer on very dense screens (fill rate on phones)
};

struct CanvasLayout {
  Vec2 cssSize{1.0f, 1.0f};    // size on the page, CSS pixels
  Vec2 cssOffset{0.0f, 0.0f};  // top left corner in the window, CSS pixels (centred)
  int pixelWidth = 1;          // drawing buffer
  int pixelHeight = 1;
  float pixelRatio = 1.0f;     // buffer pixels per CSS pixel

  // A point given in CSS pixels from the canvas' top left, in buffer pixels from its bottom left.
  Vec2 ToScreen(Vec2 css) const;
  bool operator==(const CanvasLayout&) const = default;
};

// The layout for a window of this CSS size and device pixel ratio. A ratio that is not a positive
// number counts as 1; an empty window gives a 1 x 1 canvas.
CanvasLayout ComputeCanvasLayout(Vec2 windowCss, float devicePixelRatio, const CanvasLayoutDesc& desc = {});

}  // namespace engine::web
