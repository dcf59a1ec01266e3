/*
 * Builds triangle meshes in code by appending vertices and indices to one growing buffer. The
 * builder's shape methods all end in AddVertex, which applies the current transform and colour and
 * returns the index that AddTriangle and AddQuad then refer to, so SetColor and SetTransform have
 * to come before the shapes they affect. Shapes add to what is already there, which is why grids
 * offset their indices by the vertex count at their start. FramesAlong prepares the path that
 * Extrude sweeps a profile along. BuiltInMesh and the Make functions combine these shapes, and
 * Build moves the result out.
 */
#include "engine/render/mesh_data.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

Vec3 SafeNormal(const Vec3& n) {
  const float len = glm::length(n);
  // Dividing by a length near zero would give NaN or huge components, so such a normal becomes up.
  return len > kEpsilon ? n / len : vec3::up;
}

}  // namespace

void MeshData::Bounds(Vec3& centre, float& radius) const {
  if (vertices.empty()) {
    centre = vec3::zero;
    radius = 0.0f;
    return;
  }
  Vec3 lo = vertices.front().position, hi = lo;
  for (const MeshVertex& v : vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  centre = (lo + hi) * 0.5f;
  float r2 = 0.0f;
  // Measures from the box centre to the farthest vertex: a 1 x 1 x 1 box gives sqrt(0.75) = 0.866.
  for (const MeshVertex& v : vertices) r2 = std::max(r2, SqrMagnitude(v.position - centre));
  radius = std::sqrt(r2);
}

std::vector<PathFrame> FramesAlong(std::span<const Vec3> points, const Vec3& up) {
  std::vector<PathFrame> frames(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    frames[i].position = points[i];
    if (points.size() < 2) continue;
    // Inner points take the direction between their two neighbours: for (0,0,0), (0,0,1), (1,0,1)
    // the middle forward is (0.707, 0, 0.707) and right is (0.707, 0, -0.707). The end points use
    // their single segment.
    const Vec3 ahead = points[std::min(i + 1, points.size() - 1)];
    const Vec3 behind = points[i == 0 ? 0 : i - 1];
    const Vec3 forward = Normalized(ahead - behind);
    // Left-handed: right = up x forward.
    Vec3 right = glm::cross(up, forward);
    // Travel along up leaves no sideways direction; reusing the previous right avoids normalizing
    // a zero vector and keeps the profile from spinning there.
    if (SqrMagnitude(right) < kEpsilon) right = i > 0 ? frames[i - 1].right : vec3::right;
    right = glm::normalize(right);
    frames[i].right = right;
    frames[i].up = glm::normalize(glm::cross(forward, right));
  }
  return frames;
}

MeshBuilder& MeshBuilder::SetTransform(const Mat4& m) {
  transform_ = m;
  // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2 turns
  // (1, 1, 0) into (0.5, 1, 0) before it is normalized. The matrix must be invertible, so no axis
  // may be scaled to 0.
  normalMatrix_ = glm::transpose(glm::inverse(glm::mat3(m)));
  return *this;
}

std::uint32_t MeshBuilder::AddVertex(const Vec3& position, const Vec3& normal) {
  const Vec3 p = Vec3(transform_ * Vec4(position, 1.0f));
  data_.vertices.push_back({p, SafeNormal(normalMatrix_ * normal), color_});
  return static_cast<std::uint32_t>(data_.vertices.size() - 1);
}

void MeshBuilder::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  data_.indices.insert(data_.indices.end(), {a, b, c});
}

void MeshBuilder::AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  AddTriangle(a, b, c);
  AddTriangle(a, c, d);
}

void MeshBuilder::AddFlatQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
  const Vec3 n = SafeNormal(glm::cross(b - a, c - a));
  // C++ doesn't fix the order in which these arguments are evaluated, so the vertices may land in
  // the buffer in any order; each call returns its own index, which keeps the quad right.
  AddQuad(AddVertex(a, n), AddVertex(b, n), AddVertex(c, n), AddVertex(d, n));
}

