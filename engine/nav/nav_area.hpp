// A walkable area: a flat polygon on the ground, given in world x/z at a world height (the
// object's transform is not applied). Enabled areas together form the walkable ground that
// NavMesh samples and agents walk on; overlapping or touching areas join into one.
#pragma once

#include <vector>

#include "engine/core/component.hpp"
#include "engine/math/math.hpp"

namespace engine {

class NavArea : public Component {
 public:
  // outline: the corners in order, either winding (Vec2.x = world x, Vec2.y = world z); it must
  // not cross itself. Fewer than three corners or no area: one log line, and the area holds no
  // ground until a valid shape is set.
  void SetShape(std::vector<Vec2> outline, float height);
  // An axis-aligned rectangle between two opposite corners.
  void SetRectangle(const Vec2& min, const Vec2& max, float height);

  const std::vector<Vec2>& outline() const { return outline_; }  // counter-clockwise seen from above
  float height() const { return height_; }
  bool valid() const { return outline_.size() >= 3; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<Vec2> outline_;
  float height_ = 0.0f;
  bool registered_ = false;
};

}  // namespace engine
