/*
 * Fills the spawn points and feeds the waiting passengers to a standing bus, one per send step.
 * OnTriggerStay raises canSit and starts DelayOnMove, which sends the passenger at index moveTo
 * and lowers canSit after a short wait, so the next stay step sends the next one. When nobody can
 * be sent, canSit stays raised until the bus leaves. OnTriggerExit turns walkers back if the
 * screen is held, then has Reswpan replace the sent passengers and reset moveTo, and advances
 * visit_ so that a pending door timer does nothing.
 */
#include "game/passengers/bus_stop.hpp"

#include <algorithm>
#include <string>

#include "engine/anim/animator.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/physics/collider.hpp"
#include "engine/tween/tween_animation.hpp"
#include "game/convoy/bus_base.hpp"
#include "game/passengers/passenger_base.hpp"
#include "game/passengers/popup_manager.hpp"
#include "game/util/function_timer.hpp"
#include "game/vehicle/drag_input.hpp"

namespace {
constexpr float kDragSensitivity = 1.0f;
constexpr float kSpawnInterval = 0.1f;  // seconds between two spawned passengers
constexpr float kSendInterval = 0.06f;  // seconds a send step lasts
constexpr float kDoorDelay = 1.0f;      // seconds from the bus stopping to the door opening
constexpr int kDrawnLooks = 3;          // looks 0..2 are drawn; Girl never is
}  // namespace

// Defined here because DragInput is an incomplete type in the header, and the unique_ptr must be
// able to delete it.
BusStop::BusStop() = default;
BusStop::~BusStop() = default;

void BusStop::SpawnPassenger() { StartRoutine(GenratePassenge(static_cast<int>(sponePoint.size()))); }

engine::Routine BusStop::GenratePassenge(int amount, bool respawn) {
  // The wait follows each spawn, so five passengers appear at about 0, 0.1, 0.2, 0.3 and 0.4 s.
  for (int i = 0; i < amount; ++i) {
    Spawn(i, respawn);
    co_await engine::WaitSeconds{kSpawnInterval};
  }
}

void BusStop::Spawn(int index, bool respawn) {
  if (!pessangerPrefeb) {
    engine::log::Error("BusStop " + name() + ": no passenger template; nobody is spawned");
    return;
  }
  const engine::Transform* point = SpawnPointAt(index);
  // Without a usable spawn point the passenger appears at the stop's own position and rotation.
  const engine::Transform& at = point ? *point : transform();
  engine::GameObject* clone = pessangerPrefeb.Instantiate(at.position(), at.rotation());
  auto* passenger = clone->GetComponent<PassengerBase>();
  if (!passenger) {
    engine::log::Error("BusStop " + name() +
                       ": the passenger template has no PassengerBase; the clone is removed");
    engine::Destroy(clone);
    return;
  }
  if (auto* collider = clone->GetComponent<engine::Collider>()) collider->SetEnabled(true);
  // One number picks both the type and the child to show, so the template's first three children
  // must be in the order of PassengerType: a draw of 2 sets type 2 and shows child 2.
  const int look = engine::Random::Global().Range(0, kDrawnLooks);
  passenger->passengerType = static_cast<PassengerType>(look);
  if (engine::Transform* child = clone->transform().GetChild(look)) child->gameObject().SetActive(true);
  passenger->animator = clone->GetComponentInChildren<engine::Animator>();
  // Newcomers join at the back, so moveTo, which counts from the front, reaches those already
  // waiting first. The entry is in the list before watchers hear of it.
  availablePessengers.emplace_back(passenger);
  passengerSpawned.Raise(*passenger, respawn);
}

engine::Routine BusStop::DelayOnMove(int busC, engine::Ref<engine::Transform> pos) {
  // The bus is full or the stop is empty: canSit stays set, so nothing more is sent this visit.
  if (moveTo >= busC || busC == 0 || moveTo >= static_cast<int>(availablePessengers.size())) co_return;
  // A passenger that no longer exists is skipped but still counted in moveTo, so one dead entry
  // cannot hold up the queue.
  if (PassengerBase* p = availablePessengers[static_cast<std::size_t>(moveTo)].Get()) {
    p->RestartAgent();
    p->ActivateAgent(pos.Get());
    p->isEnterd = true;
    passengerSent.Raise(*p);
  }
  ++moveTo;
  co_await engine::WaitSeconds{kSendInterval};
  canSit = false;
}

