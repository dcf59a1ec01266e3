/*
 * Draws the 3D part of a frame, one camera after another in rising depth: clear or sky, opaque
 * meshes, blob shadows, blended meshes, then the effects pass. Meshes are copied to the GPU when
 * first named and again when their revision in the library changes. For each camera the visible
 * renderers are sorted into buckets by mesh and material kind, the buckets are laid end to end in
 * one instance buffer, and each is drawn with a single instanced call. Buckets and their offsets
 * share one index, mesh * kBucketKinds + kind, so both must follow the order of meshes_.
 */
#include "engine/gl/scene_pass.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/blob_shadow.hpp"
#include "engine/gl/fog.hpp"
#include "engine/gl/gl_program.hpp"
#include "engine/gl/shape_shaders.hpp"
#include "engine/render/mesh_library.hpp"
#include "engine/gl/scene_shaders.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_world.hpp"

namespace engine {

namespace {

constexpr GLuint kInstanceModel = 3;  // four columns: 3..6
constexpr GLuint kInstanceColor = 7;

using Planes = std::array<Vec4, 6>;

// The view volume's planes from a GL-style view-projection matrix, normals pointing inwards.
Planes FrustumPlanes(const Mat4& m) {
  // glm indexes columns first, so r0 to r3 gather the matrix's rows. A point is inside when -w <=
  // x <= w in clip space, which makes its dot products with r3 + r0 and r3 - r0 both non-negative;
  // y and z follow the same way.
  const Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const Vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const Vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const Vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  Planes p = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  // With a normal of length 1, the plane equation gives a distance in world units that can be
  // compared with a radius.
  for (Vec4& plane : p) plane /= std::max(glm::length(Vec3(plane)), kEpsilon);
  return p;
}

bool SphereVisible(const Planes& planes, const Vec3& centre, float radius) {
  for (const Vec4& p : planes)
    if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
  return true;
}

// The match is case-sensitive and finds the word anywhere in the material's name.
bool IsUnlit(const std::string& material) { return material.find("Unlit") != std::string::npos; }

void SetColor3(GLint location, const Color& c) { glUniform3f(location, c.r, c.g, c.b); }

}  // namespace

// After an explicit Shutdown all names are 0 and the mesh list is empty, so this makes no GL call;
// otherwise the context must still be current.
ScenePass::~ScenePass() { Shutdown(); }

bool ScenePass::Init() {
  // The order of the pieces matters: the header opens the source, and GLSL needs functions
  // declared before the code that calls them.
  const std::string meshFragment = std::string(gl::kFragmentHeader) + gl::kFogLibrary + gl::kMeshFragmentMain;
  meshProgram_ = gl::CompileProgram("mesh", gl::kMeshVertex, meshFragment.c_str());
  skyProgram_ = gl::CompileProgram("sky", gl::kSkyVertex, gl::kSkyFragment);
  shadowProgram_ = gl::CompileProgram("blob shadow", gl::kShadowVertex, gl::kShadowFragment);
  if (!meshProgram_ || !skyProgram_ || !shadowProgram_) {
    // Frees whichever programs did compile.
    Shutdown();
    return false;
  }
  auto u = [&](const char* name) { return glGetUniformLocation(meshProgram_, name); };
  // Filled by position, so the names must keep the order of the struct's fields. A uniform the
  // program lacks gives -1, which glUniform calls ignore.
  mu_ = {u("uViewProj"), u("uAmbientSky"), u("uAmbientEquator"), u("uAmbientGround"),
         u("uToLight"),  u("uLightColor"), u("uLit")};
  meshFog_.Find(meshProgram_);
  su_ = {glGetUniformLocation(skyProgram_, "uInvViewProj"), glGetUniformLocation(skyProgram_, "uTop"),
         glGetUniformLocation(skyProgram_, "uHorizon"), glGetUniformLocation(skyProgram_, "uBottom")};
  shadowViewProj_ = glGetUniformLocation(shadowProgram_, "uViewProj");

  // Stays without attributes; DrawSky needs just some vertex array to be bound.
  glGenVertexArrays(1, &skyVao_);
  glGenBuffers(1, &instanceBuffer_);

  // The shadow disc: a unit quad, instanced with placement and opacity.
  const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
  glGenVertexArrays(1, &shadowVao_);
  glGenBuffers(1, &shadowQuad_);
  glGenBuffers(1, &shadowInstances_);
  glBindVertexArray(shadowVao_);
  glBindBuffer(GL_ARRAY_BUFFER, shadowQuad_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, shadowInstances_);
  // Locations 1 and 2 read the two Vec4s of a ShadowInstance, position with radius and normal with
  // opacity. The divisor of 1 steps them once per disc instead of once per corner.
  for (GLuint a = 1; a <= 2; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, sizeof(ShadowInstance),
                          reinterpret_cast<const void*>(static_cast<std::uintptr_t>((a - 1) * sizeof(Vec4))));
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  return true;
}

// Can run after a partial Init or more than once, since glDelete calls skip zero names.
// unknownMeshes_ is kept, so a mesh already reported missing is not logged again after a new Init.
void ScenePass::Shutdown() {
  for (GpuMesh& m : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vertexBuffer);
    glDeleteBuffers(1, &m.indexBuffer);
  }
  meshes_.clear();
  meshIndex_.clear();
  buckets_.clear();
  if (meshProgram_) glDeleteProgram(meshProgram_);
  if (skyProgram_) glDeleteProgram(skyProgram_);
  if (shadowProgram_) glDeleteProgram(shadowProgram_);
  meshProgram_ = skyProgram_ = shadowProgram_ = 0;
  const GLuint arrays[] = {skyVao_, shadowVao_};
  const GLuint buffers[] = {shadowQuad_, shadowInstances_, instanceBuffer_};
  if (skyVao_ || shadowVao_) glDeleteVertexArrays(2, arrays);
  if (shadowQuad_ || shadowInstances_ || instanceBuffer_) glDeleteBuffers(3, buffers);
  skyVao_ = shadowVao_ = shadowQuad_ = shadowInstances_ = instanceBuffer_ = 0;
  // New buffers have no storage; with an old capacity left here, the next upload would skip
  // glBufferData and write into nothing.
  instanceCapacity_ = shadowCapacity_ = 0;
}

