// GLSL ES 3.00 sources of the 3D pass: lit meshes, the gradient sky and blob shadows.
#pragma once

namespace engine::gl {

// The instance's model matrix arrives as four columns at locations 3 to 6, because an attribute
// holds at most a vec4. With a scale of 2 along x, m[0] has squared length 4, so the normal's x
// part is scaled by 2 / 4 = 1 / 2, the inverse of the scale. The 1e-12 floor keeps an axis of zero
// scale from dividing by zero. vNormal isn't of unit length; the fragment shader normalizes it.
inline constexpr const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec4 vColor;
out vec3 vWorld;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // For a rotation times a scale, m * n / s^2 is the inverse transpose applied to n.
  mat3 m = mat3(model);
  vec3 s2 = max(vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])), vec3(1e-12));
  vNormal = m * (aNormal / s2);
  vColor = aColor * iColor;
  vWorld = world.xyz;
  gl_Position = uViewProj * world;
}
)";

// The mesh fragment shader's body; it follows kFragmentHeader and kFogLibrary (fog.hpp).
inline constexpr const char* kMeshFragmentMain = R"(
in vec3 vNormal;
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform float uLit;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  vec3 ambient = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y);
  vec3 light = ambient + uLightColor * max(dot(n, uToLight), 0.0);
  vec3 rgb = mix(vColor.rgb, vColor.rgb * light, uLit);
  fragColor = vec4(Fogged(rgb, vWorld), vColor.a);
}
)";

// Needs no vertex buffer: ids 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), one triangle that
// covers the whole screen. Its depth is a constant 0, not the far plane, so a draw that wrote
// depth would hide meshes farther away.
inline constexpr const char* kSkyVertex = R"(#version 300 es
out vec2 vNdc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Unprojects the pixel on the near and far planes and takes the difference as its view ray, which
// works for perspective and orthographic cameras alike. A ray 30 degrees above the horizon has y =
// 0.5 and gets an even mix of uHorizon and uTop.
inline constexpr const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
out vec4 fragColor;
void main() {
  vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  float y = clamp(dir.y, -1.0, 1.0);
  fragColor = vec4(y >= 0.0 ? mix(uHorizon, uTop, y) : mix(uHorizon, uBottom, -y), 1.0);
}
)";

// Lays the quad in the plane of the ground normal, iPlace.w units for each unit of aCorner. Near
// the vertical, the cross product with +y shrinks towards zero and can't be normalized, so t falls
// back to the x axis.
inline constexpr const char* kShadowVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPlace;   // position, radius
layout(location = 2) in vec4 iNormal;  // ground normal, opacity
uniform mat4 uViewProj;
out vec2 vCorner;
out float vOpacity;
void main() {
  vec3 n = normalize(iNormal.xyz);
  vec3 t = abs(n.y) < 0.99 ? normalize(cross(n, vec3(0.0, 1.0, 0.0))) : vec3(1.0, 0.0, 0.0);
  vec3 b = cross(n, t);
  vec3 p = iPlace.xyz + (t * aCorner.x + b * aCorner.y) * iPlace.w;
  vCorner = aCorner;
  vOpacity = iNormal.w;
  gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Full opacity up to 0.3 from the centre, half at 0.65 and none from 1.0 on, so the square's
// corners stay invisible. The colour is black, so only blending by alpha makes it darken the
// ground.
inline constexpr const char* kShadowFragment = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
in float vOpacity;
out vec4 fragColor;
void main() {
  float fade = 1.0 - smoothstep(0.3, 1.0, length(vCorner));
  fragColor = vec4(0.0, 0.0, 0.0, vOpacity * fade);
}
)";

}  // namespace engine::gl
