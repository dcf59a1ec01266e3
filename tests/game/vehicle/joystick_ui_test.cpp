// The joystick's drawing: shown only while deflected, the base sized and placed in canvas units,
// the handle at the reader's offset.
#include "game/vehicle/joystick_ui.hpp"

#include <gtest/gtest.h>

#include "game/vehicle/joystick_input.hpp"
#include "tests/game/vehicle/input_fixture.hpp"

using Kestrova::CharacterController3::JoyStickInput;

namespace {

class JoyStickUITest : public holdline::testing::InputTest {
 protected:
  JoyStickUI* ui = nullptr;

  // A half-size screen, so the canvas's scale factor is 0.5. The UI is made after any reader, so
  // it draws what the reader saw this frame.
  void MakeUi() {
    driver.SetScreenSize({540, 960});
    engine::GameObject* canvasObject = Make("Canvas");
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvasObject->AddComponent<engine::RectTransform>();
    engine::GameObject* base = Make("Joystick", &canvasObject->transform());
    auto* baseRect = base->AddComponent<engine::RectTransform>(
        engine::RectTransformDesc{.anchorMin = {0, 0}, .anchorMax = {0, 0}});
    auto* group = base->AddComponent<engine::CanvasGroup>();
    auto* handle = Make("Handle", &base->transform())->AddComponent<engine::RectTransform>();
    ui = Make("JoystickUI")->AddComponent<JoyStickUI>();
    ui->m_Joystick = baseRect;
    ui->m_JoystickHandle = handle;
    ui->canvasGroup = group;
    ui->m_Canvas = canvas;
  }
};

TEST_F(JoyStickUITest, DrawsTheStickWhileDeflected) {
  Poll<JoyStickInput>(120.0f, false, true);
  MakeUi();
  ASSERT_FLOAT_EQ(ui->m_Canvas->scaleFactor(), 0.5f);
  driver.PointerDown({200, 300});
  driver.Step();
  EXPECT_EQ(ui->canvasGroup->alpha(), 0.0f) << "not deflected yet";
  driver.PointerMove({260, 300});
  driver.Step();
  EXPECT_EQ(ui->canvasGroup->alpha(), 1.0f);
  EXPECT_EQ(ui->m_Joystick->sizeDelta(), engine::Vec2(240, 240));
  EXPECT_EQ(ui->m_Joystick->anchoredPosition(), engine::Vec2(400, 600));     // pixels over the scale
  EXPECT_EQ(ui->m_JoystickHandle->anchoredPosition(), engine::Vec2(60, 0));  // taken as it is
  driver.PointerUp();
  driver.Step();
  EXPECT_EQ(ui->canvasGroup->alpha(), 0.0f);
  EXPECT_EQ(ui->m_Joystick->anchoredPosition(), engine::Vec2(400, 600));
}

TEST_F(JoyStickUITest, WithoutAJoystickReaderItChangesNothing) {
  MakeUi();
  ui->canvasGroup->SetAlpha(0.4f);
  ui->m_Joystick->SetSizeDelta({10, 10});
  driver.PointerDown({200, 300});
  driver.Step(3);
  EXPECT_EQ(JoyStickInput::instance, nullptr);
  EXPECT_EQ(ui->canvasGroup->alpha(), 0.4f);
  EXPECT_EQ(ui->m_Joystick->sizeDelta(), engine::Vec2(10, 10));
}

}  // namespace
