// The HUD speedometer: shows the bus's speed as a number and turns a needle between two angles.
// The speed is the bus follower's follow speed times unitScale, the shown unit; a scene that
// shows speeds elsewhere (upgrade cards, zone boards) sets the scale that makes them agree.
#pragma once

#include "engine/core/component.hpp"

namespace engine {
class Text;
class RectTransform;
class SplineFollower;
}  // namespace engine

class Speedometer : public engine::Component {
 public:
  float maxSpeed = 0.0f;            // speed (in the shown unit) at which the needle reaches its end
  float unitScale = 6.0f;           // shown speed per unit of follow speed
  float minSpeedArrowAngle = 0.0f;  // degrees, at speed 0
  float maxSpeedArrowAngle = 0.0f;  // degrees, at maxSpeed and above
  engine::Ref<engine::Text> speedLabel;
  engine::Ref<engine::RectTransform> arrow;
  float speed = 0.0f;  // last shown speed

  void Start() override;
  void Update() override;

 private:
  // The spline follower of the bus controller's first behaviour's host, or null.
  engine::SplineFollower* BusFollower();
  void ShowNumber(int shown);

  engine::Ref<engine::SplineFollower> follower_;
  int shownNumber_ = 0;
  bool numberShown_ = false;
  bool warnedNoBus_ = false;
};
