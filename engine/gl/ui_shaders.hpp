// GLSL ES 3.00 sources of the UI pass: shapes and faces by signed distance, radial fills, atlas text.
#pragma once

namespace engine::gl {

// Places batched quads by pixel and colours them as a shape, a face or a glyph. The vertex stage
// maps screen pixels to clip space, so pixel (0, 0) lands on (-1, -1), the lower left, and passes
// the rest through. In the fragment stage kind 3 takes white with the atlas's red channel as
// coverage, while other kinds go to ShapeColor and may then lose the part outside a radial sweep.
// Start and sweep are radians; the sweep's sign sets the direction, and a full turn skips the cut.
inline constexpr const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;  // screen pixels
layout(location = 1) in vec2 aLocal;     // shapes: pixels from the centre; text: atlas uv
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;     // kind (SpriteShape), half width, half height, corner radius
layout(location = 4) in vec4 aFill;      // radial centre (pixels from the centre), start, sweep
uniform vec2 uScreen;
out vec2 vLocal;
out vec4 vColor;
out vec4 vShape;
out vec4 vFill;
void main() {
  vLocal = aLocal;
  vColor = aColor;
  vShape = aShape;
  vFill = aFill;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The fragment shader's body; it follows kFragmentHeader and kShapeLibrary (shape_shaders.hpp).
inline constexpr const char* kUiFragmentMain = R"(
in vec2 vLocal;
in vec4 vColor;
in vec4 vShape;
in vec4 vFill;
uniform sampler2D uAtlas;
out vec4 fragColor;
const float kTurn = 6.28318530718;
void main() {
  // Derivatives and the atlas read stay outside the branches (uniform control flow).
  float aa = max(length(fwidth(vLocal)) * 0.70710678, 1e-4);
  float glyph = texture(uAtlas, vLocal).r;
  float kind = vShape.x;
  vec4 shape;
  if (kind > 2.5 && kind < 3.5) {
    shape = vec4(1.0, 1.0, 1.0, glyph);
  } else {
    shape = ShapeColor(kind, vLocal, vShape.yzw, aa);
    if (abs(vFill.w) < kTurn - 1e-4) {
      vec2 p = vLocal - vFill.xy;
      float rel = atan(p.y, p.x) - vFill.z;
      rel = vFill.w >= 0.0 ? mod(rel, kTurn) : mod(-rel, kTurn);
      if (rel > abs(vFill.w)) shape.a = 0.0;
    }
  }
  if (shape.a <= 0.0) discard;
  fragColor = vec4(vColor.rgb * shape.rgb, vColor.a * shape.a);
}
)";

}  // namespace engine::gl