void BusStop::SitOnBus(int busCapicity, engine::Transform* bus) {
  StartRoutine(DelayOnMove(busCapicity, bus));
}

void BusStop::Reswpan() {
  // Clamped to the list's length so the erase cannot run past its end. With 6 listed and 2 sent,
  // entries 0 and 1 go, 4 stay, and two newcomers are spawned at points 0 and 1.
  const auto sent = std::min(static_cast<std::size_t>(std::max(moveTo, 0)), availablePessengers.size());
  availablePessengers.erase(availablePessengers.begin(),
                            availablePessengers.begin() + static_cast<long>(sent));
  // The routine gets its own copy of moveTo, so the reset on the next line does not cut the
  // spawning short.
  StartRoutine(GenratePassenge(moveTo, true));
  moveTo = 0;
}

void BusStop::Start() {
  SpawnPassenger();
  dragInput = std::make_unique<Kestrova::CharacterController3::DragInput>(kDragSensitivity);
}

void BusStop::Update() {
  if (dragInput) dragInput->Calculate();
}

bool BusStop::Holding() const { return dragInput && dragInput->Hold(); }

void BusStop::OnTriggerEnter(engine::Collider& other) {
  if (other.CompareTag("Player")) ShowBusArrived();
}

void BusStop::OnTriggerStay(engine::Collider& other) {
  if (!other.CompareTag("Player")) return;
  ShowBusInside();
  if (Holding()) return;
  engine::log::Info(std::string("Hold") + (Holding() ? "True" : "False"));
  auto* bus = other.gameObject().GetComponent<BusBase>();
  if (!bus) return;
  if (!canSit) {
    canSit = true;
    // Taken only on the visit's first send step, before setCamera is set; later steps measure
    // against this same figure.
    if (!setCamera) aboardAtArrival_ = bus->currentPessenger;
    // The scene counts a passenger aboard as they sit, and moveTo counts them as sent: count the
    // ones seated during this visit once, or a seat stays free with someone still waiting.
    const int seatedThisVisit = std::max(0, bus->currentPessenger - aboardAtArrival_);
    // With a capacity of 10 and 6 aboard on arrival, the room is 4. After two have sat down it is
    // 10 - 8 + 2 = 4 still, and moveTo may go on to 4. Without the last term it would be 2, and
    // sending would stop with two seats free.
    TotalPassengers = bus->pessengerCapacity - bus->currentPessenger + seatedThisVisit;
    if (!setCamera) {
      setCamera = true;
      // A bus that left within the second keeps its door shut.
      engine::Ref<BusStop> self = this;
      engine::Ref<engine::TweenAnimation> door = bus->frontDoor;
      Dovrane::Timers::FunctionTimer::Create(
          [self, door, visit = visit_] {
            if (self && self->visit_ == visit && door) door->Restart("Move");
          },
          kDoorDelay);
    }
    StartRoutine(DelayOnMove(TotalPassengers, bus->frontGate));
  }
  engine::log::Info("AvailableCapacity" + std::to_string(TotalPassengers));
}

void BusStop::OnTriggerExit(engine::Collider& other) {
  if (!other.CompareTag("Player")) return;
  if (auto* bus = other.gameObject().GetComponent<BusBase>()) {
    if (bus->frontDoor) bus->frontDoor->Restart("Off");
    engine::log::Info("Off");
  }
  canSit = false;
  // Must run before Reswpan, which takes the sent passengers off the list and would leave nobody
  // here to turn back.
  if (Holding()) {
    for (std::size_t i = 0; i < availablePessengers.size(); ++i) {
      PassengerBase* p = availablePessengers[i].Get();
      if (!p || !p->isEnterd) continue;
      p->canWalk = false;
      p->ActivateAgent(SpawnPointAt(static_cast<int>(i)));
      if (const auto& popups = Olvesta::PopupManager::Instance)
        popups->PopMessage(PopupType::Sad, 0.0f, &p->transform(), true);
      passengerTurnedBack.Raise(*p);
    }
  }
  Reswpan();
  setCamera = false;
  ++visit_;
  ShowBusAway();
}
