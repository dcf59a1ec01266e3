/*
 * Draws trails, particles, labels and billboards as blended quads in a single draw call per
 * camera. Draw first forgets layouts of departed labels, then stores the camera's position and
 * axes, which Collect and the Add methods read. Collect filters and sorts the sources far to near,
 * each Add method appends its quads to vertices_ in that order, and the batch is uploaded and
 * drawn with one shader that tells the kinds apart by a shape value in each vertex. Init must
 * succeed first, or Draw does nothing.
 */
#include "engine/gl/fx_pass.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/fx/fx_world.hpp"
#include "engine/fx/particle_system.hpp"
#include "engine/fx/sprite_billboard.hpp"
#include "engine/fx/text_label.hpp"
#include "engine/fx/trail_renderer.hpp"
#include "engine/gl/fog.hpp"
#include "engine/gl/fx_shaders.hpp"
#include "engine/gl/gl_program.hpp"
#include "engine/gl/shape_shaders.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_settings.hpp"

namespace engine {

namespace {

// Labels are laid out at the atlas's own size, then scaled to their world line height.
constexpr float kLayoutPixels = 64.0f;
constexpr float kLayoutWidth = 65536.0f;  // wide enough that a label's line never wraps

constexpr float ShapeKind(SpriteShape s) { return static_cast<float>(s); }

TextAnchor AnchorOf(TextAlignment a) {
  switch (a) {
    case TextAlignment::Left:
      return TextAnchor::MiddleLeft;
    case TextAlignment::Right:
      return TextAnchor::MiddleRight;
    case TextAlignment::Center:
      break;
  }
  return TextAnchor::MiddleCenter;
}

// Where the anchor lies in the wide layout box. GlyphsOf subtracts it so that the label's own
// origin becomes x 0.
float AnchorX(TextAlignment a) {
  return a == TextAlignment::Left ? 0.0f : a == TextAlignment::Right ? kLayoutWidth : kLayoutWidth * 0.5f;
}

bool Drawn(const Component& c, const Camera& camera) { return camera.DrawsLayer(c.gameObject().layer()); }

}  // namespace

// A source that is null counts as having nothing to draw.
bool FxSources::empty() const {
  const bool noFx = !fx || (fx->trails().empty() && fx->particleSystems().empty() && fx->labels().empty());
  return noFx && (!sprites || sprites->billboards().empty());
}

FxPass::~FxPass() { Shutdown(); }

bool FxPass::Init(const FontAtlas& font, GLuint fontTexture) {
  // Only the pointer is kept, so the font must outlive its use by this pass.
  font_ = &font;
  fontTexture_ = fontTexture;
  const std::string fragment =
      std::string(gl::kFragmentHeader) + gl::kShapeLibrary + gl::kFogLibrary + gl::kFxFragmentMain;
  program_ = gl::CompileProgram("effects", gl::kFxVertex, fragment.c_str());
  if (!program_) return false;
  u_ = {glGetUniformLocation(program_, "uViewProj"), glGetUniformLocation(program_, "uAtlas")};
  fog_.Find(program_);

  buffers_.Create(sizeof(Vertex), {{0, 3, offsetof(Vertex, position)},
                                   {1, 2, offsetof(Vertex, local)},
                                   {2, 4, offsetof(Vertex, color)},
                                   {3, 4, offsetof(Vertex, shape)}});
  return true;
}

// The font texture was handed in by the caller and is not deleted here.
void FxPass::Shutdown() {
  if (program_) glDeleteProgram(program_);
  buffers_.Destroy();
  program_ = 0;
  labels_.clear();
}

void FxPass::AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d,
                     const std::array<Vec2, 4>& locals, const Color& ca, const Color& cb, const Color& cc,
                     const Color& cd, const Vec4& shape) {
  // The corners go round the quad's edge, four vertices to a quad, which is what Draw counts on
  // when it divides by 4.
  vertices_.push_back({a, locals[0], ca, shape});
  vertices_.push_back({b, locals[1], cb, shape});
  vertices_.push_back({c, locals[2], cc, shape});
  vertices_.push_back({d, locals[3], cd, shape});
}

