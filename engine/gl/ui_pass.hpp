// The UI pass: draws the event system's draw list (every canvas, back to front) and whatever a
// front end adds over it (the ads overlay) in one batch - images as shapes and faces (the sprite
// ids of sprite_shapes.hpp; empty means "rect") with their fill, texts through the default font's
// atlas.
//
// Shapes are drawn from their signed distance, so edges stay smooth at any scale; "rounded" has
// corners of cornerRadius canvas units (at most half the shorter side); "circle" fills the
// rectangle as an ellipse, or as a circle when the image preserves its aspect; faces keep their
// aspect. A sprite id that is none of these is logged once and drawn as "rect". Needs a current
// GL context.
//
//   ui.Begin();  ui.AddDrawList(events);  ui.AddShape(...);  ui.Submit(width, height, stats);
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gl/font_atlas.hpp"
#include "engine/gl/frame_stats.hpp"
#include "engine/gl/gl_api.hpp"
#include "engine/gl/quad_buffers.hpp"
#include "engine/gl/sprite_shapes.hpp"
#include "engine/gl/text_layout.hpp"
#include "engine/math/color.hpp"
#include "engine/math/math.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect.hpp"

namespace engine {

class Image;
class Text;

class UiPass {
 public:
  UiPass() = default;
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;
  ~UiPass();

  [[nodiscard]] bool Init(float cornerRadius = 24.0f);  // false (logged) when the shader or the font fails
  void Shutdown();

  // Draws the UI of the running engine into the bound framebuffer of width x height pixels.
  void Draw(const EventSystem& events, int width, int height, FrameStats& stats);

  // The batch by parts: each addition draws over the ones before it.
  void Begin();
  void AddDrawList(const EventSystem& events);
  // A shape in screen pixels (from the lower left); cornerRadius in pixels for Rounded.
  void AddShape(const Rect& screen, SpriteShape shape, const Color& color, float cornerRadius = 0.0f);
  // A line of text laid out in a screen rectangle, fontPixels per em.
  void AddLabel(const Rect& screen, std::string_view text, float fontPixels, const Color& color,
                TextAnchor alignment = TextAnchor::MiddleCenter);
  // Draws the batch in one call; nothing when it is empty.
  void Submit(int width, int height, FrameStats& stats);

  const FontAtlas& font() const { return font_; }
  GLuint fontTexture() const { return atlas_; }  // the font's atlas, for other passes

 private:
  struct Vertex {
    Vec2 position;
    Vec2 local;
    Color color;
    Vec4 shape;
    Vec4 fill;
  };
  void AddImage(const UIDrawItem& item, const Image& image);
  void AddText(const UIDrawItem& item, const Text& text);
  void AddQuad(const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& locals, const Color& color,
               const Vec4& shape, const Vec4& fill);

  GLuint program_ = 0, atlas_ = 0;
  GLint screenUniform_ = -1, atlasUniform_ = -1;
  QuadBuffers buffers_;
  float cornerRadius_ = 24.0f;
  FontAtlas font_;
  TextLayout layout_;
  std::vector<UIDrawItem> items_;
  std::vector<Vertex> vertices_;
  std::vector<GlyphQuad> glyphs_;
  std::set<std::string, std::less<>> unknownSprites_;
};

}  // namespace engine
