/*
 * Holds one walkable polygon and keeps the engine's NavMesh informed of it. Enabling adds the area
 * and disabling removes it, with registered_ noting that the add took place; a new shape on a
 * registered area only marks the mesh dirty.
 */
#include "engine/nav/nav_area.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.hpp"
#include "engine/nav/nav_geometry.hpp"
#include "engine/nav/nav_mesh.hpp"

namespace engine {

void NavArea::SetShape(std::vector<Vec2> outline, float height) {
  const float area = navgeo::SignedArea(outline);
  if (outline.size() < 3 || std::abs(area) < 1e-6f) {
    log::Warning("NavArea '" + name() + "': an outline of " + std::to_string(outline.size()) +
                 " corners with no area is not walkable; the area holds no ground");
    outline.clear();
  } else if (area < 0.0f) {
    // The corners (0,0), (0,1), (1,1), (1,0) give area -1 and are reversed, so outline_ has a
    // positive area whenever it is not empty.
    std::reverse(outline.begin(), outline.end());
  }
  outline_ = std::move(outline);
  height_ = height;
  if (registered_)
    if (NavMesh* mesh = NavMesh::Current()) mesh->MarkDirty();
}

void NavArea::SetRectangle(const Vec2& min, const Vec2& max, float height) {
  const Vec2 lo = glm::min(min, max);
  const Vec2 hi = glm::max(min, max);
  SetShape({lo, {hi.x, lo.y}, hi, {lo.x, hi.y}}, height);
}

void NavArea::OnEnable() {
  if (NavMesh* mesh = NavMesh::Current()) {
    mesh->Add(this);
    registered_ = true;
  }
}

void NavArea::OnDisable() {
  if (!registered_) return;
  registered_ = false;
  if (NavMesh* mesh = NavMesh::Current()) mesh->Remove(this);
}

}  // namespace engine
