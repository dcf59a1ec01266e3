// Lays a UTF-8 string out in a rectangle: words wrap at the rectangle's width, '\n' breaks a
// line, lines align as the anchor says; text taller than the rectangle overflows it evenly around
// the anchor. A block that shrinks to fit never wraps: its font gets smaller until its lines fit
// the rectangle. Coordinates are pixels from the rectangle's lower left, y up.
#pragma once

#include <string_view>
#include <vector>

#include "engine/gl/font_atlas.hpp"
#include "engine/ui/text.hpp"

namespace engine {

struct TextBlock {
  std::string_view text;
  float fontSize = 40.0f;  // pixels per em
  TextAnchor alignment = TextAnchor::MiddleCenter;
  Vec2 size{0.0f};  // the rectangle, pixels
  bool shrinkToFit = false;
};

class TextLayout {
 public:
  // Replaces out with the quads of the visible glyphs. Invalid UTF-8 bytes show as '?'.
  void Layout(const FontAtlas& font, const TextBlock& block, std::vector<GlyphQuad>& out);

 private:
  struct Line {
    std::size_t begin = 0, end = 0;  // into codes_
    float width = 0.0f;
  };
  void Decode(std::string_view text);
  void BreakLines(const FontAtlas& font, float fontSize, float maxWidth);

  std::vector<char32_t> codes_;
  std::vector<Line> lines_;
};

}  // namespace engine
