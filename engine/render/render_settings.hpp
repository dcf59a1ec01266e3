// The scene's lighting environment as the renderer reads it: ambient light from three colours,
// linear distance fog and a gradient sky. One set per engine (RenderSettings::Current()).
//
// Fields may be written one at a time in any order (a theme sets them in a row), so nothing is
// validated on write; the helpers below define how the renderer reads odd values.
#pragma once

#include <string>

#include "engine/math/color.hpp"

namespace engine {

// A sky drawn as a vertical gradient: top at the zenith, horizon at eye level, bottom below.
struct SkyMaterial {
  std::string name = "Default-Sky";
  Color top = Color::FromBytes(84, 135, 206);
  Color horizon = Color::FromBytes(190, 214, 235);
  Color bottom = Color::FromBytes(120, 116, 110);
  friend bool operator==(const SkyMaterial&, const SkyMaterial&) = default;
};

struct RenderSettings {
  // Ambient light: sky from above, equator from the sides, ground from below.
  Color ambientSkyColor = Color::FromBytes(212, 226, 255);
  Color ambientEquatorColor = Color::FromBytes(29, 32, 34);
  Color ambientGroundColor = Color::FromBytes(12, 11, 9);
  // Linear fog between start and end distance from the camera.
  bool fog = false;
  Color fogColor = Color::FromBytes(128, 128, 128);
  float fogStartDistance = 0.0f;
  float fogEndDistance = 300.0f;
  SkyMaterial skybox;

  // Fraction of the surface colour left after fog at this view distance: 1 up to the start,
  // 0 from the end on, linear between. Fog off gives 1; an end not beyond the start makes a step
  // at the start.
  float FogFactor(float distance) const;
  // Ambient light for a surface whose unit normal has this vertical part (-1 down .. 1 up):
  // ground to equator to sky.
  Color AmbientLight(float normalY) const;
  // Sky colour in a direction whose unit vector has this vertical part.
  Color SkyColor(float directionY) const;

  // The settings of the running engine.
  static RenderSettings& Current();
};

}  // namespace engine
