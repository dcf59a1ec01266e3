// The 3D pass: for each enabled camera in increasing depth, clear (sky gradient, solid colour or
// depth only), draw the mesh renderers it sees grouped by mesh with one instanced draw per mesh
// and material kind, then the blob shadows, then the see-through meshes, then the effects.
//
// Materials: a material name containing "Unlit" draws the colour as it is; any other name (or
// none) is lit by the ambient colours and the directional light. A colour whose alpha is below 1
// is blended over what is behind it. Meshes are drawn two-sided; fog applies when it is on.
// Needs a current GL ES 3.0 context from Init to Shutdown.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gl/fog.hpp"
#include "engine/gl/frame_stats.hpp"
#include "engine/gl/fx_pass.hpp"
#include "engine/gl/gl_api.hpp"
#include "engine/math/color.hpp"
#include "engine/math/math.hpp"

namespace engine {

class Camera;
class RenderWorld;
class MeshLibrary;
class BlobShadowList;

struct DirectionalLight {
  Vec3 direction = Vec3(0.35f, -0.8f, 0.5f);  // the way the light travels
  Color color = Color::FromBytes(255, 244, 229);
  float intensity = 0.6f;
};

class ScenePass {
 public:
  ScenePass() = default;
  ScenePass(const ScenePass&) = delete;
  ScenePass& operator=(const ScenePass&) = delete;
  ~ScenePass();

  [[nodiscard]] bool Init();  // false (logged) when a shader fails
  void Shutdown();

  // Draws into the bound framebuffer, width x height pixels; adds to stats. The effects pass,
  // when given, draws the effects of fxSources for each camera after its meshes.
  void Draw(RenderWorld& world, MeshLibrary& meshes, const BlobShadowList* shadows,
            const DirectionalLight& light, int width, int height, FrameStats& stats, FxPass* fx = nullptr,
            const FxSources& fxSources = {});

 private:
  struct GpuMesh {
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
    GLsizei indexCount = 0;
    std::uint64_t revision = 0;
    Vec3 centre{0.0f};
    float radius = 0.0f;
    std::string id;
  };
  struct Instance {
    Mat4 model;
    Color color;
  };
  struct ShadowInstance {
    Vec4 place;   // position, radius
    Vec4 normal;  // normal, opacity
  };
  enum Bucket { kLit, kUnlit, kLitBlended, kUnlitBlended, kBucketKinds };

  int MeshIndex(std::string_view id, MeshLibrary& meshes);
  void Upload(GpuMesh& gpu, MeshLibrary& meshes);
  void DrawCamera(const Camera& camera, RenderWorld& world, MeshLibrary& meshes,
                  const BlobShadowList* shadows, FrameStats& stats, FxPass* fx, const FxSources& fxSources);
  void DrawSky(const Camera& camera, RenderWorld& world, FrameStats& stats);
  void DrawBuckets(int first, int last, MeshLibrary& meshes, FrameStats& stats);
  void DrawShadows(const Camera& camera, const BlobShadowList& shadows, FrameStats& stats);

  GLuint meshProgram_ = 0, skyProgram_ = 0, shadowProgram_ = 0;
  GLuint skyVao_ = 0, shadowVao_ = 0, shadowQuad_ = 0, shadowInstances_ = 0;
  GLuint instanceBuffer_ = 0;
  GLsizeiptr instanceCapacity_ = 0, shadowCapacity_ = 0;
  struct MeshUniforms {
    GLint viewProj, sky, equator, ground, toLight, lightColor, lit;
  } mu_{};
  gl::FogUniforms meshFog_;
  struct SkyUniforms {
    GLint invViewProj, top, horizon, bottom;
  } su_{};
  GLint shadowViewProj_ = -1;

  std::vector<GpuMesh> meshes_;
  std::map<std::string, int, std::less<>> meshIndex_;
  std::set<std::string, std::less<>> unknownMeshes_;
  std::vector<std::vector<Instance>> buckets_;  // mesh index * kBucketKinds + bucket
  std::vector<Instance> staging_;
  std::vector<GLintptr> bucketOffsets_;
  std::vector<ShadowInstance> shadowStaging_;
  std::vector<const Camera*> cameras_;
};

}  // namespace engine
