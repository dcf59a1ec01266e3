// A font baked into one single-channel atlas with stb_truetype: Latin-1 and a few symbols, at one
// size, with the metrics to place each glyph. No GL here; the UI pass uploads the pixels.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/math.hpp"

namespace engine {

// A glyph's rectangle in pixels (y up) and its place in the atlas (u, v from the top left).
struct GlyphQuad {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

class FontAtlas {
 public:
  // Bakes the font at pixelsPerEm into a size x size atlas; false (logged) when the data is no
  // font or the glyphs do not fit.
  bool Bake(std::span<const unsigned char> ttf, float pixelsPerEm = 64.0f, int size = 1024);
  bool baked() const { return !pixels_.empty(); }

  bool HasGlyph(char32_t c) const;
  // How far the pen moves after c, in pixels at this font size ('?' for a missing glyph).
  float Advance(char32_t c, float fontSize) const;
  // The glyph for c with the pen on the baseline at pen (pixels, y up), at this font size.
  GlyphQuad Quad(char32_t c, Vec2 pen, float fontSize) const;
  // Vertical metrics at this font size, in pixels: above the baseline, below it (negative) and
  // from one baseline to the next.
  float Ascent(float fontSize) const { return ascent_ * fontSize; }
  float Descent(float fontSize) const { return descent_ * fontSize; }
  float LineHeight(float fontSize) const { return lineHeight_ * fontSize; }

  int size() const { return size_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }  // size x size, top row first

 private:
  struct Glyph {
    char32_t code = 0;
    float advance = 0;                     // per pixel of em
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // per pixel of em, y down from the baseline
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  };
  const Glyph* Find(char32_t c) const;

  std::vector<Glyph> glyphs_;  // sorted by code
  std::vector<std::uint8_t> pixels_;
  int size_ = 0;
  float ascent_ = 0.8f, descent_ = -0.2f, lineHeight_ = 1.15f;
};

}  // namespace engine
