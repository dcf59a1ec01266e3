/*
 * Takes riders off the bus one at a time and fails the run when the last is gone. DropPessenger
 * does the work for both kinds of drop; DropPassengerOnHurdle only finds the struck figure and
 * passes its list index through the member temp. Emptying the tally starts a routine that waits,
 * requests Fail and stops the bus.
 */
#include "game/flow/pessenger_data.hpp"

#include <string>

#include "engine/core/random.hpp"
#include "engine/fx/haptics.hpp"
#include "engine/spline/spline_follower.hpp"
#include "engine/tween/tween_animation.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/passengers/popup_manager.hpp"
#include "game/vehicle/bus_controller.hpp"

namespace {
constexpr float kEmojiHeight = 3.0f;
constexpr float kFailDelay = 1.0f;  // seconds of game time after the last rider is lost
}  // namespace

void PessengerData::Start() { UpdateText(); }

void PessengerData::UpdateText() {
  if (capacityBoard)
    capacityBoard->Restart("Pop");
  else
    engine::log::Error("PessengerData: the scene set no capacityBoard; the counts change without the pop");
  if (totalPes) totalPes->SetText(std::to_string(TotalPessenger));
  if (currentPes) currentPes->SetText(std::to_string(currentPessenger));
}

engine::Transform* PessengerData::DropPessenger(bool isHurdle) {
  if (Pessenger.empty()) return nullptr;
  // Nobody aboard: figures still listed are not riders, and the fail has already been started.
  if (currentPessenger <= 0) return nullptr;
  engine::Haptics::LightImpact();
  engine::log::Info("PessengerDrop");
  --currentPessenger;
  // A hurdle drop keeps the index its caller left in temp; any other drop picks one here, or takes
  // 0 when a single figure is listed.
  if (!isHurdle) temp = Pessenger.size() >= 2 ? engine::Random::Global().Range(0, currentPessenger) : 0;
  if (temp < 0 || temp >= static_cast<int>(Pessenger.size())) return nullptr;
  engine::log::Info(std::to_string(temp));
  PlayEmoji(PopupType::Sad, kEmojiHeight);

  const auto index = static_cast<std::size_t>(temp);
  engine::GameObject* rider = Pessenger[index].Get();
  Pessenger.erase(Pessenger.begin() + static_cast<std::ptrdiff_t>(index));
  engine::Transform* seat = nullptr;
  if (rider) {
    // The rider is switched off, not destroyed, and its first child goes back to the caller; an
    // empty reference gives null.
    seat = rider->transform().GetChild(0);
    rider->SetActive(false);
  }
  UpdateText();
  // A further call returns at the check above while the tally is 0, so one emptying starts one
  // routine.
  if (currentPessenger == 0) StartRoutine(DelayedFail());
  return seat;
}

void PessengerData::DropPassengerOnHurdle(engine::GameObject* passengername) {
  if (!passengername) return;
  for (std::size_t i = 0; i < Pessenger.size(); ++i) {
    if (Pessenger[i].Get() != passengername) continue;
    temp = static_cast<int>(i);
    // The drop erases from the list being walked, so the loop must end here. A figure already
    // dropped is no longer found, and a second hit on it does nothing.
    DropPessenger(true);
    return;
  }
}

void PessengerData::PlayEmoji(PopupType popupType, float offsetY) {
  if (!ReferenceManager::instance || !ReferenceManager::instance->busController) return;
  engine::Transform* anchor = ReferenceManager::instance->busController->transform().GetChild(0);
  if (!anchor || !Olvesta::PopupManager::Instance) return;
  Olvesta::PopupManager::Instance->PopMessageAt(popupType,
                                                anchor->position() + engine::Vec3{0.0f, offsetY, 0.0f});
}

engine::Routine PessengerData::DelayedFail() {
  co_await engine::WaitSeconds{kFailDelay};
  GameController::changeGameState.Raise(GameState::Fail);
  // Looked up after the wait, since the bus may have gone in that second. Fail has been requested
  // by then, bus or no bus.
  if (!ReferenceManager::instance || !ReferenceManager::instance->busController) co_return;
  auto& behaviours = ReferenceManager::instance->busController->behaviours;
  if (behaviours.empty() || !behaviours.front()) co_return;
  Kestrova::CharacterController3::CharacterBehaviour& first = *behaviours.front();
  if (first.behaviour)
    if (engine::SplineFollower* follower = first.behaviour->Follower()) follower->followSpeed = 0.0f;
  first.SetCanControl(false);
}
