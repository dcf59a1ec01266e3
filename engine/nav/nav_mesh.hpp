// The walkable ground of the running engine: the union of the enabled NavAreas. Answers nearest-
// point queries and shortest paths over it. A path runs straight where the straight line stays on
// the ground and otherwise bends round the areas' corners (a visibility graph searched with A*,
// rebuilt only when an area is added, removed or reshaped).
//
// Heights: every point found lies on an area's plane; where areas overlap the one nearest in
// height to the query is taken.
#pragma once

#include <limits>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/math.hpp"

namespace engine {

class NavArea;

struct NavHit {
  Vec3 position{0.0f};
  float distance = std::numeric_limits<float>::infinity();
  bool hit = false;
};

enum class NavPathStatus {
  None,      // no walkable ground at all
  Complete,  // reaches the walkable point nearest to the target
  Partial,   // the target cannot be reached; ends at the reachable corner nearest to it
};

class NavMesh : public EngineSystem {
 public:
  // The running engine's mesh; null when no engine runs.
  static NavMesh* Current();
  // The nearest walkable point within maxDistance (straight-line, in 3D) of point. False, with
  // hit.hit false, when there is none.
  static bool SamplePosition(const Vec3& point, float maxDistance, NavHit& hit);
  // The corners of the shortest walkable path from 'from' to the walkable point nearest 'to'; the
  // first corner is 'from' itself, then (if 'from' is off the ground) the ground point nearest it.
  static NavPathStatus CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners);

  bool Sample(const Vec3& point, float maxDistance, NavHit& hit);
  NavPathStatus FindPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners);
  // Whether the point's x/z lies on some area.
  bool IsWalkable(const Vec3& point);
  bool empty();

  // For NavArea.
  void Add(NavArea* area);
  void Remove(NavArea* area);
  void MarkDirty() { dirty_ = true; }

  void Forget(const GameObject& object) override;

 private:
  struct Poly {
    std::vector<Vec2> points;
    float height;
  };
  struct Link {
    int to;
    float length;
  };
  struct Corner {
    Vec2 point;
    float height;
    std::vector<Link> links;
  };

  void Rebuild();
  bool InsideAny(const Vec2& p) const;
  bool StrictlyInsideAny(const Vec2& p) const;
  bool SegmentWalkable(const Vec2& a, const Vec2& b);
  float HeightAt(const Vec2& p, float nearY) const;
  void AddCorner(const Vec2& p, float height);

  std::vector<Ref<NavArea>> areas_;
  std::vector<Poly> polys_;
  std::vector<Corner> corners_;
  bool dirty_ = true;

  // Scratch space of the queries, kept to avoid allocating per call.
  std::vector<float> meetings_;
  std::vector<float> cost_;
  std::vector<int> parent_;
  std::vector<float> goalLink_;
  std::vector<std::pair<float, int>> open_;
  std::vector<int> route_;
};

}  // namespace engine
