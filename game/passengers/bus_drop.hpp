// The drop station: while the bus stands in it and the player does not hold the screen, the back
// door opens after one second and the seated passengers get off one at a time, last seated first.
// Each is set down at the bus's back gate, walks to a spawn point, pays the stored income plus
// one coin (with flying coins and a cool face) and is gone ten seconds later. A bus that reports
// nobody aboard gets one sad face per visit, until the station has dropped someone once.
#pragma once

#include <memory>

#include "game/passengers/bus_stop_base.hpp"

namespace Kestrova::CharacterController3 {
class DragInput;
}
namespace engine {
class Collider;
class TweenAnimation;
}  // namespace engine

class BusDrop : public BusStopBase {
 public:
  int dropPessenger = 0;                  // still to let off in this drop; taken from the bus each drop step
  engine::Ref<engine::Transform> busPos;  // the bus's back gate
  bool canDrop = false;                   // a drop runs, or the station is done for the standing bus
  bool setCamera = false;                 // the door timer started this visit
  bool havePessenger = false;             // a drop has started once; never cleared
  std::unique_ptr<Kestrova::CharacterController3::DragInput> dragInput;  // made on the first frame

  BusDrop();
  ~BusDrop() override;

  // Starts letting one passenger off when there is one to drop.
  void SpawnPassenger() override;
  // Lets the last seated passenger off, pays for it and frees its seat.
  engine::Routine DropPassenger();

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  bool Holding() const;
  // The door timer's action: opens the back door and starts the first drop, unless the bus has
  // left since the timer was started.
  void OpenDoorAndDrop(int visit, engine::Ref<engine::TweenAnimation> door,
                       engine::Ref<engine::Transform> gate);
  static void Pay(engine::Transform& passenger);

  int visit_ = 0;  // counts the bus's departures; a door timer of an ended visit does nothing
};
