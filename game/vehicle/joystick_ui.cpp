/*
 * Copies the current joystick reader's state onto the UI elements, skipping whichever references
 * are unset.
 */
#include "game/vehicle/joystick_ui.hpp"

#include "game/vehicle/joystick_input.hpp"

void JoyStickUI::Update() {
  const auto* stick = Kestrova::CharacterController3::JoyStickInput::instance;
  if (!stick) return;
  if (canvasGroup) canvasGroup->SetAlpha(glm::length(stick->JoystickDirection()) > 0.0f ? 1.0f : 0.0f);
  if (m_Joystick) {
    m_DummyVector2 = engine::Vec2(2.0f * stick->Radius());
    m_Joystick->SetSizeDelta(m_DummyVector2);
    // Screen pixels become canvas units: at a scale factor of 2, a base at pixel 300 is anchored
    // at 150.
    if (m_Canvas) m_Joystick->SetAnchoredPosition(stick->JoystickPosition() / m_Canvas->scaleFactor());
  }
  // The handle's offset is taken as it is, in the reader's pixels.
  if (m_JoystickHandle) m_JoystickHandle->SetAnchoredPosition(stick->JoystickHandlePosition());
}
