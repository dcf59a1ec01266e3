// The rider spawner at either end of the track.
//
// A start point stands one waiting figure per rider beside the train on its first frame (the seats
// shown empty) and, half a second later, makes them jump into their seats one after another. An
// end point waits for the end of the track: then every rider still aboard jumps out to its landing
// spot, where its flag goes up and the figure celebrates, each one counted off the rider tally;
// the level is complete a second after the tally reaches zero.
//
// The lists are scene data indexed by rider; a list shorter than the riders is a scene error,
// logged once, and the riders past its end get no figure (an end point still counts them off).
#pragma once

#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/template.hpp"

class PessengerSponer : public engine::Component {
 public:
  // Start point: where the waiting figures stand. End point: where the leaving figures land.
  std::vector<engine::Ref<engine::Transform>> SpawnPosition;
  std::vector<engine::Ref<engine::Transform>> target;     // seated rider figures (start point)
  std::vector<engine::Ref<engine::Transform>> character;  // waiting figures made by the start point
  std::vector<engine::Ref<engine::GameObject>> flag;      // one per landing spot (end point)
  engine::Template spawnPrefeb;  // carries an animator and a particle effect below it
  bool isStartPoint = false;

  // Start point: empties the seats and stands a waiting figure beside each.
  void SpawnCharacter();
  // Start point: the waiting figures jump into their seats, one every 0.1 s.
  void LoadOnCostar();
  // End point: the riders aboard jump out, one every 0.1 s, and the level completes.
  void Drop();

  void OnCreate() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine DelayInJump();
  engine::Routine DelayInDrop();
  // Logs the first time a list is too short for a rider; true when index fits.
  bool Fits(std::size_t size, int index, const char* list);
  bool warned_ = false;
};