void MeshBuilder::AddBox(const Vec3& centre, const Vec3& size) {
  const Vec3 h = size * 0.5f;
  auto p = [&](float x, float y, float z) { return centre + Vec3(x * h.x, y * h.y, z * h.z); };
  // Corners in the order whose cross product (AddFlatQuad) points out of the box.
  AddFlatQuad(p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1));      // +x
  AddFlatQuad(p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), p(-1, -1, -1));  // -x
  AddFlatQuad(p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1));      // +y
  AddFlatQuad(p(-1, -1, 1), p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1));  // -y
  AddFlatQuad(p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), p(-1, -1, 1));      // +z
  AddFlatQuad(p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), p(1, -1, -1));  // -z
}

void MeshBuilder::AddSphere(const Vec3& centre, float radius, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  const auto first = static_cast<std::uint32_t>(data_.vertices.size());
  for (int r = 0; r <= rings; ++r) {
    const float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);
    // The last column repeats the first, so a + 1 below never has to wrap around; 16 segments and
    // 10 rings make 17 * 11 = 187 vertices.
    for (int s = 0; s <= segments; ++s) {
      const float theta = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const Vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
      AddVertex(centre + n * radius, n);
    }
  }
  const auto row = static_cast<std::uint32_t>(segments + 1);
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const std::uint32_t a = first + static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
      AddQuad(a, a + 1, a + 1 + row, a + row);
    }
}

void MeshBuilder::AddCylinder(const Vec3& centre, float radius, float height, int segments) {
  segments = std::max(segments, 3);
  const float y0 = centre.y - height * 0.5f, y1 = centre.y + height * 0.5f;
  const std::uint32_t topCentre = AddVertex({centre.x, y1, centre.z}, vec3::up);
  const std::uint32_t bottomCentre = AddVertex({centre.x, y0, centre.z}, vec3::down);
  for (int s = 0; s < segments; ++s) {
    const float a0 = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
    const float a1 = 2.0f * kPi * static_cast<float>(s + 1) / static_cast<float>(segments);
    const Vec3 d0(std::cos(a0), 0.0f, std::sin(a0)), d1(std::cos(a1), 0.0f, std::sin(a1));
    const Vec3 b0 = centre + d0 * radius, b1 = centre + d1 * radius;
    // Rim points are added with a radial normal for the side and again with a vertical one for the
    // caps, which shades the side round and keeps the rim sharp.
    const std::uint32_t s0 = AddVertex({b0.x, y0, b0.z}, d0), s1 = AddVertex({b1.x, y0, b1.z}, d1);
    const std::uint32_t s2 = AddVertex({b1.x, y1, b1.z}, d1), s3 = AddVertex({b0.x, y1, b0.z}, d0);
    AddQuad(s0, s1, s2, s3);
    AddTriangle(topCentre, AddVertex({b0.x, y1, b0.z}, vec3::up), AddVertex({b1.x, y1, b1.z}, vec3::up));
    AddTriangle(bottomCentre, AddVertex({b1.x, y0, b1.z}, vec3::down),
                AddVertex({b0.x, y0, b0.z}, vec3::down));
  }
}

