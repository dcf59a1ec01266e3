/*
 * Turns a string into placed glyph quads: Decode fills codes_ with code points, BreakLines cuts
 * them into lines_ as index ranges with widths, and Layout sets each line by the anchor, from the
 * top down. Each step reads what the one before left in these members, which are scratch space
 * reused between calls. Line widths hold for one font size only, so a new size needs BreakLines
 * again.
 */
#include "engine/gl/text_layout.hpp"

#include <algorithm>

namespace engine {

namespace {

// Column and Row rely on the anchors being numbered row by row: 5 is column 2, row 1, the middle
// right.
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }     // 0 upper, 1 middle, 2 lower

}  // namespace

void TextLayout::Decode(std::string_view text) {
  codes_.clear();
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The number of bytes that follow this lead byte, or -1 when it can't start a character.
    const int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
      codes_.push_back(U'?');
      ++i;
      continue;
    }
    // Keeps the lead byte's payload, 5, 4 or 3 bits for 1, 2 or 3 further bytes. C3 A9 gives 3,
    // then 3 << 6 | 0x29 = 0xE9.
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    bool valid = true;
    for (int k = 1; k <= extra; ++k) {
      const auto cont = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((cont & 0xC0) != 0x80) valid = false;
      c = (c << 6) | (cont & 0x3F);
    }
    codes_.push_back(valid ? c : U'?');
    // After a broken sequence only one byte is skipped, so a good character right behind it still
    // gets decoded.
    i += valid ? static_cast<std::size_t>(extra) + 1 : 1;
  }
}

void TextLayout::BreakLines(const FontAtlas& font, float fontSize, float maxWidth) {
  lines_.clear();
  Line line;
  // SIZE_MAX means the current line has no space to wrap at; a word wider than the line then
  // overflows.
  std::size_t lastSpace = SIZE_MAX;
  float widthAtSpace = 0.0f;
  for (std::size_t i = 0; i < codes_.size(); ++i) {
    const char32_t c = codes_[i];
    if (c == U'\n') {
      line.end = i;
      lines_.push_back(line);
      line = {i + 1, i + 1, 0.0f};
      lastSpace = SIZE_MAX;
      continue;
    }
    const float advance = font.Advance(c, fontSize);
    if (c == U' ') {
      lastSpace = i;
      widthAtSpace = line.width;
    } else if (line.width + advance > maxWidth && lastSpace != SIZE_MAX && lastSpace >= line.begin) {
      // Wrap at the last space of this line; the word carries over.
      lines_.push_back({line.begin, lastSpace, widthAtSpace});
      line.begin = lastSpace + 1;
      line.width = 0.0f;
      // Measures the carried part up to, not including, code i, whose advance is added below. With
      // advances of 10 and a limit of 45, "abc de" breaks at the d: the first line is 30 wide, the
      // second restarts at 0.
      for (std::size_t k = line.begin; k < i; ++k) line.width += font.Advance(codes_[k], fontSize);
      lastSpace = SIZE_MAX;
    }
    line.width += advance;
  }
  // The last line is added even when empty, so lines_.size() - 1 in Layout can't wrap below zero.
  line.end = codes_.size();
  lines_.push_back(line);
}

void TextLayout::Layout(const FontAtlas& font, const TextBlock& block, std::vector<GlyphQuad>& out) {
  out.clear();
  if (!font.baked() || block.text.empty() || block.fontSize <= 0.0f) return;
  Decode(block.text);
  float fontSize = block.fontSize;
  if (block.shrinkToFit) {
    // Widths and heights scale with the font size, so one measure gives the size that fits.
    constexpr float kNoWrap = 1e30f;
    BreakLines(font, fontSize, kNoWrap);
    float widest = 0.0f;
    for (const Line& line : lines_) widest = std::max(widest, line.width);
    const float tall = font.LineHeight(fontSize) * static_cast<float>(lines_.size() - 1) + font.Ascent(fontSize) -
                       font.Descent(fontSize);
    float scale = 1.0f;
    if (widest > block.size.x && widest > 0.0f) scale = std::min(scale, block.size.x / widest);
    if (tall > block.size.y && tall > 0.0f) scale = std::min(scale, block.size.y / tall);
    if (scale < 1.0f) {
      fontSize *= scale;
      BreakLines(font, fontSize, kNoWrap);
    }
  } else {
    BreakLines(font, fontSize, block.size.x);
  }

  const float lineHeight = font.LineHeight(fontSize);
  const float ascent = font.Ascent(fontSize);
  const float descent = font.Descent(fontSize);
  const float blockHeight = lineHeight * static_cast<float>(lines_.size() - 1) + ascent - descent;
  float top = block.size.y;  // upper
  // A block 60 high in 100 gets its top at 80, with 20 free above and below; one 140 high gets 120
  // and overflows by 20 each way.
  if (Row(block.alignment) == 1) top = (block.size.y + blockHeight) * 0.5f;
  if (Row(block.alignment) == 2) top = blockHeight;

  float baseline = top - ascent;
  for (const Line& line : lines_) {
    float x = 0.0f;
    if (Column(block.alignment) == 1) x = (block.size.x - line.width) * 0.5f;
    if (Column(block.alignment) == 2) x = block.size.x - line.width;
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const GlyphQuad q = font.Quad(codes_[i], {x, baseline}, fontSize);
      // Glyphs without an area, such as a space, give no quad but still move x on.
      if (q.x1 > q.x0 && q.y1 > q.y0) out.push_back(q);
      x += font.Advance(codes_[i], fontSize);
    }
    baseline -= lineHeight;
  }
}

}  // namespace engine
