/*
 * Builds up a value that is held at a cap and turns it into a needle rotation. References to the
 * label, needle and hint are optional and skipped when unset.
 */
#include "game/ui/jump_ui.hpp"

#include <algorithm>

#include "engine/ui/text.hpp"
#include "game/ui/number_format.hpp"

void JumpUI::OnEnable() {
  if (tapText && !tapText->activeInHierarchy()) tapText->SetActive(true);
}

void JumpUI::ShowText(bool state) {
  if (tapText) tapText->SetActive(state);
}

void JumpUI::SetDefaultValues(float value) {
  speed = 0.0f;
  UpdateJumpText(value);
  SetNeedle(0.0f);
}

void JumpUI::ResetValues() {
  speed = 0.0f;
  SetNeedle(0.0f);
}

void JumpUI::UpdateValues(float holdTime) {
  // Each call adds to the stored speed, so two calls with 2.0 raise it by 2.0 in all, up to the
  // cap.
  speed = std::min(speed + holdTime * 0.5f, MaxSpeed);
  SetNeedle(GetNeedleRortation());
}

// A gauge without a full-scale value stays at its minimum angle rather than dividing by zero.
float JumpUI::GetNeedleRortation() const {
  // With angles 90 and -90 and MaxSpeed 10, a speed of 5 gives 0.5 and an angle of 90 - 180 * 0.5
  // = 0.
  const float fraction = MaxSpeed > 0.0f ? speed / MaxSpeed : 0.0f;
  return Min_Speed_Angle - (Min_Speed_Angle - Max_Speed_Angle) * fraction;
}

void JumpUI::SetMaxValue() {}

void JumpUI::UpdateJumpText(float value) {
  if (JumpAmount) JumpAmount->SetText(holdline::text::General(value));
}

void JumpUI::DeActivate() { gameObject().SetActive(false); }

void JumpUI::SetNeedle(float zDegrees) {
  if (needle) needle->SetEulerAngles({0.0f, 0.0f, zDegrees});
}