void MeshBuilder::AddCone(const Vec3& baseCentre, float radius, float height, int segments) {
  segments = std::max(segments, 3);
  const Vec3 tip = baseCentre + Vec3(0.0f, height, 0.0f);
  const std::uint32_t base = AddVertex(baseCentre, vec3::down);
  for (int s = 0; s < segments; ++s) {
    const float a0 = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
    const float a1 = 2.0f * kPi * static_cast<float>(s + 1) / static_cast<float>(segments);
    const Vec3 p0 = baseCentre + Vec3(std::cos(a0), 0.0f, std::sin(a0)) * radius;
    const Vec3 p1 = baseCentre + Vec3(std::cos(a1), 0.0f, std::sin(a1)) * radius;
    const float mid = (a0 + a1) * 0.5f;
    // Perpendicular to the slope at the middle of the segment: for radius 1 and height 2 the
    // normal goes 2 outwards and 1 up, the slope 1 inwards and 2 up, so their dot product is 0.
    const Vec3 slant = SafeNormal(Vec3(std::cos(mid) * height, radius, std::sin(mid) * height));
    AddTriangle(AddVertex(p0, slant), AddVertex(p1, slant), AddVertex(tip, slant));
    AddTriangle(base, AddVertex(p1, vec3::down), AddVertex(p0, vec3::down));
  }
}

void MeshBuilder::AddCapsule(const Vec3& centre, float radius, float height, int segments) {
  segments = std::max(segments, 4);
  const int capRings = std::max(segments / 4, 2);
  // Length of the straight part on each side of the centre: height 2 and radius 0.5 leave 0.5. A
  // height under the diameter gives 0, and the shape becomes a sphere.
  const float halfBody = std::max(height * 0.5f - radius, 0.0f);
  const auto first = static_cast<std::uint32_t>(data_.vertices.size());
  // Rings from the top pole down: the upper cap, then the lower cap shifted down the body.
  const int rings = capRings * 2 + 1;
  for (int r = 0; r <= rings; ++r) {
    const bool upper = r <= capRings;
    // The equator is emitted twice: with 4 cap rings, rows 4 and 5 both have k = 4, one raised by
    // halfBody and one lowered, and the quads between them form the straight body.
    const int k = upper ? r : r - 1;
    const float phi = kPi * 0.5f * static_cast<float>(k) / static_cast<float>(capRings);
    const float yOffset = upper ? halfBody : -halfBody;
    for (int s = 0; s <= segments; ++s) {
      const float theta = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const Vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
      AddVertex(centre + n * radius + Vec3(0.0f, yOffset, 0.0f), n);
    }
  }
  const auto row = static_cast<std::uint32_t>(segments + 1);
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const std::uint32_t a = first + static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
      AddQuad(a, a + 1, a + 1 + row, a + row);
    }
}

void MeshBuilder::AddPlane(const Vec3& centre, Vec2 size) {
  const Vec3 h(size.x * 0.5f, 0.0f, size.y * 0.5f);
  const std::uint32_t a = AddVertex(centre + Vec3(-h.x, 0, -h.z), vec3::up);
  const std::uint32_t b = AddVertex(centre + Vec3(-h.x, 0, h.z), vec3::up);
  const std::uint32_t c = AddVertex(centre + Vec3(h.x, 0, h.z), vec3::up);
  const std::uint32_t d = AddVertex(centre + Vec3(h.x, 0, -h.z), vec3::up);
  AddQuad(a, b, c, d);
}

void MeshBuilder::Extrude(std::span<const Vec2> profile, std::span<const PathFrame> path,
                          bool closedProfile) {
  if (profile.size() < 2 || path.size() < 2) return;
  const std::size_t edges = closedProfile ? profile.size() : profile.size() - 1;
  // Each profile edge is its own strip with a flat normal across it, for hard edges.
  for (std::size_t e = 0; e < edges; ++e) {
    const Vec2 p0 = profile[e], p1 = profile[(e + 1) % profile.size()];
    const Vec2 d = p1 - p0;
    // The edge turned a quarter turn to its left: the top edge of a ribbon's deck runs towards +x
    // and so faces (0, 1), up. An edge of no length gets up instead of a division by zero.
    const Vec2 n2 = glm::length(d) > kEpsilon ? Vec2(-d.y, d.x) / glm::length(d) : Vec2(0.0f, 1.0f);
    std::uint32_t prevA = 0, prevB = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
      const PathFrame& f = path[i];
      const Vec3 n = f.right * n2.x + f.up * n2.y;
      const std::uint32_t a = AddVertex(f.position + f.right * p0.x + f.up * p0.y, n);
      const std::uint32_t b = AddVertex(f.position + f.right * p1.x + f.up * p1.y, n);
      // The first frame only stores its pair of vertices; each later one is joined to the pair
      // before it.
      if (i > 0) AddQuad(prevA, prevB, b, a);
      prevA = a;
      prevB = b;
    }
  }
}