void FxPass::Collect(const Camera& camera, const FxSources& sources) {
  items_.clear();
  auto add = [&](const Component& c, Kind kind, const void* source) {
    // Distance along the view direction, taken from the object's position: a whole trail or
    // particle system sorts as one item, however far it spreads.
    float depth = glm::dot(c.transform().position() - eye_, forward_);
    if (std::isnan(depth)) depth = 0.0f;  // keeps the sort's ordering strict
    items_.push_back({depth, static_cast<int>(items_.size()), kind, source});
  };
  if (sources.fx) {
    for (const TrailRenderer* t : sources.fx->trails())
      if (t->pointCount() > 0 && Drawn(*t, camera)) add(*t, Kind::Trail, t);
    for (const ParticleSystem* p : sources.fx->particleSystems())
      if (p->particleCount() > 0 && Drawn(*p, camera)) add(*p, Kind::Particles, p);
    for (const TextLabel* l : sources.fx->labels())
      if (!l->text().empty() && Drawn(*l, camera)) add(*l, Kind::Label, l);
  }
  if (sources.sprites)
    for (const SpriteBillboard* b : sources.sprites->billboards())
      if (Drawn(*b, camera)) add(*b, Kind::Billboard, b);
  // Far to near, so nearer effects blend over farther ones; ties keep their order.
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    // std::sort is not stable, so the collection order is compared explicitly; without it equal
    // depths could swap and flicker.
    return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
  });
}

void FxPass::AddRibbon() {
  const std::size_t n = ribbon_.size();
  if (n < 2) return;
  const Vec4 shape(ShapeKind(SpriteShape::Ribbon), 0.0f, 0.0f, 0.0f);
  const std::array<Vec2, 4> locals = {Vec2(0, -1), Vec2(0, 1), Vec2(0, 1), Vec2(0, -1)};
  // Each point's sideways half width, perpendicular to the path and to the view.
  auto side = [&](std::size_t k) {
    // The direction runs from the point before to the point after, clamped at the ends: with 3
    // points, the first uses 0 to 1, the middle 0 to 2 and the last 1 to 2.
    const Vec3 along = ribbon_[std::min(k + 1, n - 1)].position - ribbon_[k > 0 ? k - 1 : 0].position;
    Vec3 s = glm::cross(along, eye_ - ribbon_[k].position);
    const float length = glm::length(s);
    // The cross product vanishes where the path points straight at the eye or does not move; the
    // camera's right stands in to avoid dividing by zero.
    s = length > kEpsilon ? s / length : right_;
    return s * (ribbon_[k].width * 0.5f);
  };
  // Each quad starts with the side vector the last one ended with, so neighbouring quads share an
  // edge and leave no gap at bends.
  Vec3 previous = side(0);
  for (std::size_t k = 0; k + 1 < n; ++k) {
    const Vec3 next = side(k + 1);
    const RibbonPoint& a = ribbon_[k];
    const RibbonPoint& b = ribbon_[k + 1];
    AddQuad(a.position - previous, a.position + previous, b.position + next, b.position - next, locals,
            a.color, a.color, b.color, b.color, shape);
    previous = next;
  }
}

void FxPass::AddTrail(const TrailRenderer& trail) {
  ribbon_.clear();
  const int count = trail.pointCount();
  for (int i = 0; i < count; ++i) {
    const TrailPoint& p = trail.point(i);
    if (p.startsSegment && !ribbon_.empty()) {
      // Draws the finished segment by itself, so nothing joins it to the next. A segment of one
      // point adds no quad.
      AddRibbon();
      ribbon_.clear();
    }
    ribbon_.push_back({p.position, trail.WidthAt(p), trail.ColorAt(p)});
  }
  // The newest end reaches the object itself, not the last point it laid.
  if (trail.emitting && !ribbon_.empty()) {
    const Vec3 head = trail.transform().position();
    // Skips the extra point when the object still sits on its last one, which would give a piece
    // with no length.
    if (Distance(head, ribbon_.back().position) > 1e-4f)
      ribbon_.push_back({head, trail.settings().startWidth, trail.settings().startColor});
  }
  AddRibbon();
}

