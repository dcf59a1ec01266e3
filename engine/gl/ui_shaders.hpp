// GLSL ES 3.00 sources of the UI pass: shapes by signed distance, radial fills, atlas text.
#pragma once

namespace engine::gl {

inline constexpr const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;  // screen pixels
layout(location = 1) in vec2 aLocal;     // shapes: pixels from the centre; text: atlas uv
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;     // kind, half width, half height, corner radius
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

inline constexpr const char* kUiFragment = R"(#version 300 es
precision highp float;
in vec2 vLocal;
in vec4 vColor;
in vec4 vShape;
in vec4 vFill;
uniform sampler2D uAtlas;
out vec4 fragColor;
const float kTurn = 6.28318530718;
void main() {
  float glyph = texture(uAtlas, vLocal).r;
  float kind = vShape.x;
  float alpha;
  if (kind > 2.5) {
    alpha = glyph;
  } else {
    vec2 h = vShape.yz;
    float d;
    if (kind > 1.5) {
      d = (length(vLocal / max(h, vec2(1e-3))) - 1.0) * min(h.x, h.y);
    } else {
      float r = kind > 0.5 ? vShape.w : 0.0;
      vec2 q = abs(vLocal) - h + r;
      d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    }
    alpha = clamp(0.5 - d, 0.0, 1.0);
    if (abs(vFill.w) < kTurn - 1e-4) {
      vec2 p = vLocal - vFill.xy;
      float rel = atan(p.y, p.x) - vFill.z;
      rel = vFill.w >= 0.0 ? mod(rel, kTurn) : mod(-rel, kTurn);
      if (rel > abs(vFill.w)) alpha = 0.0;
    }
  }
  if (alpha <= 0.0) discard;
  fragColor = vec4(vColor.rgb, vColor.a * alpha);
}
)";

}  // namespace engine::gl
