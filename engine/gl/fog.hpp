// Linear distance fog, one definition for every pass that draws in the world (meshes, effects):
// the GLSL pasted into their fragment shaders after the version line, and the uniforms it reads.
// It matches RenderSettings::FogFactor.
#pragma once

#include "engine/gl/gl_api.hpp"
#include "engine/math/math.hpp"

namespace engine {
struct RenderSettings;
}

namespace engine::gl {

inline constexpr const char* kFogLibrary = R"(
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec3 uFog;  // start, end, on
float FogFactor(float d) {
  if (uFog.z < 0.5) return 1.0;
  if (uFog.y <= uFog.x) return d < uFog.x ? 1.0 : 0.0;
  return clamp((uFog.y - d) / (uFog.y - uFog.x), 0.0, 1.0);
}
// A colour at a world position as the camera sees it through the fog.
vec3 Fogged(vec3 rgb, vec3 world) { return mix(uFogColor, rgb, FogFactor(distance(world, uCameraPos))); }
)";

// The fog's uniforms in one program; the setters expect that program in use.
class FogUniforms {
 public:
  void Find(GLuint program);
  void SetFog(const RenderSettings& settings) const;
  void SetEye(const Vec3& eye) const;

 private:
  GLint cameraPos_ = -1, color_ = -1, fog_ = -1;
};

}  // namespace engine::gl