// Gives the mesh's place in meshes_, creating its GPU copy at first use, or -1 when the library
// does not have it. A miss is not stored in meshIndex_, so a mesh added to the library later is
// found on the next call.
int ScenePass::MeshIndex(std::string_view id, MeshLibrary& meshes) {
  if (auto it = meshIndex_.find(id); it != meshIndex_.end()) return it->second;
  if (!meshes.Find(id)) {
    if (unknownMeshes_.insert(std::string(id)).second)
      log::Warning("Renderer: no mesh '" + std::string(id) + "'; renderers naming it draw nothing");
    return -1;
  }
  const int index = static_cast<int>(meshes_.size());
  meshes_.push_back({});
  meshes_.back().id = std::string(id);
  glGenVertexArrays(1, &meshes_.back().vao);
  glGenBuffers(1, &meshes_.back().vertexBuffer);
  glGenBuffers(1, &meshes_.back().indexBuffer);
  Upload(meshes_.back(), meshes);
  meshIndex_.emplace(std::string(id), index);
  // DrawCamera calls this while it fills the buckets; the new ones go at the end, so those already
  // filled keep their index and contents.
  buckets_.resize(meshes_.size() * kBucketKinds);
  return index;
}

void ScenePass::Upload(GpuMesh& gpu, MeshLibrary& meshes) {
  const MeshData* data = meshes.Find(gpu.id);
  // Recorded even when the mesh is gone, so DrawBuckets does not upload again until the revision
  // moves.
  gpu.revision = meshes.Revision(gpu.id);
  if (!data) {
    // DrawBuckets skips a mesh with no indices.
    gpu.indexCount = 0;
    return;
  }
  // Centre and radius are in the mesh's own space; DrawCamera moves them to the world for culling.
  data->Bounds(gpu.centre, gpu.radius);
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data->vertices.size() * sizeof(MeshVertex)),
               data->vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, color)));
  // Must be bound while the mesh's vertex array is, which is what stores the index buffer for the
  // draw.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data->indices.size() * sizeof(std::uint32_t)),
               data->indices.data(), GL_STATIC_DRAW);
  gpu.indexCount = static_cast<GLsizei>(data->indices.size());
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Just the enabling and the divisor are fixed here. The pointers depend on where a bucket starts
  // in the instance buffer, so DrawBuckets sets them before each draw.
  for (GLuint c = 0; c < 4; ++c) {
    glEnableVertexAttribArray(kInstanceModel + c);
    glVertexAttribDivisor(kInstanceModel + c, 1);
  }
  glEnableVertexAttribArray(kInstanceColor);
  glVertexAttribDivisor(kInstanceColor, 1);
  glBindVertexArray(0);
}

