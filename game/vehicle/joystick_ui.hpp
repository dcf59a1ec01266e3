// Draws the floating joystick (JoyStickInput::instance) on the UI canvas every frame: shown while
// the stick is deflected, the base sized to the stick's diameter at the base's screen position in
// canvas units, the handle at the handle offset as the reader gives it. With no joystick reader
// it does nothing. Anchor the base at the canvas's bottom left so that its anchored position is
// measured from there.
#pragma once

#include "engine/core/component.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"

class JoyStickUI : public engine::Component {
 public:
  engine::Vec2 m_DummyVector2{0.0f};                    // scratch
  engine::Ref<engine::RectTransform> m_Joystick;        // the base
  engine::Ref<engine::RectTransform> m_JoystickHandle;  // the handle, a child of the base
  engine::Ref<engine::CanvasGroup> canvasGroup;         // shows or hides the stick
  engine::Ref<engine::Canvas> m_Canvas;                 // for its scale factor

  void Update() override;
};
