// A gauge widget: a needle that sweeps from the minimum-speed angle to the maximum-speed angle as
// a value builds up while the player holds, with a number label and a "tap" hint. The scene binds
// its calls to controls and events; no game code calls it.
#pragma once

#include "engine/core/game_object.hpp"

namespace engine {
class Text;
}

class JumpUI : public engine::Component {
 public:
  engine::Ref<engine::Text> JumpAmount;
  engine::Ref<engine::Transform> needle;  // turned about its z axis
  engine::Ref<engine::GameObject> tapText;
  float Max_Speed_Angle = 0.0f;  // degrees, at full value
  float Min_Speed_Angle = 0.0f;  // degrees, at zero
  float speed = 0.0f;            // 0..MaxSpeed
  float MaxSpeed = 0.0f;

  void ShowText(bool state);
  // Zeroes the value, shows `value` on the label and turns the needle back to (0, 0, 0).
  void SetDefaultValues(float value);
  void ResetValues();
  // Adds half the hold time to the value (capped at MaxSpeed) and points the needle at it.
  void UpdateValues(float holdTime);
  // The needle angle for the current value; changes nothing.
  float GetNeedleRortation() const;
  void SetMaxValue();
  void UpdateJumpText(float value);
  void DeActivate();

  void OnEnable() override;

 private:
  void SetNeedle(float zDegrees);
};