MeshData BuiltInMesh(std::string_view id) {
  MeshBuilder b;
  if (id == "box" || id == "cube") {
    b.AddBox(vec3::zero, vec3::one);
  } else if (id == "sphere") {
    b.AddSphere(vec3::zero, 0.5f, 16, 10);
  } else if (id == "cylinder") {
    b.AddCylinder(vec3::zero, 0.5f, 2.0f, 16);
  } else if (id == "capsule") {
    b.AddCapsule(vec3::zero, 0.5f, 2.0f, 16);
  } else if (id == "plane") {
    b.AddPlane(vec3::zero, {10.0f, 10.0f});
  }
  return b.Build();
}

MeshData MakeRibbon(std::span<const PathFrame> path, const RibbonDesc& desc) {
  MeshBuilder b;
  const float hw = desc.width * 0.5f;
  const Vec2 deck[] = {{-hw, 0.0f}, {hw, 0.0f}, {hw, -desc.thickness}, {-hw, -desc.thickness}};
  b.SetColor(desc.deckColor).Extrude(deck, path, true);
  if (desc.railHeight > 0.0f) {
    b.SetColor(desc.railColor);
    for (float side : {-1.0f, 1.0f}) {
      const float inner = side * (hw - desc.railWidth), outer = side * hw;
      // Sorting keeps lo on the left for both rails, so the profile stays clockwise and the
      // normals point out. With width 3 and rail width 0.15 the left rail spans -1.5 to -1.35.
      const float lo = std::min(inner, outer), hi = std::max(inner, outer);
      const Vec2 rail[] = {{lo, 0.0f}, {lo, desc.railHeight}, {hi, desc.railHeight}, {hi, 0.0f}};
      b.Extrude(rail, path, false);
    }
  }
  return b.Build();
}

MeshData MakeFlag(const FlagDesc& desc) {
  MeshBuilder b;
  b.SetColor(desc.poleColor)
      .AddCylinder({0.0f, desc.poleHeight * 0.5f, 0.0f}, desc.poleRadius, desc.poleHeight, 8);
  const float top = desc.poleHeight - 0.05f;
  const Vec2 s = desc.clothSize;
  b.SetColor(desc.clothColor)
      .AddBox({desc.poleRadius + s.x * 0.5f, top - s.y * 0.5f, 0.0f}, {s.x, s.y, 0.03f});
  return b.Build();
}

MeshData MakeTree(const TreeDesc& desc) {
  MeshBuilder b;
  b.SetColor(desc.trunkColor)
      .AddCylinder({0.0f, desc.trunkHeight * 0.5f, 0.0f}, desc.trunkRadius, desc.trunkHeight, 6);
  b.SetColor(desc.crownColor);
  if (desc.crownTiers <= 0) {
    b.AddSphere({0.0f, desc.trunkHeight + desc.crownRadius * 0.8f, 0.0f}, desc.crownRadius, 8, 6);
    return b.Build();
  }
  float y = desc.trunkHeight * 0.8f;
  for (int t = 0; t < desc.crownTiers; ++t) {
    const float shrink = 1.0f - 0.25f * static_cast<float>(t);
    const float r = desc.crownRadius * shrink;
    b.AddCone({0.0f, y, 0.0f}, r, r * 1.6f, 8);
    // Moves up by less than the cone's height of 1.6 r, so the tiers overlap: by default the first
    // spans y 0.96 to 2.4 and the next starts at 1.77.
    y += r * 0.9f;
  }
  return b.Build();
}

}  // namespace engine