void FxPass::AddParticles(const ParticleSystem& system) {
  const Vec4 shape(ShapeKind(SpriteShape::SoftParticle), 0.0f, 0.0f, 0.0f);
  const std::array<Vec2, 4> locals = {Vec2(-1, -1), Vec2(-1, 1), Vec2(1, 1), Vec2(1, -1)};
  for (const Particle& p : system.particles()) {
    const float half = p.size * 0.5f;
    // The negated test also drops NaN sizes; fully transparent particles would cost a quad and
    // show nothing.
    if (!(half > 0.0f) || p.color.a <= 0.0f) continue;
    // The camera's own axes make each particle a square parallel to the screen.
    const Vec3 r = right_ * half, u = up_ * half;
    AddQuad(p.position - r - u, p.position - r + u, p.position + r + u, p.position + r - u, locals, p.color,
            p.color, p.color, p.color, shape);
  }
}

const FxPass::LabelGlyphs& FxPass::GlyphsOf(const TextLabel& label) {
  // Keyed by the label's address, which a new label may reuse with an equal revision. That is why
  // the text, size and alignment are compared below as well as the revision.
  LabelGlyphs& g = labels_[&label];
  g.seen = pass_;
  if (g.laidOut && g.revision == label.revision() && g.size == label.size() &&
      g.alignment == label.alignment() && g.text == label.text())
    return g;
  g.laidOut = true;
  g.revision = label.revision();
  g.size = label.size();
  g.alignment = label.alignment();
  g.text = label.text();
  layout_.Layout(*font_, {g.text, kLayoutPixels, AnchorOf(g.alignment), {kLayoutWidth, 0.0f}}, g.quads);
  const float lineHeight = font_->LineHeight(kLayoutPixels);
  // Scales one laid out line to the label's world size: a line of 80 pixels and a size of 2 give
  // 0.025.
  const float scale = lineHeight > 0.0f ? g.size / lineHeight : 0.0f;
  const float shift = AnchorX(g.alignment);
  for (GlyphQuad& q : g.quads) {
    // For a centred label the shift is 32768, so at a scale of 0.025 a glyph edge at 32800 lands
    // 0.8 units right of the origin.
    q.x0 = (q.x0 - shift) * scale;
    q.x1 = (q.x1 - shift) * scale;
    q.y0 *= scale;
    q.y1 *= scale;
  }
  return g;
}

void FxPass::AddLabel(const TextLabel& label) {
  const LabelGlyphs& g = GlyphsOf(label);
  if (g.quads.empty()) return;
  const Mat4 model = label.transform().localToWorldMatrix();
  const Color color = label.color();
  const Vec4 shape(ShapeKind(SpriteShape::Glyph), 0.0f, 0.0f, 0.0f);
  // Corners lie in the label's local xy plane and go through its full matrix, so the object's
  // scale changes the text size too.
  auto at = [&](float x, float y) { return Vec3(model * Vec4(x, y, 0.0f, 1.0f)); };
  for (const GlyphQuad& q : g.quads)
    AddQuad(at(q.x0, q.y0), at(q.x0, q.y1), at(q.x1, q.y1), at(q.x1, q.y0),
            {Vec2(q.u0, q.v1), Vec2(q.u0, q.v0), Vec2(q.u1, q.v0), Vec2(q.u1, q.v1)}, color, color, color,
            color, shape);
}

