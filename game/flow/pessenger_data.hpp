// The rider tally of the coaster train: how many riders the level started with and how many are
// still aboard, shown on the HUD. Zones and hurdles take riders off one at a time, each with a
// light haptic pulse and a sad emoji over the vehicle; one second after the last rider is lost
// the level fails and the vehicle stops. Reached through ReferenceManager::instance->pessengerData.
#pragma once

#include <vector>

#include "engine/core/game_object.hpp"
#include "game/passengers/popup_type.hpp"

namespace engine {
class Text;
class TweenAnimation;
}  // namespace engine

class PessengerData : public engine::Component {
 public:
  // The rider figures in the cars; the first currentPessenger entries are aboard. A rider taken
  // off leaves the list.
  std::vector<engine::Ref<engine::GameObject>> Pessenger;
  int TotalPessenger = 0;                             // riders at the start of the level
  int currentPessenger = 0;                           // riders still aboard
  engine::Ref<engine::Text> totalPes;                 // may be absent
  engine::Ref<engine::Text> currentPes;               // may be absent
  engine::Ref<engine::TweenAnimation> capacityBoard;  // the HUD board; required
  int temp = 0;  // list index of the rider the last drop chose; a hurdle drop sets it first

  // Pops the board ("Pop") and writes both counts.
  void UpdateText();
  // Takes one rider off: a random one aboard, or Pessenger[temp] for a hurdle. Returns the
  // dropped rider's first child (where its ragdoll goes), or null when nobody was taken off.
  engine::Transform* DropPessenger(bool isHurdle);
  // Drops exactly this rider when it is listed; nothing otherwise.
  void DropPassengerOnHurdle(engine::GameObject* passengername);

  void Start() override;

 private:
  // Shows a popup offsetY above the emoji anchor (the bus controller's first child); the anchor
  // itself stays where the scene put it.
  void PlayEmoji(PopupType popupType, float offsetY);
  engine::Routine DelayedFail();
};
