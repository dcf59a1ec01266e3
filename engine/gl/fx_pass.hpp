// The effects pass, run for each camera after its meshes: trails as camera-facing ribbons that
// fade across their width and along their length (as their colours over age say), particles as
// soft round billboards in their current colour and size, TextLabels as glyphs of the font atlas
// laid in the label's x-y plane (readable from its -z side; the label turns itself when it faces
// the camera), and SpriteBillboards with the shapes and faces of sprite_shapes.hpp.
//
// Everything is blended over the depth the meshes left (tested, not written), back to front by
// effect, in one draw call per camera. Needs a current GL ES 3.0 context from Init to Shutdown.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/fx/text_label.hpp"
#include "engine/gl/fog.hpp"
#include "engine/gl/font_atlas.hpp"
#include "engine/gl/frame_stats.hpp"
#include "engine/gl/gl_api.hpp"
#include "engine/gl/quad_buffers.hpp"
#include "engine/gl/sprite_shapes.hpp"
#include "engine/gl/text_layout.hpp"
#include "engine/math/color.hpp"
#include "engine/math/math.hpp"

namespace engine {

class Camera;
class FxWorld;
class SpriteBillboardList;
class TrailRenderer;
class ParticleSystem;
class SpriteBillboard;
struct RenderSettings;

// What the pass draws this frame; either may be null.
struct FxSources {
  const FxWorld* fx = nullptr;
  const SpriteBillboardList* sprites = nullptr;
  bool empty() const;
};

class FxPass {
 public:
  FxPass() = default;
  FxPass(const FxPass&) = delete;
  FxPass& operator=(const FxPass&) = delete;
  ~FxPass();

  // fontTexture is the atlas of font (owned by the UI pass). False (logged) when the shader fails.
  [[nodiscard]] bool Init(const FontAtlas& font, GLuint fontTexture);
  void Shutdown();

  // Draws what camera sees of the sources into the bound framebuffer; adds to stats.
  void Draw(const Camera& camera, const FxSources& sources, const RenderSettings& settings, FrameStats& stats);

 private:
  struct Vertex {
    Vec3 position;
    Vec2 local;
    Color color;
    Vec4 shape;
  };
  enum class Kind : std::uint8_t { Trail, Particles, Label, Billboard };
  struct Item {
    float depth;  // along the camera's forward axis
    int order;
    Kind kind;
    const void* source;
  };
  struct LabelGlyphs {
    bool laidOut = false;
    std::uint32_t revision = 0;
    float size = 0.0f;
    TextAlignment alignment = TextAlignment::Center;
    std::string text;
    std::vector<GlyphQuad> quads;  // in the label's plane, world units before its transform
    std::uint64_t seen = 0;
  };
  struct RibbonPoint {
    Vec3 position;
    float width;
    Color color;
  };

  void Collect(const Camera& camera, const FxSources& sources);
  void AddTrail(const TrailRenderer& trail);
  void AddRibbon();
  void AddParticles(const ParticleSystem& system);
  void AddLabel(const TextLabel& label);
  void AddBillboard(const SpriteBillboard& billboard);
  const LabelGlyphs& GlyphsOf(const TextLabel& label);
  void AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const std::array<Vec2, 4>& locals,
               const Color& ca, const Color& cb, const Color& cc, const Color& cd, const Vec4& shape);

  const FontAtlas* font_ = nullptr;
  GLuint fontTexture_ = 0;
  GLuint program_ = 0;
  struct Uniforms {
    GLint viewProj, atlas;
  } u_{};
  gl::FogUniforms fog_;
  QuadBuffers buffers_;

  // Per camera.
  Vec3 eye_{0.0f}, forward_{0.0f, 0.0f, 1.0f}, right_{1.0f, 0.0f, 0.0f}, up_{0.0f, 1.0f, 0.0f};
  std::vector<Item> items_;
  std::vector<Vertex> vertices_;
  std::vector<RibbonPoint> ribbon_;

  TextLayout layout_;
  std::unordered_map<const TextLabel*, LabelGlyphs> labels_;
  std::uint64_t pass_ = 0;
  std::set<std::string, std::less<>> unknownSprites_;
};

}  // namespace engine
