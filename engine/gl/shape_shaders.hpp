// GLSL ES 3.00 functions shared by the UI and effects passes: the sprite shapes by signed distance
// (rectangles, rounded rectangles, ellipses and the faces of sprite_shapes.hpp), so a face looks
// the same on the screen and on a billboard in the world. Pasted after the version and precision
// lines of a fragment shader.
#pragma once

namespace engine::gl {

// Must come first when the pieces are joined: GLSL ES accepts #version only at the very start of a
// source, and kShapeLibrary opens with a line break. The precision line is needed too, since
// fragment shaders have no default precision for floats. UiPass::Init joins this, kShapeLibrary
// and its own main function in that order.
inline constexpr const char* kFragmentHeader = "#version 300 es\nprecision highp float;\n";

// Distances are negative inside a shape, so min joins two shapes, max keeps their overlap and a
// minus sign turns one inside out: the teeth of FaceHappy are the mouth cut to y above -0.20.
// Cover makes a ramp aa wide, 0.5 on the edge, so aa must be above 0. Faces are painted back to
// front with Over, y up, in a square from -1 to 1; abs(p.x) draws both eyes at once. ShapeColor
// gets its kind as a float and so compares at halves: 11 becomes face 1, FaceSad. It divides aa by
// the same s as the position, which keeps edges a pixel wide.
inline constexpr const char* kShapeLibrary = R"(
float Cover(float d, float aa) { return clamp(0.5 - d / aa, 0.0, 1.0); }
// Paints rgb with coverage a over c (colours not premultiplied).
void Over(inout vec4 c, vec3 rgb, float a) {
  float outA = a + c.a * (1.0 - a);
  c.rgb = outA > 0.0 ? (rgb * a + c.rgb * c.a * (1.0 - a)) / outA : rgb;
  c.a = outA;
}
float SdCircle(vec2 p, float r) { return length(p) - r; }
float SdEllipse(vec2 p, vec2 r) { return (length(p / r) - 1.0) * min(r.x, r.y); }
float SdBox(vec2 p, vec2 h, float r) {
  vec2 q = abs(p) - h + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float SdSegment(vec2 p, vec2 a, vec2 b, float w) {
  vec2 pa = p - a, ba = b - a;
  float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
  return length(pa - ba * h) - w;
}
// A stroke of half width w along the circle of radius r round the origin, over the angles within
// aperture (radians) either side of +y.
float SdArc(vec2 p, float aperture, float r, float w) {
  vec2 sc = vec2(sin(aperture), cos(aperture));
  p.x = abs(p.x);
  return (sc.y * p.x > sc.x * p.y ? length(p - sc * r) : abs(length(p) - r)) - w;
}
vec2 Turn(vec2 p, float a) { return vec2(cos(a) * p.x - sin(a) * p.y, sin(a) * p.x + cos(a) * p.y); }
vec2 Down(vec2 p) { return vec2(p.x, -p.y); }

const vec3 kInk = vec3(0.30, 0.17, 0.05);

vec4 FaceBase(vec2 p, float aa) {
  vec4 c = vec4(0.0);
  Over(c, vec3(0.85, 0.50, 0.04), Cover(SdCircle(p, 0.97), aa));
  vec3 yellow = mix(vec3(1.0, 0.70, 0.08), vec3(1.0, 0.90, 0.35), clamp(p.y * 0.5 + 0.5, 0.0, 1.0));
  Over(c, yellow, Cover(SdCircle(p, 0.89), aa));
  return c;
}

vec4 FaceSmile(vec2 p, float aa) {
  vec4 c = FaceBase(p, aa);
  vec2 e = vec2(abs(p.x), p.y);
  Over(c, kInk, Cover(SdEllipse(e - vec2(0.32, 0.24), vec2(0.10, 0.16)), aa));
  Over(c, kInk, Cover(SdArc(Down(p - vec2(0.0, 0.02)), 1.0, 0.50, 0.065), aa));
  return c;
}

vec4 FaceSad(vec2 p, float aa) {
  vec4 c = FaceBase(p, aa);
  vec2 e = vec2(abs(p.x), p.y);
  Over(c, kInk, Cover(SdEllipse(e - vec2(0.31, 0.16), vec2(0.09, 0.13)), aa));
  Over(c, kInk, Cover(SdSegment(e, vec2(0.16, 0.50), vec2(0.48, 0.39), 0.045), aa));
  Over(c, kInk, Cover(SdArc(p - vec2(0.0, -0.78), 0.85, 0.42, 0.06), aa));
  Over(c, vec3(0.35, 0.68, 1.0), Cover(SdEllipse(p - vec2(0.40, -0.08), vec2(0.08, 0.12)), aa));
  return c;
}

vec4 FaceCool(vec2 p, float aa) {
  vec4 c = FaceBase(p, aa);
  vec2 e = vec2(abs(p.x), p.y);
  vec3 glass = vec3(0.07, 0.07, 0.11);
  Over(c, glass, Cover(SdBox(e - vec2(0.34, 0.18), vec2(0.25, 0.16), 0.12), aa));
  Over(c, glass, Cover(SdSegment(e, vec2(0.0, 0.25), vec2(0.12, 0.25), 0.035), aa));
  Over(c, glass, Cover(SdSegment(e, vec2(0.56, 0.26), vec2(0.86, 0.34), 0.03), aa));
  vec2 lens = e - vec2(0.34, 0.18);
  Over(c, vec3(0.75, 0.85, 1.0), 0.8 * Cover(SdSegment(lens, vec2(-0.15, 0.03), vec2(-0.07, 0.10), 0.025), aa));
  Over(c, kInk, Cover(SdArc(Turn(Down(p - vec2(0.06, -0.12)), 0.25), 0.8, 0.38, 0.06), aa));
  return c;
}

vec4 FaceHappy(vec2 p, float aa) {
  vec4 c = FaceBase(p, aa);
  vec2 e = vec2(abs(p.x), p.y);
  Over(c, vec3(1.0, 0.45, 0.45), 0.55 * Cover(SdEllipse(e - vec2(0.58, -0.12), vec2(0.15, 0.09)), aa));
  Over(c, kInk, Cover(SdArc(e - vec2(0.32, 0.16), 1.1, 0.14, 0.05), aa));
  float mouth = max(SdCircle(p - vec2(0.0, -0.08), 0.52), p.y + 0.08);
  Over(c, vec3(0.45, 0.10, 0.08), Cover(mouth, aa));
  Over(c, vec3(1.0), Cover(max(mouth, -(p.y + 0.20)), aa));
  Over(c, vec3(1.0, 0.45, 0.45), Cover(max(mouth + 0.04, SdCircle(p - vec2(0.0, -0.62), 0.24)), aa));
  return c;
}

// The dollar sign: two bowls of an S, point symmetric about the centre, and a bar through them.
float SdDollar(vec2 p) {
  const float turn = -0.96;  // brings the bowls' middle direction (145 degrees) onto +y
  float top = SdArc(Turn(p - vec2(0.0, 0.11), turn), 2.18, 0.11, 0.04);
  float bottom = SdArc(Turn(-(p - vec2(0.0, -0.11)), turn), 2.18, 0.11, 0.04);
  float bar = SdSegment(p, vec2(0.0, -0.30), vec2(0.0, 0.30), 0.028);
  return min(min(top, bottom), bar);
}

vec4 FaceCash(vec2 p, float aa) {
  vec4 c = vec4(0.0);
  vec3 dark = vec3(0.08, 0.38, 0.15);
  Over(c, dark, Cover(SdBox(p, vec2(0.97, 0.60), 0.10), aa));
  Over(c, mix(vec3(0.30, 0.70, 0.36), vec3(0.45, 0.82, 0.48), clamp(p.y + 0.5, 0.0, 1.0)),
       Cover(SdBox(p, vec2(0.89, 0.52), 0.06), aa));
  Over(c, dark, Cover(abs(SdBox(p, vec2(0.78, 0.41), 0.04)) - 0.018, aa));
  vec2 q = abs(p);
  Over(c, dark, Cover(SdCircle(q - vec2(0.62, 0.27), 0.065), aa));
  Over(c, dark, Cover(SdCircle(p, 0.37), aa));
  Over(c, vec3(0.82, 0.95, 0.76), Cover(SdCircle(p, 0.33), aa));
  Over(c, dark, Cover(SdDollar(p), aa));
  return c;
}

vec4 FaceColor(int face, vec2 p, float aa) {
  if (face == 0) return FaceSmile(p, aa);
  if (face == 1) return FaceSad(p, aa);
  if (face == 2) return FaceCool(p, aa);
  if (face == 3) return FaceHappy(p, aa);
  return FaceCash(p, aa);
}

// A sprite shape (kinds 0..2 and 10..14 of sprite_shapes.hpp) at local (from the centre) in a
// rectangle of half size shape.xy with corner radius shape.z; aa is a pixel in local units.
// White for the plain shapes; the coverage is the alpha.
vec4 ShapeColor(float kind, vec2 local, vec3 shape, float aa) {
  vec2 h = shape.xy;
  if (kind > 9.5) {
    float s = max(min(h.x, h.y), 1e-4);
    return FaceColor(int(kind + 0.5) - 10, local / s, aa / s);
  }
  float d;
  if (kind > 1.5) {
    d = (length(local / max(h, vec2(1e-3))) - 1.0) * min(h.x, h.y);
  } else {
    d = SdBox(local, h, kind > 0.5 ? shape.z : 0.0);
  }
  return vec4(1.0, 1.0, 1.0, Cover(d, aa));
}
)";

}  // namespace engine::gl
