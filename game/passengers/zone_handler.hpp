// A speed zone: a trigger volume over a stretch of track. Every fixed step the vehicle (a collider
// tagged "Player") stays inside, the zone compares the vehicle's speed with the limit of its kind
// (zone_rules.hpp): too slow in a TopDown zone, too fast in the others, throws two riders off;
// otherwise it cheers.
//
// (A GroundHurdle kind throws riders off but launches no figure for them.)
//
// A thrown rider leaves the tally and a ragdoll figure is launched from its seat by the zone's
// kind; the figure goes after five seconds. While a cool-down runs the zone ignores the vehicle,
// and it cheers at most once every half second (never after the level is over). A ground hurdle
// instead knocks off each rider (a collider tagged "Passenger") that touches it, once.
//
// The emoji anchor is the bus controller's first child; a cheer appears offsetY above it and the
// anchor stays where the scene put it.
#pragma once

#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/template.hpp"
#include "game/passengers/popup_type.hpp"
#include "game/passengers/zone_type.hpp"

class ZoneHandler : public engine::Component {
 public:
  bool groundHurdle = false;               // reacts to riders instead of to the vehicle
  ZoneState zoneState = ZoneState::Enter;  // a label; nothing reads it
  ZoneType zoneType = ZoneType::TopDown;   // the speed rule, the emoji and the launch
  engine::Template prefebOfRagdollCharater;
  bool canDrop = false;      // a throw-off's cool-down is running
  bool canPopEmoji = false;  // an emoji's cool-down is running
  bool gameStop = false;     // the level is over: no more emoji
  int ridersThrown = 0;      // riders this zone has thrown off the vehicle so far

  // For watchers of the run: the vehicle came into and went out of the zone (never for a ground
  // hurdle), and the zone took a rider off (each one, after the tally dropped).
  engine::Event<> vehicleEntered;
  engine::Event<> vehicleLeft;
  engine::Event<> riderThrown;

  // Launches one ragdoll figure from instantiatePos by zoneType and removes it five seconds
  // later; nothing for a null position or a GroundHurdle.
  void DropRagDollCharacter(engine::Transform* instantiatePos, ZoneType zoneType);

  void GameController_onLevelComplete() { gameStop = true; }
  void GameController_onLevelFail() { gameStop = true; }

  void OnCreate() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  void OnDestroy() override;

 private:
  void PerfomAction(ZoneType zone);
  void ThrowOff(float coolDown);
  void Cheer(PopupType popupType, float offsetY);
  void PlayEmoji(PopupType popupType, float offsetY);
};
