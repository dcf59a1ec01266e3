/*
 * Rasterises a fixed set of characters into one square atlas and answers where each glyph lies and
 * how far it moves the pen. Bake does all the font work once and stores metrics per pixel of em,
 * so the lookups only multiply by the wanted font size. Glyphs are kept sorted by code for binary
 * search, and a missing character falls back to '?'.
 */
#include "engine/gl/font_atlas.hpp"

#include <algorithm>
#include <array>

#include "engine/core/log.hpp"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {

// Symbols games put in labels, beyond Latin-1.
constexpr std::array<int, 14> kExtraCodepoints = {0x2022, 0x2026, 0x20AC, 0x2190, 0x2191, 0x2192, 0x2193,
                                                  0x2605, 0x2606, 0x2713, 0x2714, 0x2764, 0x2018, 0x2019};

}  // namespace

bool FontAtlas::Bake(std::span<const unsigned char> ttf, float pixelsPerEm, int size) {
  // Cleared first, so that after a failed bake baked() is false and no glyph of an earlier font is
  // found.
  glyphs_.clear();
  pixels_.clear();
  stbtt_fontinfo info;
  if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
    log::Error("FontAtlas: the font data is not a TrueType font; text is not drawn");
    return false;
  }
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
  stbtt_pack_context pack;
  // The 0 is the row stride, meaning tightly packed rows; the 2 is the padding in texels that
  // keeps neighbouring glyphs from bleeding into each other under filtering.
  if (!stbtt_PackBegin(&pack, pixels.data(), size, size, 0, 2, nullptr)) {
    log::Error("FontAtlas: cannot start packing the atlas; text is not drawn");
    return false;
  }
  std::vector<int> codes;
  // Printable ASCII, then the upper half of Latin-1; the control codes between them have no glyphs
  // to draw.
  for (int c = 32; c < 127; ++c) codes.push_back(c);
  for (int c = 160; c < 256; ++c) codes.push_back(c);
  codes.insert(codes.end(), kExtraCodepoints.begin(), kExtraCodepoints.end());
  std::vector<stbtt_packedchar> packed(codes.size());
  stbtt_pack_range range{};
  // The macro makes the size mean pixels per em rather than ascent to descent, which the division
  // by pixelsPerEm below relies on.
  range.font_size = STBTT_POINT_SIZE(pixelsPerEm);
  range.array_of_unicode_codepoints = codes.data();
  range.num_chars = static_cast<int>(codes.size());
  range.chardata_for_range = packed.data();
  const int ok = stbtt_PackFontRanges(&pack, ttf.data(), 0, &range, 1);
  stbtt_PackEnd(&pack);
  if (!ok) {
    log::Error("FontAtlas: the glyphs do not fit a " + std::to_string(size) + " atlas; text is not drawn");
    return false;
  }

  const float inv = 1.0f / pixelsPerEm, texel = 1.0f / static_cast<float>(size);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    // The packer bakes the font's missing-glyph box for codes the font lacks; skipping them lets
    // Find fall back to '?'.
    if (!stbtt_FindGlyphIndex(&info, codes[i])) continue;
    const stbtt_packedchar& p = packed[i];
    glyphs_.push_back({static_cast<char32_t>(codes[i]), p.xadvance * inv, p.xoff * inv, p.yoff * inv,
                       p.xoff2 * inv, p.yoff2 * inv, p.x0 * texel, p.y0 * texel, p.x1 * texel, p.y1 * texel});
  }
  std::sort(glyphs_.begin(), glyphs_.end(), [](const Glyph& a, const Glyph& b) { return a.code < b.code; });

  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  const float emScale = stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
  ascent_ = static_cast<float>(ascent) * emScale;
  descent_ = static_cast<float>(descent) * emScale;
  // descent is negative, so subtracting it adds: 0.8, -0.2 and a gap of 0.15 give 1.15.
  lineHeight_ = static_cast<float>(ascent - descent + gap) * emScale;
  pixels_ = std::move(pixels);
  size_ = size;
  return true;
}

const FontAtlas::Glyph* FontAtlas::Find(char32_t c) const {
  auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), c,
                             [](const Glyph& g, char32_t v) { return g.code < v; });
  if (it != glyphs_.end() && it->code == c) return &*it;
  // Recurses once at most, as the second call looks for '?' itself and ends in null if that is
  // missing too.
  if (c != U'?') return Find(U'?');
  return nullptr;
}

bool FontAtlas::HasGlyph(char32_t c) const {
  auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), c,
                             [](const Glyph& g, char32_t v) { return g.code < v; });
  return it != glyphs_.end() && it->code == c;
}

float FontAtlas::Advance(char32_t c, float fontSize) const {
  const Glyph* g = Find(c);
  return g ? g->advance * fontSize : 0.0f;
}

GlyphQuad FontAtlas::Quad(char32_t c, Vec2 pen, float fontSize) const {
  const Glyph* g = Find(c);
  // An empty quad has no area, so it draws nothing.
  if (!g) return {};
  return {pen.x + g->x0 * fontSize,
          pen.y - g->y1 * fontSize,
          pen.x + g->x1 * fontSize,
          pen.y - g->y0 * fontSize,
          g->u0,
          g->v0,
          g->u1,
          g->v1};
}

}  // namespace engine
