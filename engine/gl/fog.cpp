/*
 * Looks up the fog uniforms of a linked program and fills them. Find must run before the setters,
 * which write to whichever program is in use.
 */
#include "engine/gl/fog.hpp"

#include "engine/render/render_settings.hpp"

namespace engine::gl {

void FogUniforms::Find(GLuint program) {
  cameraPos_ = glGetUniformLocation(program, "uCameraPos");
  color_ = glGetUniformLocation(program, "uFogColor");
  fog_ = glGetUniformLocation(program, "uFog");
}

void FogUniforms::SetFog(const RenderSettings& s) const {
  glUniform3f(color_, s.fogColor.r, s.fogColor.g, s.fogColor.b);
  // The on switch travels as 1 or 0, which the shader compares with 0.5.
  glUniform3f(fog_, s.fogStartDistance, s.fogEndDistance, s.fog ? 1.0f : 0.0f);
}

void FogUniforms::SetEye(const Vec3& eye) const { glUniform3f(cameraPos_, eye.x, eye.y, eye.z); }

}  // namespace engine::gl
