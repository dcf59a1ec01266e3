// While something over the whole screen owns the pointer, the UI under it gets no taps and the
// pointer is over no UI.
#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;

namespace {

// An owner that counts the presses it hears.
struct Modal final : PointerOwner {
  void OnOwnedPointer(const Input& input) override { presses += input.RawPointerDown(); }
  int presses = 0;
};

class CapturedPointerTest : public holdline::testing::UiTest {
 protected:
  void SetUp() override {
    canvas = MakeCanvas();
    button = MakeButton("Under", canvas, At(0, 0, 1080, 1920), &clicks);
  }
  Canvas* canvas = nullptr;
  Button* button = nullptr;
  int clicks = 0;
  Modal modal;
};

TEST_F(CapturedPointerTest, TapsReachTheOwnerAndNoControlBelow) {
  engine.input().CapturePointer(&modal);
  driver.Tap({540, 960});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(modal.presses, 1);
  EXPECT_EQ(EventSystem::Get().pressed(), nullptr);

  engine.input().ReleasePointer(&modal);
  driver.Tap({540, 960});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(modal.presses, 1);
}

TEST_F(CapturedPointerTest, AControlPressedWhenThePointerIsTakenIsLetGoWithoutAClick) {
  driver.PointerDown({540, 960});
  driver.Step();
  ASSERT_EQ(EventSystem::Get().pressed(), button);
  engine.input().CapturePointer(&modal);
  driver.Step();
  EXPECT_EQ(EventSystem::Get().pressed(), nullptr);
  driver.PointerUp();
  driver.Step(2);
  EXPECT_EQ(clicks, 0);
}

// Captured, the game reads a lifted finger, and a lifted finger is over nothing.
TEST_F(CapturedPointerTest, ThePointerIsOverNoUIWhileCaptured) {
  driver.PointerMove({540, 960});
  driver.Step();
  ASSERT_TRUE(EventSystem::IsPointerOverUI());
  engine.input().CapturePointer(&modal);
  EXPECT_FALSE(EventSystem::IsPointerOverUI());
  const Modal other;
  engine.input().ReleasePointer(&other);  // not the owner: nothing changes
  EXPECT_FALSE(EventSystem::IsPointerOverUI());
  engine.input().ReleasePointer(&modal);
  EXPECT_TRUE(EventSystem::IsPointerOverUI());
}

}  // namespace
