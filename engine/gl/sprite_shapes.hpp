// The sprite ids the renderer draws in code, by signed distance, both in the UI pass (an Image's
// sprite) and on 3D billboards (a SpriteBillboard's sprite):
//
//   "rect" (or "")  a filled rectangle
//   "rounded"       a rectangle with rounded corners
//   "circle"        an ellipse filling the rectangle (a circle when the aspect is kept)
//   "face-smile"    a round yellow face with eyes and a smile
//   "face-sad"      a yellow face with raised brows, a frown and a tear
//   "face-cool"     a yellow face in dark sunglasses with a smirk
//   "face-happy"    a yellow face with closed laughing eyes and an open mouth
//   "face-cash"     a green bank note with a dollar sign
//
// Faces always keep their aspect: they fit, centred, in the square of the rectangle's shorter
// side (the note is wider than tall inside that square). They draw in their own colours, which
// the item's colour multiplies (white leaves them as they are).
#pragma once

#include <optional>
#include <string_view>

namespace engine {

// Numbers shared with the shaders (the shape kind of a vertex).
enum class SpriteShape : int {
  Rect = 0,
  Rounded = 1,
  Circle = 2,
  Glyph = 3,          // a glyph of the font atlas (not a sprite id)
  SoftParticle = 4,   // a round blob fading to its edge (not a sprite id)
  Ribbon = 5,         // a strip fading across its width (not a sprite id)
  FaceSmile = 10,
  FaceSad = 11,
  FaceCool = 12,
  FaceHappy = 13,
  FaceCash = 14,
};

// The shape of a sprite id above; nothing for an id the renderer does not know.
std::optional<SpriteShape> SpriteShapeOf(std::string_view sprite);

inline bool IsFace(SpriteShape s) { return static_cast<int>(s) >= static_cast<int>(SpriteShape::FaceSmile); }

}  // namespace engine
