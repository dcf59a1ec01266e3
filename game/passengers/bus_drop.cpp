/*
 * Lets riders off a standing bus one by one, driven by the trigger callbacks. OnTriggerStay raises
 * canDrop, takes the rider count from the bus and starts a drop, the first one behind the door
 * timer. A finished DropPassenger lowers canDrop, so the next stay step can start another; one
 * that ends early leaves the flag alone, and the station rests until OnTriggerExit resets the
 * visit. The timer and the routine outlive the call that started them, so each checks for a
 * departure before it acts.
 */
#include "game/passengers/bus_drop.hpp"

#include <string>

#include "engine/physics/collider.hpp"
#include "engine/tween/tween_animation.hpp"
#include "game/convoy/bus_base.hpp"
#include "game/economy/coins_manager.hpp"
#include "game/economy/extended_prefs.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/passengers/passenger_base.hpp"
#include "game/passengers/popup_manager.hpp"
#include "game/passengers/seat_reserver.hpp"
#include "game/util/function_timer.hpp"
#include "game/vehicle/drag_input.hpp"

namespace {
constexpr float kDragSensitivity = 1.0f;
constexpr float kDoorDelay = 1.0f;         // seconds from the bus stopping to the door opening
constexpr float kStepOutWait = 0.1f;       // before a passenger leaves its seat
constexpr float kAgentSettleWait = 0.05f;  // before the agent is restarted on the ground
constexpr float kWalkOffWait = 0.02f;      // before it sets off to its spawn point
constexpr float kGoneAfter = 10.0f;        // seconds from leaving the bus to being removed

SeatReserver* Seats() {
  return ReferenceManager::instance ? ReferenceManager::instance->seatReserver.Get() : nullptr;
}
}  // namespace

// Defined here because the header only forward-declares DragInput, and the unique_ptr needs the
// complete type to delete it.
BusDrop::BusDrop() = default;
BusDrop::~BusDrop() = default;

void BusDrop::SpawnPassenger() {
  // Returning before the flag is set keeps an empty bus from silencing the sad face of later
  // visits.
  if (dropPessenger == 0) return;
  havePessenger = true;
  StartRoutine(DropPassenger());
}

engine::Routine BusDrop::DropPassenger() {
  // A count below zero is bad content (the bus reports fewer than none): nothing to drop.
  if (dropPessenger <= 0) co_return;
  co_await engine::WaitSeconds{kStepOutWait};
  // Counting down after the wait is what reveals a departure: OnTriggerExit has set the count to
  // 0, and 0 - 1 = -1 takes the branch below. With 3 aboard the result is 2.
  --dropPessenger;
  if (dropPessenger < 0) {
    // The bus left during the wait; the leaving step has already readied the station.
    dropPessenger = 0;
    co_return;
  }
  SeatReserver* seats = Seats();
  if (!seats) {
    engine::log::Error("BusDrop " + name() +
                       ": the scene registry has no seat list; nobody is dropped this visit");
    dropPessenger = 0;
    co_return;
  }
  engine::Ref<engine::Transform> p = seats->DropPassenger();
  if (!p) {
    // canDrop stays set: the station is quiet until the bus leaves, then ready again.
    engine::log::Warning("BusDrop " + name() + ": the bus reports " + std::to_string(dropPessenger + 1) +
                         " aboard but no seated passenger is left; nobody is dropped this visit");
    dropPessenger = 0;
    co_return;
  }
  // Held as a Ref because the object may be destroyed during the waits below; that is why
  // passenger and p are tested again after each one.
  engine::Ref<PassengerBase> passenger = p->gameObject().GetComponent<PassengerBase>();
  // Detached first, or it would go on moving with its old parent when the bus drives away.
  p->SetParent(nullptr);
  if (busPos) p->SetPosition(busPos->position());
  if (passenger) {
    passenger->passengerState = PassengerState::Walk;
    passenger->Trigger("Walk");
    passenger->RestartAgent();
  }
  co_await engine::WaitSeconds{kAgentSettleWait};
  if (passenger) passenger->RestartAgent();
  co_await engine::WaitSeconds{kWalkOffWait};
  // The count is already lowered, so with 3 aboard this passenger goes to point 2, and the last
  // rider to point 0. A departure during the two short waits also makes it 0.
  if (passenger) passenger->ActivateAgent(SpawnPointAt(dropPessenger));
  // Looked up afresh, since the pointer fetched before the waits may no longer be valid.
  if ((seats = Seats())) seats->DropPessenger();
  if (p) Pay(*p);
  if (const auto& popups = Olvesta::PopupManager::Instance)
    popups->PopMessage(PopupType::Cool, 0.0f, &transform(), true);
  // Only a completed drop gets here. The next stay step reads the bus's count again, so drops
  // follow each other at least 0.17 s apart (0.1 + 0.05 + 0.02).
  canDrop = false;
  if (p) engine::Destroy(&p->gameObject(), kGoneAfter);
}

