/*
 * Gathers images, texts, shapes and labels as quads in one vertex list and draws them with a
 * single blended call, so what is added later lies on top. Each vertex carries its shape kind,
 * size and radial fill, which lets shapes and glyphs share one program and one atlas. After Init,
 * a frame goes Begin, then the Add methods, then Submit; Draw does this for a single event system.
 * The GL context must be current from Init to Shutdown, which the destructor also calls.
 */
#include "engine/gl/ui_pass.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/gl/default_font.hpp"
#include "engine/gl/gl_program.hpp"
#include "engine/gl/shape_shaders.hpp"
#include "engine/gl/ui_shaders.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace engine {

namespace {

constexpr float kGlyph = static_cast<float>(SpriteShape::Glyph);
constexpr float kFullTurn = 2.0f * kPi;

// The item's own frame in pixels: a corner and the two edges from it.
struct ItemFrame {
  // The axes are screen vectors, so At, which takes fractions from 0 to 1 along them, also works
  // for a rotated item.
  Vec2 origin, xAxis, yAxis;
  float width, height;
  Vec2 At(float u, float v) const { return origin + xAxis * u + yAxis * v; }
};

// Corner 1 lies along the y axis from corner 0 and corner 3 along the x axis; corner 2 is taken to
// complete the parallelogram.
ItemFrame FrameOf(const UIDrawItem& item) {
  const Vec2 c0(item.corners[0]), c1(item.corners[1]), c3(item.corners[3]);
  return {c0, c3 - c0, c1 - c0, glm::length(c3 - c0), glm::length(c1 - c0)};
}

// A rect 200 units wide that covers 400 pixels gives 2. An empty rect gives 1 rather than a
// division by zero.
float PixelsPerUnit(const UIDrawItem& item, const ItemFrame& f) {
  return item.rect.width > 0.0f ? f.width / item.rect.width : 1.0f;
}

}  // namespace

UiPass::~UiPass() { Shutdown(); }

// Returns false before any buffer or texture is made when the program fails; a font that fails to
// bake is no error.
bool UiPass::Init(float cornerRadius) {
  cornerRadius_ = std::max(cornerRadius, 0.0f);
  const std::string fragment = std::string(gl::kFragmentHeader) + gl::kShapeLibrary + gl::kUiFragmentMain;
  program_ = gl::CompileProgram("ui", gl::kUiVertex, fragment.c_str());
  if (!program_) return false;
  screenUniform_ = glGetUniformLocation(program_, "uScreen");
  atlasUniform_ = glGetUniformLocation(program_, "uAtlas");

  buffers_.Create(sizeof(Vertex), {{0, 2, offsetof(Vertex, position)},
                                   {1, 2, offsetof(Vertex, local)},
                                   {2, 4, offsetof(Vertex, color)},
                                   {3, 4, offsetof(Vertex, shape)},
                                   {4, 4, offsetof(Vertex, fill)}});

  // Without a font the shapes still draw; texts are skipped.
  glGenTextures(1, &atlas_);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  // Rows of one-byte pixels are packed without padding, while GL by default expects each row to
  // start on a multiple of 4 bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (font_.Bake(gl::DefaultFontData())) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font_.size(), font_.size(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 font_.pixels().data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  } else {
    // A single blank texel keeps the atlas complete for sampling. It has no mipmaps, so the
    // minifying filter must be plain linear; GL's default one needs them.
    const std::uint8_t blank = 0;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &blank);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return true;
}

// Zeroing the ids keeps the destructor from deleting the program and atlas again after an explicit
// Shutdown.
void UiPass::Shutdown() {
  if (program_) glDeleteProgram(program_);
  buffers_.Destroy();
  if (atlas_) glDeleteTextures(1, &atlas_);
  program_ = atlas_ = 0;
}

// Corners and locals go in the same order: lower left, upper left, upper right, lower right.
// Submit counts four vertices to a quad.
void UiPass::AddQuad(const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& locals,
                     const Color& color, const Vec4& shape, const Vec4& fill) {
  for (int i = 0; i < 4; ++i) vertices_.push_back({corners[i], locals[i], color, shape, fill});
}

