// GLSL ES 3.00 sources of the effects pass: camera-facing quads in world space for trail
// ribbons, soft particles, label glyphs and sprite billboards, fogged like the meshes.
#pragma once

namespace engine::gl {

inline constexpr const char* kFxVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;  // world
layout(location = 1) in vec2 aLocal;     // sprites: world units from the centre; particles, ribbons:
                                         // -1..1 across; glyphs: atlas uv
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;     // kind (SpriteShape), half width, half height, corner radius
uniform mat4 uViewProj;
out vec2 vLocal;
out vec4 vColor;
out vec4 vShape;
out vec3 vWorld;
void main() {
  vLocal = aLocal;
  vColor = aColor;
  vShape = aShape;
  vWorld = aPosition;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// The fragment shader's body; it follows kFragmentHeader, kShapeLibrary (shape_shaders.hpp) and
// kFogLibrary (fog.hpp).
inline constexpr const char* kFxFragmentMain = R"(
in vec2 vLocal;
in vec4 vColor;
in vec4 vShape;
in vec3 vWorld;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
  float aa = max(length(fwidth(vLocal)) * 0.70710678, 1e-5);
  float glyph = texture(uAtlas, vLocal).r;
  float kind = vShape.x;
  vec4 shape;
  if (kind > 2.5 && kind < 3.5) {
    shape = vec4(1.0, 1.0, 1.0, glyph);
  } else if (kind > 3.5 && kind < 4.5) {
    float fade = clamp(1.0 - dot(vLocal, vLocal), 0.0, 1.0);
    shape = vec4(1.0, 1.0, 1.0, fade * fade);
  } else if (kind > 4.5 && kind < 5.5) {
    shape = vec4(1.0, 1.0, 1.0, 1.0 - smoothstep(0.6, 1.0, abs(vLocal.y)));
  } else {
    shape = ShapeColor(kind, vLocal, vShape.yzw, aa);
  }
  float alpha = vColor.a * shape.a;
  if (alpha <= 0.002) discard;
  fragColor = vec4(Fogged(vColor.rgb * shape.rgb, vWorld), alpha);
}
)";

}  // namespace engine::gl
