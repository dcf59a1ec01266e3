/*
 * Joins the enabled areas into one walkable ground and finds nearest points and shortest paths on
 * it. Areas only change areas_ and set dirty_; the next query runs Rebuild, which copies the
 * outlines into polys_, gathers the corners and links those that see each other. FindPath first
 * snaps both ends to the ground with Sample, tries the straight line, and only then searches the
 * links. Connection is decided in x/z alone, so areas at different heights that touch or overlap
 * are joined. Queries share member scratch buffers, so they must not run at the same time on one
 * mesh.
 */
#include "engine/nav/nav_mesh.hpp"

#include <algorithm>
#include <cmath>

#include "engine/nav/nav_area.hpp"
#include "engine/nav/nav_geometry.hpp"

namespace engine {

namespace {

Vec2 Flat(const Vec3& p) { return {p.x, p.z}; }
Vec3 Lift(const Vec2& p, float y) { return {p.x, y, p.y}; }
constexpr float kInfinity = std::numeric_limits<float>::infinity();

}  // namespace

NavMesh* NavMesh::Current() {
  Engine* e = Engine::Current();
  return e ? &e->System<NavMesh>() : nullptr;
}

bool NavMesh::SamplePosition(const Vec3& point, float maxDistance, NavHit& hit) {
  NavMesh* mesh = Current();
  if (!mesh) {
    hit = NavHit{point};
    return false;
  }
  return mesh->Sample(point, maxDistance, hit);
}

NavPathStatus NavMesh::CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) {
  NavMesh* mesh = Current();
  if (!mesh) {
    corners.clear();
    return NavPathStatus::None;
  }
  return mesh->FindPath(from, to, corners);
}

void NavMesh::Add(NavArea* area) {
  // An area added twice would put its polygon into the graph twice.
  for (const auto& a : areas_)
    if (a.Get() == area) return;
  areas_.emplace_back(area);
  dirty_ = true;
}

void NavMesh::Remove(NavArea* area) {
  std::erase_if(areas_, [area](const Ref<NavArea>& a) { return !a || a.Get() == area; });
  dirty_ = true;
}

void NavMesh::Forget(const GameObject& object) {
  const std::size_t before = areas_.size();
  // A dead reference is tested first, because the second test reads through it.
  std::erase_if(areas_, [&object](const Ref<NavArea>& a) { return !a || &a->gameObject() == &object; });
  if (areas_.size() != before) dirty_ = true;
}

bool NavMesh::empty() {
  if (dirty_) Rebuild();
  return polys_.empty();
}

// ---- the graph ----------------------------------------------------------------------------

void NavMesh::AddCorner(const Vec2& p, float height) {
  // Corners that coincide are merged and the first one's height is kept, so touching areas share a
  // node.
  for (const Corner& c : corners_)
    if (glm::length(c.point - p) <= navgeo::kTolerance) return;
  corners_.push_back({p, height, {}});
}

void NavMesh::Rebuild() {
  dirty_ = false;
  polys_.clear();
  corners_.clear();
  // Dead references go before the loop below reads through them. All of polys_ must then be filled
  // before corners are collected, since each corner is tested against every area.
  std::erase_if(areas_, [](const Ref<NavArea>& a) { return !a; });
  for (const auto& a : areas_)
    if (a->valid()) polys_.push_back({a->outline(), a->height()});

  // Paths bend only where the ground's boundary does: at the areas' corners and where the edges
  // of two areas cross. Corners buried inside another area can never be on a shortest path.
  for (std::size_t i = 0; i < polys_.size(); ++i)
    for (const Vec2& v : polys_[i].points)
      if (!StrictlyInsideAny(v)) AddCorner(v, polys_[i].height);
  // A plus sign made of x 0..6, z 2..4 and x 2..4, z 0..6 gets its four inner corners here, such
  // as (2,2). Edges that overlap in parallel add nothing, as the ends of the overlap are outline
  // corners already.
  for (std::size_t i = 0; i < polys_.size(); ++i)
    for (std::size_t j = i + 1; j < polys_.size(); ++j) {
      const auto& a = polys_[i].points;
      const auto& b = polys_[j].points;
      for (std::size_t ea = 0; ea < a.size(); ++ea)
        for (std::size_t eb = 0; eb < b.size(); ++eb) {
          Vec2 x;
          if (navgeo::Intersection(a[ea], a[(ea + 1) % a.size()], b[eb], b[(eb + 1) % b.size()], x) &&
              !StrictlyInsideAny(x))
            AddCorner(x, polys_[i].height);
        }
    }

  // Each pair is tested once and linked both ways. Every test runs over all edges of all areas,
  // which makes this the costly part of a rebuild.
  for (std::size_t i = 0; i < corners_.size(); ++i)
    for (std::size_t j = i + 1; j < corners_.size(); ++j)
      if (SegmentWalkable(corners_[i].point, corners_[j].point)) {
        const float d = glm::length(corners_[i].point - corners_[j].point);
        corners_[i].links.push_back({static_cast<int>(j), d});
        corners_[j].links.push_back({static_cast<int>(i), d});
      }
}

