// A pay zone: a trigger volume on the track with a price shown above it. While the bus stands in
// it and the player does not hold the screen, the zone takes coins one at a time, each coin
// jumping from the bus into the zone, until nothing is owed; then it unlocks, hides its price
// and stores the unlock. The amount still owed is stored after every coin, so a price can be
// paid over several visits and runs. A zone with nothing owed takes no more coins.
//
// The two kinds (UnlockTrack, NewWorldUnlock) differ in their owed-amount key, the wait after a
// payment and what else an unlock does; they fill in the hooks below.
//
// Stored keys: `save` (bool, the price was seeded), the owed-amount key (integer) and
// "Lock" + `save` (bool, unlocked). Each zone needs its own `save`.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/template.hpp"
#include "game/vehicle/drag_input.hpp"

namespace engine {
class Camera;
class RectTransform;
class TextLabel;
class TweenAnimation;
}  // namespace engine

class PayZone : public engine::Component {
 public:
  std::unique_ptr<Kestrova::CharacterController3::DragInput> dragInput;  // made on the first frame
  engine::Template cashPrefeb;                      // the coin that jumps to the zone per payment
  engine::Ref<engine::Transform> cashJumpTarget;    // where each paid coin lands
  engine::Ref<engine::TextLabel> requiredCashtext;  // the amount still owed; may be absent
  int requiredCash = 0;  // authored price (seeds the store once), then the amount still owed
  engine::Ref<engine::TweenAnimation> textPopUp;  // the label's "Pop"
  bool canUnlock = false;                         // unlocked during this run
  bool canPay = false;                            // a payment is in progress
  bool NotMony = false;  // paying started or the no-money reaction was shown; cleared on leaving
  engine::Ref<engine::GameObject> CashCanvusdata;  // the price display; hidden once unlocked
  engine::Vec3 instantiatePos{0.0f};               // authored, unused
  engine::Ref<engine::RectTransform> cashPos;      // authored, unused
  engine::Ref<engine::Camera> camera;              // authored, unused
  std::string save;                                // this zone's key stem in the store

  // For watchers of the run: a coin was taken (requiredCash is what is owed after it); the bus
  // stood in the zone with nothing to pay with (once a visit, when the sad reaction shows).
  engine::Event<> coinTaken;
  engine::Event<> nothingToTake;

  // The stored integer under name, and storing one; for the scene's own use.
  int GetRequiredCash(std::string_view name) const;
  void SaveRequiredCash(std::string_view name, int cash);

  void OnCreate() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 protected:
  // The key under which the amount still owed is stored.
  virtual std::string OwedKey() const = 0;
  // Seconds of game time between one payment and the next.
  virtual float PaymentWait() const = 0;
  // The kind's own first steps of an unlock, before the price display hides.
  virtual void OnUnlocking() {}
  // The kind's own step after the display hid, before the unlock is stored.
  virtual void OnUnlocked() {}

  // Sets a trigger on the camera rig's animation state machine, when the registry has one.
  static void SetCameraTrigger(std::string_view trigger);

 private:
  engine::Routine PayCashToUnlock(engine::Ref<engine::Transform> busPosition);
  void PayCash(engine::Transform* busPos);
  void UpdateCashText(int cash);
  void Unlock();
  void ThrowCoin(engine::Transform* busPos);
};
