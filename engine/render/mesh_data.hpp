// Meshes built in code: vertices with normals and colours, triangles, and the builder that makes
// the built-in primitives and the shapes content extrudes (ribbons along a path, flags, trees).
//
// Built-in primitives, all centred on the origin:
//   "box"       1 x 1 x 1                       ("cube" is the same mesh)
//   "sphere"    diameter 1
//   "cylinder"  diameter 1, height 2, along y
//   "capsule"   diameter 1, height 2 with the caps, along y
//   "plane"     10 x 10 in x and z, facing +y
// Faces are flat-shaded where the shape has edges (box, flat caps) for the low-poly look. Drawing
// is two-sided, so the winding of triangles does not matter.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/math.hpp"

namespace engine {

struct MeshVertex {
  Vec3 position{0.0f};
  Vec3 normal{0.0f, 1.0f, 0.0f};
  Color color = Color::White();  // multiplied by the renderer's colour
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle

  bool empty() const { return indices.empty(); }
  // A sphere around every vertex, for culling.
  void Bounds(Vec3& centre, float& radius) const;
};

// One point of a path with its sideways and upward directions (unit, perpendicular).
struct PathFrame {
  Vec3 position{0.0f};
  Vec3 right{1.0f, 0.0f, 0.0f};
  Vec3 up{0.0f, 1.0f, 0.0f};
};

// Frames along a polyline: right is perpendicular to the direction of travel and to up.
// Fewer than two points give as many frames with the default axes.
std::vector<PathFrame> FramesAlong(std::span<const Vec3> points, const Vec3& up = vec3::up);

// Appends shapes to a mesh; the colour and transform apply to what is added after they are set.
class MeshBuilder {
 public:
  MeshBuilder& SetColor(const Color& c) {
    color_ = c;
    return *this;
  }
  MeshBuilder& SetTransform(const Mat4& m);

  std::uint32_t AddVertex(const Vec3& position, const Vec3& normal);
  void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  void AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
  // A flat quad from four corners in order around it, its normal from their cross product.
  void AddFlatQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d);

  void AddBox(const Vec3& centre, const Vec3& size);
  void AddSphere(const Vec3& centre, float radius, int segments = 12, int rings = 8);
  void AddCylinder(const Vec3& centre, float radius, float height, int segments = 12);
  void AddCone(const Vec3& baseCentre, float radius, float height, int segments = 10);
  void AddCapsule(const Vec3& centre, float radius, float height, int segments = 12);
  void AddPlane(const Vec3& centre, Vec2 size);
  // Sweeps a 2D profile (x along each frame's right, y along its up) along the path. List the
  // profile clockwise as seen looking along the path, so the faces' normals point outwards.
  void Extrude(std::span<const Vec2> profile, std::span<const PathFrame> path, bool closedProfile);

  MeshData Build() { return std::move(data_); }
  const MeshData& data() const { return data_; }

 private:
  MeshData data_;
  Color color_ = Color::White();
  Mat4 transform_{1.0f};
  glm::mat3 normalMatrix_{1.0f};
};

// The built-in primitive with this id, or an empty mesh for an id that is not one of them.
MeshData BuiltInMesh(std::string_view id);

struct RibbonDesc {
  float width = 3.0f;  // of the deck
  float thickness = 0.2f;
  float railHeight = 0.4f;  // 0: no rails
  float railWidth = 0.15f;
  Color deckColor = Color::FromBytes(90, 90, 100);
  Color railColor = Color::FromBytes(230, 230, 235);
};
// A deck with a rail on each side along the path (a track or a road).
MeshData MakeRibbon(std::span<const PathFrame> path, const RibbonDesc& desc = {});

struct FlagDesc {
  float poleHeight = 3.0f;
  float poleRadius = 0.06f;
  Vec2 clothSize{1.2f, 0.8f};
  Color poleColor = Color::FromBytes(220, 220, 220);
  Color clothColor = Color::FromBytes(230, 60, 60);
};
// A pole standing on the origin with a cloth at its top, towards +x.
MeshData MakeFlag(const FlagDesc& desc = {});

struct TreeDesc {
  float trunkHeight = 1.2f;
  float trunkRadius = 0.15f;
  float crownRadius = 0.9f;
  int crownTiers = 2;  // stacked cones; 0 gives a round crown
  Color trunkColor = Color::FromBytes(110, 75, 45);
  Color crownColor = Color::FromBytes(70, 150, 70);
};
// A tree standing on the origin.
MeshData MakeTree(const TreeDesc& desc = {});

}  // namespace engine