bool NavMesh::InsideAny(const Vec2& p) const {
  for (const Poly& poly : polys_)
    if (navgeo::Contains(poly.points, p)) return true;
  return false;
}

bool NavMesh::StrictlyInsideAny(const Vec2& p) const {
  for (const Poly& poly : polys_)
    if (navgeo::ContainsStrictly(poly.points, p)) return true;
  return false;
}

bool NavMesh::SegmentWalkable(const Vec2& a, const Vec2& b) {
  // Cut the segment wherever it meets an edge; between two cuts it is wholly inside or wholly
  // outside each area, so one point per piece decides.
  meetings_.clear();
  meetings_.push_back(0.0f);
  meetings_.push_back(1.0f);
  for (const Poly& poly : polys_)
    for (std::size_t i = 0, n = poly.points.size(); i < n; ++i)
      navgeo::Meetings(a, b, poly.points[i], poly.points[(i + 1) % n], meetings_);
  std::sort(meetings_.begin(), meetings_.end());
  for (std::size_t i = 0; i + 1 < meetings_.size(); ++i) {
    const float t0 = meetings_[i], t1 = meetings_[i + 1];
    // A sliver between two nearly equal cuts is skipped, as rounding could put its midpoint on the
    // wrong side. The last piece is tested whatever its size, so at least one point is checked.
    if (t1 - t0 < 1e-6f && i + 2 < meetings_.size()) continue;
    // With areas at x 0..2 and 3..5, a segment from x = 1 to 4 is cut at 1/3 and 2/3; the middle
    // piece is tested at x = 2.5, which is outside, so the segment fails.
    if (!InsideAny(a + (b - a) * (0.5f * (t0 + t1)))) return false;
  }
  return true;
}

// Among the areas containing p, takes the height closest to nearY: heights 0 and 3 with nearY 1
// give 0. Where no area contains p, nearY comes back unchanged.
float NavMesh::HeightAt(const Vec2& p, float nearY) const {
  float best = nearY;
  float bestGap = kInfinity;
  for (const Poly& poly : polys_)
    if (navgeo::Contains(poly.points, p) && std::abs(poly.height - nearY) < bestGap) {
      bestGap = std::abs(poly.height - nearY);
      best = poly.height;
    }
  return best;
}

// ---- queries ------------------------------------------------------------------------------

bool NavMesh::Sample(const Vec3& point, float maxDistance, NavHit& hit) {
  if (dirty_) Rebuild();
  hit = NavHit{point};
  const Vec2 p = Flat(point);
  for (const Poly& poly : polys_) {
    // A point over an area drops or rises straight onto it; otherwise the nearest edge point is
    // used. Distances are in 3D, so at y = 2.5 above areas at 0 and 3 the upper one wins, at 0.5
    // against 2.5.
    const Vec2 q = navgeo::Contains(poly.points, p) ? p : navgeo::ClosestOnBoundary(p, poly.points);
    const Vec3 candidate = Lift(q, poly.height);
    const float d = Distance(candidate, point);
    if (d < hit.distance) {
      hit.distance = d;
      hit.position = candidate;
    }
  }
  // The test for no areas is needed because an infinite distance would pass an infinite
  // maxDistance.
  hit.hit = !polys_.empty() && hit.distance <= maxDistance;
  if (!hit.hit) hit = NavHit{point};
  return hit.hit;
}

bool NavMesh::IsWalkable(const Vec3& point) {
  if (dirty_) Rebuild();
  return InsideAny(Flat(point));
}

