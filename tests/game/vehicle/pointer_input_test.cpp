// Pointer readers polled once per frame: the base's event order, hold and drag, swipes, the
// floating joystick and the jump key's cooldown.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "game/vehicle/drag_input.hpp"
#include "game/vehicle/joystick_input.hpp"
#include "game/vehicle/jump_input.hpp"
#include "game/vehicle/swipe_input.hpp"
#include "tests/game/vehicle/input_fixture.hpp"

using engine::Vec2;
using engine::Vec3;
using Kestrova::CharacterController3::DragInput;
using Kestrova::CharacterController3::JoyStickInput;
using Kestrova::CharacterController3::JumpInput;

namespace {

class PointerInputTest : public holdline::testing::InputTest {};

// Writes each event down in the order it is raised, with coordinates cut to whole numbers. The
// handlers capture this, so the object must not move; Poll builds it on the heap and hands over
// only the pointer.
struct EventLog : PointerInput {
  std::vector<std::string> seen;
  EventLog() {
    OnPointerDown.Add([this](Vec3 p) { seen.push_back("down " + Text(p)); });
    OnPointerUpdate.Add([this](Vec3 p) { seen.push_back("update " + Text(p)); });
    OnPointerUp.Add([this](Vec3 p) { seen.push_back("up " + Text(p)); });
  }
  static std::string Text(Vec3 p) {
    return std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + "," + std::to_string(int(p.z));
  }
};

TEST_F(PointerInputTest, DownRaisesUpdateInTheSameFrameAndUpComesAfterTheLastUpdate) {
  auto& reader = Poll<EventLog>();
  // A frame without a pointer must add nothing to the log.
  driver.Step();
  driver.PointerDown({10, 20});
  driver.Step();
  driver.PointerMove({30, 40});
  driver.Step();
  driver.PointerUp();
  // The release frame raises up at the last position with no further update, and the second frame
  // shows that up is not repeated.
  driver.Step(2);
  EXPECT_EQ(reader.seen,
            (std::vector<std::string>{"down 10,20,0", "update 10,20,0", "update 30,40,0", "up 30,40,0"}));
}

TEST_F(PointerInputTest, APressAndReleaseBetweenTwoFramesRaisesAllThreeInOneFrame) {
  auto& reader = Poll<EventLog>();
  driver.PointerDown({5, 5});
  driver.PointerUp();
  driver.Step();
  EXPECT_EQ(reader.seen, (std::vector<std::string>{"down 5,5,0", "update 5,5,0", "up 5,5,0"}));
}

TEST_F(PointerInputTest, ATapHoldsForOneFrameWithoutMovement) {
  auto& drag = Poll<DragInput>(1.0f);
  driver.PointerDown({200, 300});
  driver.Step();
  EXPECT_TRUE(drag.Hold());
  EXPECT_EQ(drag.Horizontal(), 0.0f);
  EXPECT_EQ(drag.Vertical(), 0.0f);
  driver.PointerUp();
  driver.Step();
  EXPECT_FALSE(drag.Hold());
  EXPECT_EQ(drag.Horizontal(), 0.0f);
}

// A movement of one half screen gives 1 at sensitivity 1. On a 1080 wide screen 100 pixels at
// sensitivity 2 give 100 / 540 * 2 = 0.37037; on a 540 by 960 screen 54 pixels at 0.5 give 54 /
// 270 * 0.5 = 0.1.
TEST_F(PointerInputTest, DragValuesAreTheFramesMovementOverHalfTheScreenTimesSensitivity) {
  const struct {
    Vec2 screen;
    float sensitivity;
    Vec2 move;
    float horizontal, vertical;
  } cases[] = {
      {{1080, 1920}, 2.0f, {100, 0}, 0.37037f, 0.0f}, {{1080, 1920}, 1.0f, {540, 0}, 1.0f, 0.0f},
      {{1080, 1920}, 1.0f, {-270, 960}, -0.5f, 1.0f}, {{540, 960}, 0.5f, {54, -96}, 0.1f, -0.1f},
      {{1080, 1920}, 1.0f, {2160, 0}, 4.0f, 0.0f},  // not clamped
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sensitivity);
    driver.SetScreenSize(c.screen);
    // Readers from earlier turns stay in the scene and keep polling; only the newest is checked.
    // The release at the end of each turn lets the next reader start from a fresh press.
    auto& drag = Poll<DragInput>(c.sensitivity);
    const Vec2 start{100, 500};
    driver.PointerDown(start);
    driver.Step();
    driver.PointerMove(start + c.move);
    driver.Step();
    EXPECT_NEAR(drag.Horizontal(), c.horizontal, 1e-4f);
    EXPECT_NEAR(drag.Vertical(), c.vertical, 1e-4f);
    EXPECT_TRUE(drag.Hold());
    driver.Step();  // held still
    EXPECT_EQ(drag.Horizontal(), 0.0f);
    EXPECT_EQ(drag.Vertical(), 0.0f);
    driver.PointerUp();
    driver.Step();
  }
}

