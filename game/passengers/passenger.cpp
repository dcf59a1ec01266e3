/*
 * Takes a passenger from walking to seated. ActivateAgent stores the target and opens the walk,
 * then Update calls SitOnBus each frame until contact with the bus runs Board. Board closes the
 * walk, takes a seat and starts the routine that shows the smile and fires the sit trigger again.
 */
#include "game/passengers/passenger.hpp"

#include "engine/nav/nav_agent.hpp"
#include "engine/physics/collider.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/passengers/popup_manager.hpp"
#include "game/passengers/seat_reserver.hpp"

namespace {
constexpr float kSmileDelay = 0.2f;  // seconds between sitting down and the smile
}

void Passenger::ActivateAgent(engine::Transform* newTarget) {
  target = newTarget;
  passengerState = PassengerState::Walk;
  canWalk = true;
}

void Passenger::SitOnBus() {
  engine::NavAgent* a = Agent();
  // Move can also lead here, so the state is checked again: an idle passenger, or one lacking a
  // target or agent, is not sent anywhere.
  if (!target || !a || passengerState != PassengerState::Walk) return;
  a->SetDestination(target->position());
  Trigger("Walk");
}

void Passenger::Reset() { Trigger("Sit"); }

void Passenger::Move(PassengerState stateOfAI) {
  if (stateOfAI == PassengerState::Walk) SitOnBus();
}

void Passenger::Update() {
  // The gate moves with the bus, so the walk is re-aimed every frame.
  if (canWalk && passengerState == PassengerState::Walk) SitOnBus();
}

void Passenger::OnTriggerEnter(engine::Collider& other) {
  if (other.CompareTag("Player")) Board(other);
}

void Passenger::Board(engine::Collider& bus) {
  // Collider and agent go off first, so that no further contact boards the passenger again and the
  // agent does not pull it off its seat.
  if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
  if (engine::NavAgent* a = Agent()) a->SetEnabled(false);
  passengerState = PassengerState::Idle;
  canWalk = false;
  isEnterd = false;
  Trigger("Sit");

  SeatReserver* seats = ReferenceManager::instance ? ReferenceManager::instance->seatReserver.Get() : nullptr;
  if (!seats) {
    engine::log::Error(
        "Passenger: the scene registry has no seat list; the passenger sits where it met the bus");
  } else {
    // Every seat taken gives no anchor: the passenger is left at the world origin.
    transform().SetParent(seats->SeatReservedForPessenger(), false);
    // The parent was set without keeping the world placement; clearing the local values puts the
    // figure exactly on the anchor.
    transform().SetLocalPosition(engine::Vec3{0.0f});
    transform().SetLocalRotation(engine::Quat{1.0f, 0.0f, 0.0f, 0.0f});
    transform().SetLocalScale(engine::Vec3{1.0f});
  }
  StartRoutine(SmileAfterSitting(&bus.gameObject().transform()));
  if (seats) seats->AddPassenger(&transform());
  boarded.Raise();
}

engine::Routine Passenger::SmileAfterSitting(engine::Ref<engine::Transform> over) {
  co_await engine::WaitSeconds{kSmileDelay};
  // Both are tested after the wait, as either may be gone by then.
  if (const auto& popups = Olvesta::PopupManager::Instance; popups && over)
    popups->PopMessage(PopupType::Smile, 0.0f, over.Get(), true);
  Reset();
}