NavPathStatus NavMesh::FindPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) {
  corners.clear();
  NavHit start, goal;
  // Sample also rebuilds a dirty graph, so this must come before corners_ or SegmentWalkable is
  // used.
  if (!Sample(from, kInfinity, start) || !Sample(to, kInfinity, goal)) return NavPathStatus::None;
  const Vec2 s = Flat(start.position);
  const Vec2 t = Flat(goal.position);
  corners.push_back(from);
  if (glm::length(Flat(from) - s) > navgeo::kTolerance || std::abs(from.y - start.position.y) > navgeo::kTolerance)
    corners.push_back(start.position);
  if (SegmentWalkable(s, t)) {
    corners.push_back(goal.position);
    return NavPathStatus::Complete;
  }

  // A* over the corners, with the start and the goal joined to the corners they see.
  const std::size_t n = corners_.size();
  // cost_ is the best known length from the start, infinite while unreached. A parent_ of -1 marks
  // a corner joined directly to the start, and a negative goalLink_ one that does not see the
  // goal.
  cost_.assign(n, kInfinity);
  parent_.assign(n, -1);
  goalLink_.assign(n, -1.0f);
  open_.clear();
  for (std::size_t i = 0; i < n; ++i) {
    if (SegmentWalkable(corners_[i].point, t)) goalLink_[i] = glm::length(corners_[i].point - t);
    if (SegmentWalkable(s, corners_[i].point)) {
      cost_[i] = glm::length(corners_[i].point - s);
      open_.push_back({cost_[i] + glm::length(corners_[i].point - t), static_cast<int>(i)});
    }
  }
  // The standard heap keeps its largest element in front; the reversed comparison brings out the
  // smallest estimate instead.
  const auto later = [](const std::pair<float, int>& a, const std::pair<float, int>& b) { return a.first > b.first; };
  std::make_heap(open_.begin(), open_.end(), later);
  float bestTotal = kInfinity;
  int bestLast = -1;
  while (!open_.empty()) {
    std::pop_heap(open_.begin(), open_.end(), later);
    const auto [estimate, i] = open_.back();
    open_.pop_back();
    if (estimate >= bestTotal) break;  // nothing left can beat the best complete path
    const Corner& c = corners_[static_cast<std::size_t>(i)];
    // A cheaper way to a corner pushes a second entry and leaves the old one. If the cost falls
    // from 7 to 5 with 4 to go, the entries are 11 and 9, and 11 is passed over when it comes up.
    // The small margin absorbs rounding.
    if (estimate > cost_[static_cast<std::size_t>(i)] + glm::length(c.point - t) + 1e-4f) continue;  // stale
    if (goalLink_[static_cast<std::size_t>(i)] >= 0.0f) {
      const float total = cost_[static_cast<std::size_t>(i)] + goalLink_[static_cast<std::size_t>(i)];
      if (total < bestTotal) {
        bestTotal = total;
        bestLast = i;
      }
    }
    for (const Link& l : c.links) {
      const float g = cost_[static_cast<std::size_t>(i)] + l.length;
      if (g < cost_[static_cast<std::size_t>(l.to)]) {
        cost_[static_cast<std::size_t>(l.to)] = g;
        parent_[static_cast<std::size_t>(l.to)] = i;
        open_.push_back({g + glm::length(corners_[static_cast<std::size_t>(l.to)].point - t), l.to});
        std::push_heap(open_.begin(), open_.end(), later);
      }
    }
  }

  NavPathStatus status = NavPathStatus::Complete;
  if (bestLast < 0) {
    // Out of reach: go as near as the reachable ground allows.
    status = NavPathStatus::Partial;
    // Only a corner nearer to the goal than the start counts. If there is none, bestLast stays -1,
    // the route is empty and the path ends where the agent joins the ground.
    float nearest = glm::length(s - t);
    for (std::size_t i = 0; i < n; ++i)
      if (cost_[i] < kInfinity && glm::length(corners_[i].point - t) < nearest) {
        nearest = glm::length(corners_[i].point - t);
        bestLast = static_cast<int>(i);
      }
  }
  route_.clear();
  // Parents lead from the last corner back to the start, so the route is collected in reverse and
  // read backwards below.
  for (int i = bestLast; i >= 0; i = parent_[static_cast<std::size_t>(i)]) route_.push_back(i);
  for (auto it = route_.rbegin(); it != route_.rend(); ++it) {
    const Corner& c = corners_[static_cast<std::size_t>(*it)];
    corners.push_back(Lift(c.point, HeightAt(c.point, c.height)));
  }
  if (status == NavPathStatus::Complete) corners.push_back(goal.position);
  return status;
}

}  // namespace engine