// Hold changes only when a polled frame sees the press or the release. The poller is switched off
// for the one frame that carries the release, so the reader still holds after it is switched on
// again, until the tap brings another release.
TEST_F(PointerInputTest, AReaderNotPolledAtTheReleaseKeepsHoldingUntilALaterPolledRelease) {
  auto* poller =
      Make("Reader")->AddComponent<holdline::testing::Poller<DragInput>>(std::make_unique<DragInput>(1.0f));
  const DragInput& drag = *poller->reader;
  driver.PointerDown({10, 10});
  driver.Step();
  poller->SetEnabled(false);
  driver.PointerUp();
  driver.Step();
  poller->SetEnabled(true);
  driver.Step();
  EXPECT_TRUE(drag.Hold());
  driver.Tap({10, 10});
  EXPECT_FALSE(drag.Hold());
}

// Counts raises per direction. Which gives one letter per raise, so a swipe raised twice reads
// "UU" and fails, and no swipe reads as an empty string. The handlers capture this, so a counter
// must keep its address.
struct SwipeCount {
  int left = 0, right = 0, up = 0, down = 0;
  explicit SwipeCount(SwipeInput& s) {
    s.OnSwipeLeft.Add([this] { ++left; });
    s.OnSwipeRight.Add([this] { ++right; });
    s.OnSwipeUp.Add([this] { ++up; });
    s.OnSwipeDown.Add([this] { ++down; });
  }
  std::string Which() const {
    std::string out;
    for (int i = 0; i < left; ++i) out += "L";
    for (int i = 0; i < right; ++i) out += "R";
    for (int i = 0; i < up; ++i) out += "U";
    for (int i = 0; i < down; ++i) out += "D";
    return out;
  }
};

// Length is measured per axis in half screens, here 540 pixels across and 960 up. The same 400
// pixels are therefore 0.74 sideways, which is over the 0.5 asked for, but only 0.417 upward,
// which is not.
TEST_F(PointerInputTest, ASwipeLongerThanTheDistanceRaisesItsLargerAxis) {
  driver.SetScreenSize({1080, 1920});
  const struct {
    Vec2 from, to;
    const char* raised;
  } cases[] = {
      {{100, 100}, {100, 700}, "U"},  // d.y = 0.625
      {{100, 700}, {100, 100}, "D"}, {{100, 100}, {500, 100}, "R"},
      {{500, 100}, {100, 100}, "L"}, {{100, 100}, {640, 1060}, "R"},  // |d.x| = |d.y| = 1: horizontal
      {{100, 100}, {100, 500}, ""},                                   // d.y = 0.417: too short
      {{0, 0}, {900, 1800}, ""},                                      // starts at the origin
  };
  std::deque<SwipeCount> counts;  // earlier readers keep polling: their counters must live on
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y);
    auto& swipe = Poll<SwipeInput>(0.5f);
    // Built in place, and adding at the end of a deque leaves the earlier elements where they are.
    // A vector could move them as it grows, and the handlers of the older readers would then write
    // through dangling pointers.
    const SwipeCount& count = counts.emplace_back(swipe);
    driver.PointerDown(c.from);
    driver.Step();
    driver.PointerMove(c.to);
    driver.Step();
    driver.PointerUp();
    driver.Step();
    EXPECT_EQ(count.Which(), c.raised);
  }
}