void ScenePass::Draw(RenderWorld& world, MeshLibrary& meshes, const BlobShadowList* shadows,
                     const DirectionalLight& light, int width, int height, FrameStats& stats, FxPass* fx,
                     const FxSources& fxSources) {
  if (!meshProgram_) return;
  glViewport(0, 0, width, height);
  cameras_.clear();
  for (const Camera* c : world.cameras())
    if (c->isActiveAndEnabled()) cameras_.push_back(c);
  // Lower depths draw first and later cameras go over them; the stable sort keeps cameras of equal
  // depth in the world's order.
  std::stable_sort(cameras_.begin(), cameras_.end(),
                   [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
  if (cameras_.empty()) {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }

  const RenderSettings& s = world.settings;
  // Uniforms stay with their program, so the light, ambient colours and fog set here hold for each
  // camera below, which adds just its own matrix and eye.
  glUseProgram(meshProgram_);
  SetColor3(mu_.sky, s.ambientSkyColor);
  SetColor3(mu_.equator, s.ambientEquatorColor);
  SetColor3(mu_.ground, s.ambientGroundColor);
  // light.direction is the way the light travels and the shader takes the way back to it: (0, -1,
  // 0) becomes (0, 1, 0).
  const Vec3 toLight = -Normalized(light.direction);
  glUniform3f(mu_.toLight, toLight.x, toLight.y, toLight.z);
  glUniform3f(mu_.lightColor, light.color.r * light.intensity, light.color.g * light.intensity,
              light.color.b * light.intensity);
  meshFog_.SetFog(s);

  for (const Camera* camera : cameras_) DrawCamera(*camera, world, meshes, shadows, stats, fx, fxSources);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void ScenePass::DrawCamera(const Camera& camera, RenderWorld& world, MeshLibrary& meshes,
                           const BlobShadowList* shadows, FrameStats& stats, FxPass* fx,
                           const FxSources& fxSources) {
  ++stats.cameras;
  // glClear obeys the depth mask, so writes must be on or the depth clears below would do nothing.
  glDepthMask(GL_TRUE);
  switch (camera.clearFlags()) {
    case CameraClear::Skybox:
      // The sky pass paints the colour, so depth alone needs clearing.
      glClear(GL_DEPTH_BUFFER_BIT);
      DrawSky(camera, world, stats);
      break;
    case CameraClear::SolidColor: {
      const Color c = camera.backgroundColor();
      glClearColor(c.r, c.g, c.b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    // Keeps the colours of earlier cameras, so this view is laid over theirs.
    case CameraClear::DepthOnly:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
  }

  // Sort what this camera sees into buckets by mesh and material kind.
  const Mat4 viewProj = camera.viewProjectionMatrix();
  const Planes planes = FrustumPlanes(viewProj);
  for (auto& bucket : buckets_) bucket.clear();
  for (const MeshRenderer* r : world.meshRenderers()) {
    if (!r->ShouldDraw() || !camera.DrawsLayer(r->gameObject().layer())) continue;
    const int mesh = MeshIndex(r->mesh(), meshes);
    if (mesh < 0) continue;
    const Mat4 model = r->transform().localToWorldMatrix();
    // Taken after MeshIndex, which may grow meshes_ and move its elements.
    const GpuMesh& gpu = meshes_[static_cast<std::size_t>(mesh)];
    // The lengths of the first three columns are the scales along the axes. The largest is used so
    // an uneven scale does not cull too early: (1, 3, 2) turns a radius of 0.5 into 1.5.
    const float scale =
        std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    if (!SphereVisible(planes, Vec3(model * Vec4(gpu.centre, 1.0f)), gpu.radius * scale)) {
      ++stats.culled;
      continue;
    }
    const Color color = r->color();
    // An alpha below 1 moves the renderer to the blended kinds. The sum relies on kUnlit +
    // kLitBlended being kUnlitBlended, and DrawBuckets on each pair being adjacent.
    const int kind = (IsUnlit(r->material()) ? kUnlit : kLit) + (color.a < 1.0f ? kLitBlended : 0);
    buckets_[static_cast<std::size_t>(mesh * kBucketKinds + kind)].push_back({model, color});
  }

  // One upload of every instance, then one draw per bucket.
  staging_.clear();
  bucketOffsets_.assign(buckets_.size(), 0);
  for (std::size_t b = 0; b < buckets_.size(); ++b) {
    // Offsets are in bytes. Buckets of 3, 0 and 2 instances start at 0, 3 and 3 times
    // sizeof(Instance).
    bucketOffsets_[b] = static_cast<GLintptr>(staging_.size() * sizeof(Instance));
    staging_.insert(staging_.end(), buckets_[b].begin(), buckets_[b].end());
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const auto bytes = static_cast<GLsizeiptr>(staging_.size() * sizeof(Instance));
  // Grows at least twofold, so a slowly rising count does not reallocate each frame. The old
  // contents are lost, but the whole staging list is written next.
  if (bytes > instanceCapacity_) {
    instanceCapacity_ = std::max<GLsizeiptr>(bytes, instanceCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, instanceCapacity_, nullptr, GL_DYNAMIC_DRAW);
  }
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, staging_.data());

  // DrawSky may have left its own program bound and the depth test off, so both are set again.
  glUseProgram(meshProgram_);
  glUniformMatrix4fv(mu_.viewProj, 1, GL_FALSE, &viewProj[0][0]);
  const Vec3 eye = camera.transform().position();
  meshFog_.SetEye(eye);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Both faces are drawn, so a mirrored model matrix, which reverses the winding, still shows its
  // mesh.
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  // Opaque meshes go first because the shadows and blended draws are tested against the depth they
  // write.
  DrawBuckets(kLit, kUnlit, meshes, stats);

  if (shadows && !shadows->shadows().empty()) DrawShadows(camera, *shadows, stats);

  // DrawShadows ends with blending off, depth writes on and its own program bound, so the state is
  // set anew.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Blended meshes go in bucket order, not by distance; if they wrote depth, one could hide
  // another drawn after it from further back.
  glDepthMask(GL_FALSE);
  glUseProgram(meshProgram_);
  DrawBuckets(kLitBlended, kUnlitBlended, meshes, stats);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);

  if (fx) fx->Draw(camera, fxSources, world.settings, stats);
}

// Draws the kinds first to last, both included, of each mesh from the ranges DrawCamera laid out
// in bucketOffsets_; the mesh program must already be in use.
void ScenePass::DrawBuckets(int first, int last, MeshLibrary& meshes, FrameStats& stats) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);  // the instance pointers below read from it
  for (std::size_t m = 0; m < meshes_.size(); ++m) {
    GpuMesh& gpu = meshes_[m];
    for (int kind = first; kind <= last; ++kind) {
      const std::size_t b = m * kBucketKinds + static_cast<std::size_t>(kind);
      const auto count = static_cast<GLsizei>(buckets_[b].size());
      if (count == 0) continue;
      // Checked here, after the count, so a changed mesh is uploaded again only when a camera has
      // instances of it to draw.
      if (gpu.revision != meshes.Revision(gpu.id)) {
        Upload(gpu, meshes);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
      }
      if (gpu.indexCount == 0) continue;
      glBindVertexArray(gpu.vao);
      const GLintptr base = bucketOffsets_[b];
      // ES 3.0 has no draw call that starts at a given instance, so the pointers are moved to the
      // bucket's start instead. The matrix takes four attributes, column c lying c * sizeof(Vec4)
      // bytes into the instance.
      for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(kInstanceModel + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<const void*>(base + static_cast<GLintptr>(c * sizeof(Vec4))));
      glVertexAttribPointer(
          kInstanceColor, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
          reinterpret_cast<const void*>(base + static_cast<GLintptr>(offsetof(Instance, color))));
      glUniform1f(mu_.lit, kind == kLit || kind == kLitBlended ? 1.0f : 0.0f);
      glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, count);
      ++stats.drawCalls;
      stats.instances += count;
      // A mesh of 36 indices drawn 5 times adds 12 * 5 = 60.
      stats.triangles += gpu.indexCount / 3 * count;
    }
  }
}

void ScenePass::DrawSky(const Camera& camera, RenderWorld& world, FrameStats& stats) {
  const SkyMaterial& sky = world.settings.skybox;
  // The inverse leads from clip space back to the world.
  const Mat4 inv = glm::inverse(camera.viewProjectionMatrix());
  glUseProgram(skyProgram_);
  glUniformMatrix4fv(su_.invViewProj, 1, GL_FALSE, &inv[0][0]);
  SetColor3(su_.top, sky.top);
  SetColor3(su_.horizon, sky.horizon);
  SetColor3(su_.bottom, sky.bottom);
  // The sky must leave the cleared depth untouched, or meshes drawn after it could fail the test.
  // The test stays off on return; DrawCamera turns it on again.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glBindVertexArray(skyVao_);
  // No attributes feed this draw, so the vertex shader has to place the three corners by itself.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
  ++stats.triangles;
  glDepthMask(GL_TRUE);
}

void ScenePass::DrawShadows(const Camera& camera, const BlobShadowList& shadows, FrameStats& stats) {
  shadowStaging_.clear();
  BlobShadow::Placement place;
  for (const BlobShadow* s : shadows.shadows()) {
    // Place comes last in the chain, so it runs just for shadows that are enabled and on a layer
    // this camera draws; place is used only when it returns true.
    if (!s->isActiveAndEnabled() || !camera.DrawsLayer(s->gameObject().layer()) || !s->Place(place)) continue;
    shadowStaging_.push_back({Vec4(place.position, place.radius), Vec4(place.normal, place.opacity)});
  }
  // Leaves before any GL state is touched.
  if (shadowStaging_.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, shadowInstances_);
  const auto bytes = static_cast<GLsizeiptr>(shadowStaging_.size() * sizeof(ShadowInstance));
  if (bytes > shadowCapacity_) {
    shadowCapacity_ = std::max<GLsizeiptr>(bytes, shadowCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, shadowCapacity_, nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, shadowStaging_.data());

  const Mat4 viewProj = camera.viewProjectionMatrix();
  glUseProgram(shadowProgram_);
  glUniformMatrix4fv(shadowViewProj_, 1, GL_FALSE, &viewProj[0][0]);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pulls the discs slightly towards the viewer in depth, so they do not flicker against the
  // surface they lie on.
  glPolygonOffset(-1.0f, -1.0f);
  glBindVertexArray(shadowVao_);
  const auto count = static_cast<GLsizei>(shadowStaging_.size());
  // Six corners make the quad's two triangles, hence 2 * count below.
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, count);
  ++stats.drawCalls;
  stats.shadows += count;
  stats.triangles += 2 * count;
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace engine
