/*
 * Checks how a string becomes positioned glyph quads, using one font atlas that is baked once from
 * the embedded font data and shared by the whole suite. The tests lay text out and judge the
 * result from the corners of the quads, whose coordinates start at the rectangle's lower left with
 * y growing upwards. Line counts are worked out from those corners too, by grouping glyphs whose
 * tops lie close together.
 */
#include "engine/gl/text_layout.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/gl/default_font.hpp"

using namespace engine;

namespace {

class TextLayoutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(font().Bake(gl::DefaultFontData())); }
  static FontAtlas& font() {
    // Built on the first call and then kept for the whole program, so the bake in SetUpTestSuite
    // serves each later test.
    static FontAtlas atlas;
    return atlas;
  }
  std::vector<GlyphQuad> Lay(std::string_view text, Vec2 size, TextAnchor anchor = TextAnchor::MiddleCenter,
                             float fontSize = 20.0f) {
    std::vector<GlyphQuad> quads;
    // The fifth field, which the shrink test sets itself, is left at its default here.
    layout.Layout(font(), {text, fontSize, anchor, size}, quads);
    return quads;
  }
  // Lines of glyphs: tops within a line differ by less than half the 20 px font size.
  static std::vector<float> Rows(const std::vector<GlyphQuad>& quads) {
    std::vector<float> tops;
    for (const GlyphQuad& q : quads) tops.push_back(q.y1);
    std::sort(tops.begin(), tops.end());
    std::vector<float> rows;
    // The tops are sorted, so each is compared with the one before it, not with the first of its
    // row. Tops 50, 56 and 62 make one row although the ends are 12 apart. No quads give no rows.
    for (float t : tops)
      if (rows.empty() || t - rows.back() > 10.0f)
        rows.push_back(t);
      else
        rows.back() = t;
    return rows;
  }
  TextLayout layout;
};

TEST_F(TextLayoutTest, TheEmbeddedFontCoversLatinAndSymbols) {
  for (char32_t c : {U'A', U'z', U'0', U'?', U'\u00e9', U'\u00df', U'\u2022', U'\u2605'})
    EXPECT_TRUE(font().HasGlyph(c)) << static_cast<int>(c);
  EXPECT_FALSE(font().HasGlyph(U'\u4e2d'));
  EXPECT_GT(font().Advance(U'W', 20.0f), font().Advance(U'i', 20.0f));
  // Advances scale in proportion to the font size, so doubling it doubles the width.
  EXPECT_NEAR(font().Advance(U'W', 40.0f), 2.0f * font().Advance(U'W', 20.0f), 1e-4f);
}

TEST_F(TextLayoutTest, OneGlyphPerVisibleCharacterInsideAWideRectangle) {
  const auto quads = Lay("Hi there", {400, 100});
  EXPECT_EQ(quads.size(), 7u);  // the space draws nothing
  EXPECT_EQ(Rows(quads).size(), 1u);
  for (const GlyphQuad& q : quads) {
    EXPECT_GE(q.x0, 0.0f);
    EXPECT_LE(q.x1, 400.0f);
    EXPECT_GT(q.y0, 0.0f);
    EXPECT_LT(q.y1, 100.0f);
  }
}

TEST_F(TextLayoutTest, WordsWrapAtTheWidthAndNewlinesBreak) {
  const auto wrapped = Lay("one two three four", {70, 200});
  // The exact breaks depend on the font's widths, so only a lower bound is checked.
  EXPECT_GE(Rows(wrapped).size(), 3u);
  for (const GlyphQuad& q : wrapped) EXPECT_LE(q.x1, 72.0f);
  EXPECT_EQ(Rows(Lay("a\nb\nc", {400, 200})).size(), 3u);
  // A single word longer than the width stays on its line.
  EXPECT_EQ(Rows(Lay("unbreakable", {20, 200})).size(), 1u);
}