void UiPass::AddImage(const UIDrawItem& item, const Image& image) {
  const ItemFrame f = FrameOf(item);
  const Rect region = image.FillRegion();
  if (region.width <= 0.0f || region.height <= 0.0f) return;
  const RadialFill radial = image.Radial();
  // A sweep of zero shows nothing; a negative one is kept, as its sign gives the direction.
  if (std::abs(radial.sweepDegrees) <= 0.0f) return;

  const std::string& sprite = image.sprite();
  SpriteShape shape = SpriteShape::Rect;
  // insert reports true only the first time, so an unknown sprite is logged once and not every
  // frame.
  if (const auto known = SpriteShapeOf(sprite)) {
    shape = *known;
  } else if (unknownSprites_.insert(sprite).second) {
    log::Warning("UI renderer: no sprite '" + sprite + "'; drawn as a plain rectangle");
  }
  const float kind = static_cast<float>(shape);
  Vec2 half(f.width * 0.5f, f.height * 0.5f);
  // The quad keeps the full frame and only the shape shrinks: in 200 x 100 pixels half becomes
  // (50, 50), and ShapeColor covers nothing outside it.
  if (image.preserveAspect()) half = Vec2(std::min(half.x, half.y));
  // The radius is scaled to pixels and limited to the shorter half side, past which the rounded
  // box would lose its form.
  const float radius = std::min(cornerRadius_ * PixelsPerUnit(item, f), std::min(half.x, half.y));

  // A sweep within 0.001 degrees of a full circle, either way round, is stored as kFullTurn.
  const bool partial = std::abs(radial.sweepDegrees) < 360.0f - 1e-3f;
  const Vec4 fill((radial.centre.x - 0.5f) * f.width, (radial.centre.y - 0.5f) * f.height,
                  radial.startDegrees * kDeg2Rad, partial ? radial.sweepDegrees * kDeg2Rad : kFullTurn);
  const float u0 = region.x, v0 = region.y, u1 = region.x + region.width, v1 = region.y + region.height;
  // Local positions are measured from the centre of the full frame, so a partly filled image is
  // cut off, not squashed. With a width of 200 and a region from 0 to 0.25, x runs from -100 to
  // -50.
  auto local = [&](float u, float v) { return Vec2((u - 0.5f) * f.width, (v - 0.5f) * f.height); };
  AddQuad({f.At(u0, v0), f.At(u0, v1), f.At(u1, v1), f.At(u1, v0)},
          {local(u0, v0), local(u0, v1), local(u1, v1), local(u1, v0)}, item.color, Vec4(kind, half, radius),
          fill);
}

void UiPass::AddText(const UIDrawItem& item, const Text& text) {
  const ItemFrame f = FrameOf(item);
  if (f.width <= 0.0f || f.height <= 0.0f) return;
  const float fontSize = static_cast<float>(text.fontSize()) * PixelsPerUnit(item, f);
  layout_.Layout(font_, {text.text(), fontSize, text.alignment(), {f.width, f.height}, text.shrinkToFit()},
                 glyphs_);
  // Italic styles lean the glyphs by shifting their tops.
  const bool italic = text.fontStyle() == FontStyle::Italic || text.fontStyle() == FontStyle::BoldItalic;
  const float lean = italic ? 0.2f : 0.0f;
  const Vec4 shape(kGlyph, 0.0f, 0.0f, 0.0f);
  const Vec4 noFill(0.0f, 0.0f, 0.0f, kFullTurn);
  for (const GlyphQuad& g : glyphs_) {
    const float iu0 = g.x0 / f.width, iu1 = g.x1 / f.width, iv0 = g.y0 / f.height, iv1 = g.y1 / f.height;
    // Divided by the width because At takes fractions: a glyph 30 pixels tall leans by 6, which in
    // a frame 300 wide is 0.02.
    const float shift = lean * (g.y1 - g.y0) / f.width;
    // The lower corners take g.v1 and the upper ones g.v0, since v runs down the glyph in the
    // atlas while y runs up.
    AddQuad({f.At(iu0, iv0), f.At(iu0 + shift, iv1), f.At(iu1 + shift, iv1), f.At(iu1, iv0)},
            {Vec2(g.u0, g.v1), Vec2(g.u0, g.v0), Vec2(g.u1, g.v0), Vec2(g.u1, g.v1)}, item.color, shape,
            noFill);
  }
}