TEST_F(PointerInputTest, ASwipeRecordsItsMovementInHalfScreens) {
  driver.SetScreenSize({1080, 1920});
  auto& swipe = Poll<SwipeInput>(0.5f);
  EXPECT_EQ(swipe.halfScreenWidth(), 540.0f);
  EXPECT_EQ(swipe.halfScreenHeight(), 960.0f);
  driver.PointerDown({100, 100});
  driver.Step();
  driver.PointerMove({370, 700});
  driver.Step();
  driver.PointerUp();
  driver.Step();
  // 370 - 100 = 270 of 540 across, and 700 - 100 = 600 of 960 up.
  EXPECT_NEAR(swipe.deltaChange().x, 0.5f, 1e-6f);
  EXPECT_NEAR(swipe.deltaChange().y, 0.625f, 1e-6f);
  // After the release currentPosition holds where the press began and previousPosition where it
  // ended, so the movement is previous minus current.
  EXPECT_EQ(swipe.currentPosition(), Vec3(100, 100, 0));
  EXPECT_EQ(swipe.previousPosition(), Vec3(370, 700, 0));
}

// Press and Move raise the reader's events directly, without a driver or a frame, so a test can
// send a second press with no release in between.
void Press(JoyStickInput& stick, Vec2 at) { stick.OnPointerDown.Raise(Vec3(at, 0)); }
void Move(JoyStickInput& stick, Vec2 to) { stick.OnPointerUpdate.Raise(Vec3(to, 0)); }
void VecNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

TEST_F(PointerInputTest, ANonStaticJoystickDragsItsBaseSoTheFingerStaysOneRadiusAway) {
  auto& stick = Poll<JoyStickInput>(100.0f, false, true);
  driver.PointerDown({500, 500});
  driver.Step();
  VecNear(stick.JoystickPosition(), {500, 500});
  VecNear(stick.JoystickDirection(), {0, 0});
  // The finger is 250 from the base with a radius of 100, so the base follows by the extra 150,
  // from 500 to 650. The handle is an offset from the base, direction times radius.
  driver.PointerMove({750, 500});
  driver.Step();
  VecNear(stick.JoystickDirection(), {1, 0});
  VecNear(stick.JoystickPosition(), {650, 500});
  VecNear(stick.JoystickHandlePosition(), {100, 0});
  driver.PointerMove({650, 560});  // back inside the radius: the base stays
  driver.Step();
  VecNear(stick.JoystickDirection(), {0, 0.6f});
  VecNear(stick.JoystickPosition(), {650, 500});
  VecNear(stick.JoystickHandlePosition(), {0, 60});
  // The release clears only the direction; the base and the handle keep their last values.
  driver.PointerUp();
  driver.Step();
  VecNear(stick.JoystickDirection(), {0, 0});
  VecNear(stick.JoystickPosition(), {650, 500});
  VecNear(stick.JoystickHandlePosition(), {0, 60});
}

TEST_F(PointerInputTest, AStaticJoystickKeepsItsBaseAndClampsTheDirection) {
  auto& stick = Poll<JoyStickInput>(100.0f, true, true);
  driver.PointerDown({500, 500});
  driver.Step();
  // The finger is (300, 400) from the base, a length of 500. The direction is cut to length 1,
  // giving (0.6, 0.8), and the handle to 100 times that.
  driver.PointerMove({800, 900});
  driver.Step();
  VecNear(stick.JoystickPosition(), {500, 500});
  VecNear(stick.JoystickDirection(), {0.6f, 0.8f});
  VecNear(stick.JoystickHandlePosition(), {60, 80});
}