TEST_F(TextLayoutTest, AnchorsPlaceTheTextInTheRectangle) {
  struct Case {
    TextAnchor anchor;
    int column;  // -1 left, 0 centre, 1 right
    int row;     // 1 upper, 0 middle, -1 lower
  } cases[] = {{TextAnchor::UpperLeft, -1, 1},  {TextAnchor::MiddleCenter, 0, 0},
               {TextAnchor::LowerRight, 1, -1}, {TextAnchor::UpperRight, 1, 1},
               {TextAnchor::LowerLeft, -1, -1}, {TextAnchor::MiddleLeft, -1, 0}};
  const Vec2 size(400, 300);
  for (const Case& c : cases) {
    const auto quads = Lay("Mid", size, c.anchor);
    ASSERT_FALSE(quads.empty());
    // The bounds start inside out, so the first quad replaces all four.
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const GlyphQuad& q : quads) {
      x0 = std::min(x0, q.x0), x1 = std::max(x1, q.x1), y0 = std::min(y0, q.y0), y1 = std::max(y1, q.y1);
    }
    const float cx = (x0 + x1) * 0.5f - size.x * 0.5f, cy = (y0 + y1) * 0.5f - size.y * 0.5f;
    // Text 40 wide in the 400 wide rectangle has its centre 200 - 20 = 180 from the middle when it
    // sits flush with a side.
    const float expectX = c.column * (size.x * 0.5f - (x1 - x0) * 0.5f);
    // For an upper anchor this is 150 - 15 = 135 above the middle. With the tolerance of 12, the
    // centre of the glyphs must lie 3 to 27 below the top edge.
    const float expectY = c.row * (size.y * 0.5f - 15.0f);
    EXPECT_NEAR(cx, expectX, 8.0f) << static_cast<int>(c.anchor);
    EXPECT_NEAR(cy, expectY, 12.0f) << static_cast<int>(c.anchor);
  }
}

// A label that shrinks to fit keeps one line and its glyphs inside the rectangle, whatever the
// number it holds; short text keeps its size.
TEST_F(TextLayoutTest, ShrinkToFitKeepsOneLineInsideTheRectangle) {
  const Vec2 pill{120.0f, 30.0f};
  for (std::string_view text : {"Level 9", "Level 100", "Level 9999", "2147483647", "Hold to go - release to stop"}) {
    std::vector<GlyphQuad> quads;
    layout.Layout(font(), {text, 20.0f, TextAnchor::MiddleCenter, pill, true}, quads);
    ASSERT_FALSE(quads.empty()) << text;
    EXPECT_EQ(Rows(quads).size(), 1u) << text;
    for (const GlyphQuad& q : quads) {
      EXPECT_GE(q.x0, -0.5f) << text;
      EXPECT_LE(q.x1, pill.x + 0.5f) << text;
      EXPECT_GE(q.y0, -0.5f) << text;
      EXPECT_LE(q.y1, pill.y + 0.5f) << text;
    }
  }
  std::vector<GlyphQuad> shrunk, plain;
  layout.Layout(font(), {"Level 9", 20.0f, TextAnchor::MiddleCenter, pill, true}, shrunk);
  layout.Layout(font(), {"Level 9", 20.0f, TextAnchor::MiddleCenter, pill, false}, plain);
  // The loop below indexes both vectors by the size of one, so unequal sizes have to end the test
  // here.
  ASSERT_EQ(shrunk.size(), plain.size());
  for (std::size_t i = 0; i < plain.size(); ++i) EXPECT_FLOAT_EQ(shrunk[i].x1, plain[i].x1);
}

TEST_F(TextLayoutTest, BrokenUtf8ShowsAsQuestionMarksAndMultiByteCharactersAsOne) {
  EXPECT_EQ(Lay("caf\xc3\xa9", {400, 100}).size(), 4u);
  // The literal is split because a hex escape takes in every hex digit after it, and b is one. The
  // stray byte and the unfinished two-byte sequence each give a question mark: a, ?, b, ?.
  const auto broken =
      Lay("a\xff"
          "b\xc3",
          {400, 100});
  EXPECT_EQ(broken.size(), 4u);
  EXPECT_TRUE(Lay("", {400, 100}).empty());
}

}  // namespace
