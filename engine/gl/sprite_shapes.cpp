/*
 * Looks a sprite id up in a small fixed table; the match is exact and case sensitive, and the
 * caller chooses the fallback for nullopt.
 */
#include "engine/gl/sprite_shapes.hpp"

#include <array>
#include <utility>

namespace engine {

std::optional<SpriteShape> SpriteShapeOf(std::string_view sprite) {
  // An added id needs a larger array size here, and a new face also needs a branch in FaceColor.
  static constexpr std::array<std::pair<std::string_view, SpriteShape>, 9> kIds = {{
      {"", SpriteShape::Rect},
      {"rect", SpriteShape::Rect},
      {"rounded", SpriteShape::Rounded},
      {"circle", SpriteShape::Circle},
      {"face-smile", SpriteShape::FaceSmile},
      {"face-sad", SpriteShape::FaceSad},
      {"face-cool", SpriteShape::FaceCool},
      {"face-happy", SpriteShape::FaceHappy},
      {"face-cash", SpriteShape::FaceCash},
  }};
  for (const auto& [id, shape] : kIds)
    if (id == sprite) return shape;
  return std::nullopt;
}

}  // namespace engine