// Takes a reference, so the caller must first check that the passenger still exists. A stored
// income of 4 makes the amount passed 5; the world position is turned into a canvas point for the
// call that takes a place.
void BusDrop::Pay(engine::Transform& passenger) {
  CoinsManager* wallet = CoinsManager::Instance.Get();
  if (!wallet) {
    engine::log::Error("BusDrop: no coin wallet in the scene; the passenger's fare is lost");
    return;
  }
  wallet->AddCoins(Dovrane::ExtendedPrefs::Income() + 1);
  const engine::Vec2 point = CoinsManager::WordPointToCanvasPoint(wallet->mainCam.Get(), passenger.position(),
                                                                  wallet->canvasRect.Get());
  wallet->AddCoins(engine::Vec3{point, 0.0f}, Dovrane::ExtendedPrefs::Income() + 1);
}

void BusDrop::Start() {
  dragInput = std::make_unique<Kestrova::CharacterController3::DragInput>(kDragSensitivity);
}

void BusDrop::Update() {
  if (dragInput) dragInput->Calculate();
}

// Reads as not held until Start has made the input object.
bool BusDrop::Holding() const { return dragInput && dragInput->Hold(); }

void BusDrop::OnTriggerEnter(engine::Collider& other) {
  if (other.CompareTag("Player")) ShowBusArrived();
}

void BusDrop::OnTriggerStay(engine::Collider& other) {
  if (!other.CompareTag("Player")) return;
  ShowBusInside();
  // While the screen is held nothing is recorded, so the drop can still begin on a later step of
  // the same visit.
  if (canDrop || Holding()) return;
  canDrop = true;
  auto* bus = other.gameObject().GetComponent<BusBase>();
  if (!bus) return;  // parked until the bus leaves
  dropPessenger = bus->currentPessenger;
  if (dropPessenger != 0) {
    // setCamera means the door was already dealt with this visit, so later passengers skip the
    // one-second delay. Setting busPos after SpawnPassenger is in time, because the routine reads
    // it only after its first wait.
    if (setCamera) {
      SpawnPassenger();
      busPos = bus->backGate;
    } else {
      setCamera = true;
      engine::Ref<BusDrop> self = this;
      engine::Ref<engine::TweenAnimation> door = bus->backDoor;
      engine::Ref<engine::Transform> gate = bus->backGate;
      Dovrane::Timers::FunctionTimer::Create(
          [self, door, gate, visit = visit_] {
            if (self) self->OpenDoorAndDrop(visit, door, gate);
          },
          kDoorDelay);
    }
  }
  // canDrop stays raised when the count is 0, which limits this to one face per visit.
  if (dropPessenger == 0 && !havePessenger) {
    if (const auto& popups = Olvesta::PopupManager::Instance)
      popups->PopMessage(PopupType::Sad, 0.0f, &transform(), true);
  }
  engine::log::Info("dropPessenger" + std::to_string(dropPessenger));
}

void BusDrop::OpenDoorAndDrop(int visit, engine::Ref<engine::TweenAnimation> door,
                              engine::Ref<engine::Transform> gate) {
  // A timer started in visit 4 finds 5 here once the bus has left, even if the bus is already back
  // inside.
  if (visit != visit_) return;  // the bus left before its door opened
  if (door) door->Restart("Move");
  SpawnPassenger();
  busPos = gate;
}

void BusDrop::OnTriggerExit(engine::Collider& other) {
  if (!other.CompareTag("Player")) return;
  // Tested before setCamera is cleared below: a bus that had nobody to drop leaves with its back
  // door untouched.
  if (auto* bus = other.gameObject().GetComponent<BusBase>(); bus && setCamera && bus->backDoor)
    bus->backDoor->Restart("Off");
  canDrop = false;
  setCamera = false;
  dropPessenger = 0;
  ++visit_;
  ShowBusAway();
}
