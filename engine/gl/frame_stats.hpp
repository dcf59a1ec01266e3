// What the renderer did in its last frame, for benchmarks and tests.
#pragma once

namespace engine {

struct FrameStats {
  int drawCalls = 0;  // glDraw* calls of every pass
  int triangles = 0;  // submitted by every pass
  int cameras = 0;
  int instances = 0;  // mesh instances drawn, summed over cameras
  int culled = 0;     // mesh renderers outside a camera's view
  int shadows = 0;    // blob shadows drawn, summed over cameras
  int fxQuads = 0;    // trail pieces, particles, label glyphs and billboards, summed over cameras
  int uiQuads = 0;    // rectangles and glyphs of the UI pass, the ads overlay included
};

}  // namespace engine
