/*
 * Works out fog, ambient light and sky colour from the plain settings fields, coping with odd
 * values here because writes are not checked.
 */
#include "engine/render/render_settings.hpp"

#include <cassert>

#include "engine/math/math.hpp"
#include "engine/render/render_world.hpp"

namespace engine {

float RenderSettings::FogFactor(float distance) const {
  if (!fog) return 1.0f;
  // Handled apart because equal distances would divide by zero below.
  if (fogEndDistance <= fogStartDistance) return distance < fogStartDistance ? 1.0f : 0.0f;
  // With start 0 and end 300, a distance of 75 gives 225 / 300 = 0.75.
  return Clamp01((fogEndDistance - distance) / (fogEndDistance - fogStartDistance));
}

Color RenderSettings::AmbientLight(float normalY) const {
  const float y = Clamp(normalY, -1.0f, 1.0f);
  return y >= 0.0f ? Lerp(ambientEquatorColor, ambientSkyColor, y)
                   : Lerp(ambientEquatorColor, ambientGroundColor, -y);
}

Color RenderSettings::SkyColor(float directionY) const {
  const float y = Clamp(directionY, -1.0f, 1.0f);
  return y >= 0.0f ? Lerp(skybox.horizon, skybox.top, y) : Lerp(skybox.horizon, skybox.bottom, -y);
}

RenderSettings& RenderSettings::Current() {
  RenderWorld* world = RenderWorld::Current();
  assert(world && "render settings need a running engine");
  return world->settings;
}

}  // namespace engine