void FxPass::AddBillboard(const SpriteBillboard& billboard) {
  SpriteShape kind = SpriteShape::Rect;
  if (const auto known = SpriteShapeOf(billboard.sprite())) {
    kind = *known;
  } else if (unknownSprites_.insert(billboard.sprite()).second) {
    // The insert succeeds only the first time a name is seen, so each unknown name is logged once
    // and not every frame.
    log::Warning("Renderer: no sprite '" + billboard.sprite() +
                 "'; billboards naming it draw a plain rectangle");
  }
  const Transform& t = billboard.transform();
  const Vec3 scale = t.lossyScale();
  // Absolute scales, because a mirrored object would otherwise get a negative half size and be
  // dropped by the next check.
  const Vec2 half = billboard.size() * Vec2(std::abs(scale.x), std::abs(scale.y)) * 0.5f;
  if (!(half.x > 0.0f) || !(half.y > 0.0f)) return;
  Vec3 right = right_, up = up_;
  if (!billboard.faceCamera()) {
    const Quat rotation = t.rotation();
    right = rotation * vec3::right;
    up = rotation * vec3::up;
  }
  // Capped at half the shorter side: a 2 x 1 billboard with radius 0.8 gets 0.5.
  const float radius = std::min(billboard.cornerRadius() * std::min(std::abs(scale.x), std::abs(scale.y)),
                                std::min(half.x, half.y));
  const Vec3 c = t.position(), r = right * half.x, u = up * half.y;
  const Color color = billboard.color();
  // The local coordinates are world-sized offsets from the centre, in the same units as the half
  // size and radius packed into the shape value.
  AddQuad(c - r - u, c - r + u, c + r + u, c + r - u,
          {Vec2(-half.x, -half.y), Vec2(-half.x, half.y), half, Vec2(half.x, -half.y)}, color, color, color,
          color, Vec4(ShapeKind(kind), half, radius));
}

void FxPass::Draw(const Camera& camera, const FxSources& sources, const RenderSettings& settings,
                  FrameStats& stats) {
  if (!program_) return;
  // Forget the layouts of labels that are gone.
  ++pass_;
  if (!labels_.empty()) {
    // Marks every label still in the world, drawn by this camera or not, so that switching between
    // cameras does not throw layouts away. The map's keys are only compared here, not
    // dereferenced, as their labels may be gone.
    if (sources.fx)
      for (const TextLabel* l : sources.fx->labels())
        if (auto it = labels_.find(l); it != labels_.end()) it->second.seen = pass_;
    std::erase_if(labels_, [&](const auto& entry) { return entry.second.seen != pass_; });
  }
  // Comes after the clean-up above, so that layouts are released even when nothing is left to
  // draw.
  if (sources.empty()) return;

  const Transform& view = camera.transform();
  // Set before Collect, which measures depth with the eye and forward vectors.
  eye_ = view.position();
  forward_ = view.forward();
  right_ = view.right();
  up_ = view.up();
  Collect(camera, sources);
  vertices_.clear();
  for (const Item& item : items_) {
    switch (item.kind) {
      case Kind::Trail:
        // Trails and particles are added whatever their depth, since they may reach into view
        // while their object is behind the camera.
        AddTrail(*static_cast<const TrailRenderer*>(item.source));
        break;
      case Kind::Particles:
        AddParticles(*static_cast<const ParticleSystem*>(item.source));
        break;
      case Kind::Label:
        // A label has its origin as its depth, so one at or behind the camera plane is skipped.
        if (item.depth > 0.0f) AddLabel(*static_cast<const TextLabel*>(item.source));
        break;
      case Kind::Billboard:
        if (item.depth > 0.0f) AddBillboard(*static_cast<const SpriteBillboard*>(item.source));
        break;
    }
  }
  const std::size_t quads = vertices_.size() / 4;
  if (quads == 0) return;

  buffers_.Upload(vertices_.data(), static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), quads);

  const Mat4 viewProj = camera.viewProjectionMatrix();
  // Must precede the uniform calls, including those of fog_, which act on the program in use.
  glUseProgram(program_);
  glUniformMatrix4fv(u_.viewProj, 1, GL_FALSE, &viewProj[0][0]);
  fog_.SetEye(eye_);
  fog_.SetFog(settings);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, fontTexture_);
  glUniform1i(u_.atlas, 0);
  // Solid objects still hide effects, but effects write no depth, so overlapping translucent quads
  // do not cut each other out.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  // Ribbons, mirrored objects and labels seen from behind can wind either way.
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage builds up: 0.5 drawn over 0.5 gives 0.5 + 0.5 * 0.5
  // = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Two triangles, so 6 indices, per quad, read from the index buffer bound with the vertex array.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
  ++stats.drawCalls;
  stats.fxQuads += static_cast<int>(quads);
  stats.triangles += static_cast<int>(quads * 2);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  // Depth writes must be back on for later passes, and because clearing the depth buffer obeys
  // this mask too.
  glDepthMask(GL_TRUE);
}

}  // namespace engine
