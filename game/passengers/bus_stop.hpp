// The bus stop: fills its spawn points with passengers of random look when the scene starts;
// while the bus stands in it and the player does not hold the screen it sends its waiting
// passengers one by one to the bus's front gate, as many as the bus has room for, and opens the
// front door one second after the bus stopped. When the bus drives off with the screen held,
// passengers still walking turn back with a sad face; the sent ones are replaced by new ones.
#pragma once

#include <memory>

#include "engine/core/event.hpp"
#include "game/passengers/bus_stop_base.hpp"

namespace Kestrova::CharacterController3 {
class DragInput;
}
namespace engine {
class Collider;
}

class BusStop : public BusStopBase {
 public:
  bool canSit = false;     // a send step runs, or the stop is done for this visit
  bool setCamera = false;  // the door timer started this visit
  std::unique_ptr<Kestrova::CharacterController3::DragInput> dragInput;  // made on the first frame
  int moveTo = 0;           // sent this visit; list index of the next one to send
  // Room for this visit's passengers when its last send step began: the room left, plus those of
  // them who already sat down (they are counted in moveTo too).
  int TotalPassengers = 0;

  // For watchers of the run, each with the passenger concerned: sent walking to the bus; turned
  // back because the bus drove off; placed at a spawn point (respawned: in place of one sent).
  engine::Event<PassengerBase&> passengerSent;
  engine::Event<PassengerBase&> passengerTurnedBack;
  engine::Event<PassengerBase&, bool> passengerSpawned;

  BusStop();
  ~BusStop() override;

  // Spawns a passenger at every spawn point, 0.1 s apart.
  void SpawnPassenger() override;
  // Spawns amount passengers at spawn points 0 .. amount - 1, the first at once, then one every 0.1 s.
  engine::Routine GenratePassenge(int amount, bool respawn = false);
  // One send step: the next waiting passenger walks to pos unless busC are sent, busC is 0 or
  // nobody waits; 0.06 s later the next step may start.
  engine::Routine DelayOnMove(int busC, engine::Ref<engine::Transform> pos);
  void SitOnBus(int busCapicity, engine::Transform* bus);
  // Drops the passengers sent this visit from the list and spawns as many new ones.
  void Reswpan();

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  bool Holding() const;
  void Spawn(int index, bool respawn);

  int visit_ = 0;  // counts the bus's departures; a door timer of an ended visit does nothing
  int aboardAtArrival_ = 0;  // riders on the bus when this visit's first send step began
};