void UiPass::Draw(const EventSystem& events, int width, int height, FrameStats& stats) {
  Begin();
  AddDrawList(events);
  Submit(width, height, stats);
}

// Submit leaves the vertices in place, so without this call the next frame would draw the old
// quads again.
void UiPass::Begin() { vertices_.clear(); }

// Appends in the order collected, so several event systems can share one Submit. Graphics other
// than Image and Text are passed over.
void UiPass::AddDrawList(const EventSystem& events) {
  events.CollectDrawList(items_);
  for (const UIDrawItem& item : items_) {
    if (!item.graphic) continue;
    if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
      AddImage(item, *image);
    } else if (const auto* text = dynamic_cast<const Text*>(item.graphic)) {
      AddText(item, *text);
    }
  }
}

void UiPass::AddShape(const Rect& screen, SpriteShape shape, const Color& color, float cornerRadius) {
  if (screen.width <= 0.0f || screen.height <= 0.0f) return;
  const Vec2 half = screen.size() * 0.5f;
  // A rectangle of 100 x 40 asked for a radius of 30 gets 20. The size check above keeps the
  // clamp's upper bound positive.
  const float radius = std::clamp(cornerRadius, 0.0f, std::min(half.x, half.y));
  const Vec2 lo = screen.min(), hi = screen.max();
  AddQuad({lo, Vec2(lo.x, hi.y), hi, Vec2(hi.x, lo.y)},
          {-half, Vec2(-half.x, half.y), half, Vec2(half.x, -half.y)}, color,
          Vec4(static_cast<float>(shape), half, radius), Vec4(0.0f, 0.0f, 0.0f, kFullTurn));
}

void UiPass::AddLabel(const Rect& screen, std::string_view text, float fontPixels, const Color& color,
                      TextAnchor alignment) {
  if (screen.width <= 0.0f || screen.height <= 0.0f) return;
  // shrinkToFit keeps its default of false, so a label wraps at the width of its rectangle.
  layout_.Layout(font_, {text, fontPixels, alignment, screen.size()}, glyphs_);
  const Vec4 shape(kGlyph, 0.0f, 0.0f, 0.0f);
  const Vec4 noFill(0.0f, 0.0f, 0.0f, kFullTurn);
  const Vec2 o = screen.min();
  for (const GlyphQuad& g : glyphs_)
    AddQuad({o + Vec2(g.x0, g.y0), o + Vec2(g.x0, g.y1), o + Vec2(g.x1, g.y1), o + Vec2(g.x1, g.y0)},
            {Vec2(g.u0, g.v1), Vec2(g.u0, g.v0), Vec2(g.u1, g.v0), Vec2(g.u1, g.v1)}, color, shape, noFill);
}

void UiPass::Submit(int width, int height, FrameStats& stats) {
  if (!program_ || width <= 0 || height <= 0) return;
  const std::size_t quads = vertices_.size() / 4;
  if (quads == 0) return;

  buffers_.Upload(vertices_.data(), static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), quads);

  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage adds up in the target: 0.5 over 0.5 gives 0.75,
  // where the colour factors would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  glUniform2f(screenUniform_, static_cast<float>(width), static_cast<float>(height));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glUniform1i(atlasUniform_, 0);
  // The null pointer is an offset into the bound index buffer, so Upload must leave the vertex
  // array bound. Each quad takes six indices, two triangles.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
  ++stats.drawCalls;
  stats.uiQuads += static_cast<int>(quads);
  stats.triangles += static_cast<int>(quads * 2);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  // Depth writes must come back on, as clearing the depth buffer obeys this mask too. The depth
  // test stays off, so a later pass that needs it has to enable it.
  glDepthMask(GL_TRUE);
}

}  // namespace engine
