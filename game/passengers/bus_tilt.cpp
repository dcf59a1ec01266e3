/*
 * Rolls or pitches the bus body by tweening its local rotation out, holding it briefly and
 * tweening it back to zero. Each stage starts the next: the tween's completion creates a timer,
 * and the timer's action checks that the body still exists before starting the return.
 */
#include "game/passengers/bus_tilt.hpp"
#include "engine/core/engine.hpp"

#include "engine/tween/tweens.hpp"
#include "game/convoy/bus_follower_manager.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/passengers/vehicle_speed.hpp"
#include "game/util/function_timer.hpp"

namespace {
constexpr float kSlowestRoll = 10.0f;  // below this speed the body does not roll
constexpr float kRollHold = 0.2f;
constexpr float kPitchHold = 0.3f;
constexpr float kSkidMarkTime = 1.0f;  // after a pitch starts

// Runs from timers, so the registry and the follower manager are looked up at that moment and may
// be gone.
void StopSkidMark() {
  if (ReferenceManager::instance && ReferenceManager::instance->followerManager)
    ReferenceManager::instance->followerManager->StopSkidMark();
}
}  // namespace

void BusTilt::OnCreate() { GameController::onGameplay.Add(this, &BusTilt::StartGame); }

// The hub clears its events with the scene; a body removed before that takes its handler along.
void BusTilt::OnDestroy() { GameController::onGameplay.Remove(this, &BusTilt::StartGame); }

void BusTilt::RightTilt() {
  // A speed of exactly 10 still rolls. Right turns the body by a negative angle about z, left by a
  // positive one.
  if (holdline::VehicleSpeed() < kSlowestRoll) return;
  Roll(-maxTiltAngle);
  engine::log::Info("Tilt");
}

void BusTilt::LeftTilt() {
  if (holdline::VehicleSpeed() < kSlowestRoll) return;
  engine::log::Info("LeftTilt");
  Roll(maxTiltAngle);
  engine::log::Info("Tilt");
}

void BusTilt::Roll(float angle) {
  engine::Ref<BusTilt> self = this;
  engine::Tweens::LocalRotate(transform(), {0.0f, 0.0f, angle}, tiltSpeed).OnComplete([self] {
    Dovrane::Timers::FunctionTimer::Create(
        [self] {
          if (!self) return;
          engine::Tweens::LocalRotate(self->transform(), engine::vec3::zero, self->tiltSpeed);
          StopSkidMark();
        },
        kRollHold);
  });
}

void BusTilt::UpDaown(float tiltValue) {
  // This timer needs nothing from the body, so it still fires if the body is removed during the
  // pitch.
  Dovrane::Timers::FunctionTimer::Create(StopSkidMark, kSkidMarkTime);
  engine::Ref<BusTilt> self = this;
  engine::Tweens::LocalRotate(transform(), {tiltValue, 0.0f, 0.0f}, tiltSpeed).OnComplete([self] {
    Dovrane::Timers::FunctionTimer::Create(
        [self] {
          if (!self) return;
          engine::Tweens::LocalRotate(self->transform(), engine::vec3::zero, self->tiltSpeed);
          // Set as the return tween starts, not once the body is level again.
          self->canRotate = true;
        },
        kPitchHold);
  });
}
