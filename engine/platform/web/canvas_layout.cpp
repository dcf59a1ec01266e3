/*
 * Fits the canvas into the browser window and maps page points to drawing-buffer pixels.
 */
#include "engine/platform/web/canvas_layout.hpp"

#include <algorithm>
#include <cmath>

namespace engine::web {

Vec2 CanvasLayout::ToScreen(Vec2 css) const {
  return {css.x * pixelRatio, static_cast<float>(pixelHeight) - css.y * pixelRatio};
}

CanvasLayout ComputeCanvasLayout(Vec2 windowCss, float devicePixelRatio, const CanvasLayoutDesc& desc) {
  const float w = std::isfinite(windowCss.x) ? std::max(windowCss.x, 1.0f) : 1.0f;
  const float h = std::isfinite(windowCss.y) ? std::max(windowCss.y, 1.0f) : 1.0f;
  float ratio = std::isfinite(devicePixelRatio) && devicePixelRatio > 0.0f ? devicePixelRatio : 1.0f;
  if (desc.maxPixelRatio > 0.0f) ratio = std::min(ratio, desc.maxPixelRatio);

  CanvasLayout layout;
  // A 1600 x 800 window with maxAspect 0.75 gives a width of min(1600, 600) = 600 and an offset of
  // 500 on each side.
  const float width = desc.maxAspect > 0.0f ? std::min(w, h * desc.maxAspect) : w;
  layout.cssSize = {width, h};
  layout.cssOffset = {(w - width) * 0.5f, 0.0f};
  layout.pixelWidth = std::max(1, static_cast<int>(std::lround(width * ratio)));
  layout.pixelHeight = std::max(1, static_cast<int>(std::lround(h * ratio)));
  // Rounding shifts the ratio slightly: 801 at 1.5 gives 1202 pixels, so 1202 / 801 is kept and
  // ToScreen maps the bottom edge to 0.
  layout.pixelRatio = static_cast<float>(layout.pixelHeight) / h;  // exact for the buffer's height
  return layout;
}

}  // namespace engine::web
