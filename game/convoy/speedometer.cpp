/*
 * Turns the bus follower's speed into a dial reading each frame. Update gets the follower from
 * BusFollower, which keeps it once found, scales followSpeed into the shown unit and passes the
 * result to the label and the needle. With no follower the frame ends early and the dial stays as
 * it was.
 */
#include "game/convoy/speedometer.hpp"
#include "engine/core/engine.hpp"

#include <string>

#include "engine/spline/spline_follower.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/vehicle/bus_controller.hpp"

void Speedometer::Start() {
  if (maxSpeed <= 0.0f)
    engine::log::Warning("Speedometer: maxSpeed " + std::to_string(maxSpeed) +
                         " is not above 0; the needle only shows its two ends");
}

void Speedometer::Update() {
  engine::SplineFollower* follower = BusFollower();
  if (!follower) {
    // The flag is cleared as soon as a follower is found, so each gap is logged once and not on
    // every frame.
    if (!warnedNoBus_)
      engine::log::Warning("Speedometer: no bus follower to read; the dial keeps its last speed");
    warnedNoBus_ = true;
    return;
  }
  warnedNoBus_ = false;
  speed = follower->followSpeed * unitScale;
  if (speedLabel) ShowNumber(static_cast<int>(speed));
  if (arrow) {
    // A bad maxSpeed still gives an end of the dial, never a NaN angle.
    const float t = maxSpeed > 0.0f ? engine::Clamp01(speed / maxSpeed) : (speed >= maxSpeed ? 1.0f : 0.0f);
    // The angles may run either way: from 90 to -90 with maxSpeed 120, a speed of 60 gives t 0.5
    // and angle 0.
    const float angle = minSpeedArrowAngle + t * (maxSpeedArrowAngle - minSpeedArrowAngle);
    arrow->transform().SetLocalEulerAngles({0.0f, 0.0f, angle});
  }
}

engine::SplineFollower* Speedometer::BusFollower() {
  if (follower_) return follower_.Get();
  const auto& registry = ReferenceManager::instance;
  if (!registry || !registry->busController) return nullptr;
  const auto& behaviours = registry->busController->behaviours;
  if (behaviours.empty() || !behaviours.front() || !behaviours.front()->behaviour) return nullptr;
  follower_ = behaviours.front()->behaviour->Follower();
  return follower_.Get();
}

// Comparing the label's own text as well means a label changed from elsewhere is written again.
void Speedometer::ShowNumber(int shown) {
  // The label is rewritten only when the number changes.
  if (numberShown_ && shown == shownNumber_ && speedLabel->text() == std::to_string(shown)) return;
  speedLabel->SetText(std::to_string(shown));
  shownNumber_ = shown;
  numberShown_ = true;
}