// Both readers get a second press while still deflected, and the last constructor argument decides
// whether the old direction survives it. Right after a press the handle holds a screen position,
// not the offset from the base that it holds after a move.
TEST_F(PointerInputTest, ATouchWithoutAReleaseTreatsTheOldDirectionAsConfigured) {
  JoyStickInput reset(100.0f, false, true);
  Press(reset, {100, 100});
  Move(reset, {160, 100});
  VecNear(reset.JoystickDirection(), {0.6f, 0});
  Press(reset, {300, 300});
  // The base lands at the touch minus the bare direction, 300 - 0.05 = 299.95; times the radius it
  // would have been 295.
  VecNear(reset.JoystickDirection(), {0.05f, 0});  // not multiplied by the radius
  VecNear(reset.JoystickPosition(), {299.95f, 300});
  VecNear(reset.JoystickHandlePosition(), {299.95f, 300});

  JoyStickInput keep(100.0f, false, false);
  Press(keep, {100, 100});
  Move(keep, {160, 100});
  // The kept direction is scaled by the radius here: the base goes to 300 - 0.6 * 100 = 240, which
  // leaves the finger at the same deflection.
  Press(keep, {300, 300});
  VecNear(keep.JoystickDirection(), {0.6f, 0});
  VecNear(keep.JoystickPosition(), {240, 300});
  VecNear(keep.JoystickHandlePosition(), {300, 300});
  // A move to the very point of the press changes nothing, since (300 - 240) / 100 is again 0.6.
  Move(keep, {300, 300});
  VecNear(keep.JoystickDirection(), {0.6f, 0});
}

TEST_F(PointerInputTest, TheJoystickInstanceIsTheLastOneConstructedWhileItLives) {
  EXPECT_EQ(JoyStickInput::instance, nullptr);
  auto first = std::make_unique<JoyStickInput>(50.0f, false, true);
  EXPECT_EQ(JoyStickInput::instance, first.get());
  {
    JoyStickInput second(60.0f, true, false);
    EXPECT_EQ(JoyStickInput::instance, &second);
    EXPECT_EQ(second.Radius(), 60.0f);
  }
  // The first reader is still alive here, but the instance does not fall back to it.
  EXPECT_EQ(JoyStickInput::instance, nullptr) << "a destroyed reader is no instance";
  first.reset();
  EXPECT_EQ(JoyStickInput::instance, nullptr);
}

// Asks once per frame and counts the yes answers, so a press accepted in two frames would show as
// 2. CanJmp is the only call made on the input.
class JumpPoller : public engine::Component {
 public:
  JumpInput input{0.1f};
  int accepted = 0;
  void Update() override { accepted += input.CanJmp() ? 1 : 0; }
};

TEST_F(PointerInputTest, TheJumpKeyIsAcceptedOncePerPressAndNotAgainUntilTheCooldownRunsOut) {
  auto* jump = Make("Jump")->AddComponent<JumpPoller>();
  driver.Step();
  driver.PressKey(engine::Key::Space);
  driver.Step();
  EXPECT_EQ(jump->accepted, 1);
  EXPECT_TRUE(jump->input.isPerformingJump);
  driver.Step(2);
  driver.PressKey(engine::Key::Space);  // inside the cooldown: lost
  driver.Step();
  EXPECT_EQ(jump->accepted, 1);
  driver.StepSeconds(0.1f);
  // The press made during the cooldown is not kept for later; had it been, a new jump would have
  // begun by now.
  EXPECT_FALSE(jump->input.isPerformingJump);
  driver.PressKey(engine::Key::Space);
  driver.Step();
  EXPECT_EQ(jump->accepted, 2);
  driver.StepSeconds(0.5f);
  EXPECT_EQ(jump->accepted, 2) << "no key, no jump";
}

// The state of a jump just begun is set by hand, so the test controls the time left exactly.
// 0.025f is exactly half of 0.05f, so two frames leave a true zero with no rounding, and the third
// takes it to -0.025.
TEST_F(PointerInputTest, TheCooldownEndsOnlyOnceTheTimeLeftIsBelowZero) {
  JumpInput input(0.05f);
  input.isPerformingJump = true;
  input.currentTime = 0.05f;
  driver.SetFrameTime(0.025f);
  auto* owner = Make("Jump")->AddComponent<JumpPoller>();
  // Replaces the component's own 0.1 second input before any frame has run.
  owner->input = input;
  driver.Step(2);  // 0.05 - 0.05 = 0: still cooling down
  EXPECT_TRUE(owner->input.isPerformingJump);
  driver.Step();
  EXPECT_FALSE(owner->input.isPerformingJump);
}

}  // namespace
