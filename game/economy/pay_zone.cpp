/*
 * Runs a pay zone from seeding its price to unlocking. OnCreate puts the authored price in the
 * store once, and Start loads what is still owed into requiredCash. While the player's bus stays
 * in the zone and the screen is not held, OnTriggerStay starts a PayCashToUnlock routine whenever
 * canPay is clear; each takes one coin through PayCash, and the coin that clears the debt calls
 * Unlock. canPay spaces the payments, NotMony limits the sad reaction, and OnTriggerExit clears
 * both.
 */
#include "game/economy/pay_zone.hpp"

#include <string>

#include "engine/anim/animator.hpp"
#include "engine/fx/text_label.hpp"
#include "engine/physics/collider.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/tween/tween_animation.hpp"
#include "engine/tween/tweens.hpp"
#include "game/convoy/bus_base.hpp"
#include "game/convoy/bus_follower_manager.hpp"
#include "game/economy/stored_values.hpp"
#include "game/economy/coins_manager.hpp"
#include "game/economy/extended_prefs.hpp"
#include "game/economy/main_bus_reaction.hpp"
#include "game/economy/stored_keys.hpp"
#include "game/flow/reference_manager.hpp"

namespace {

using Prefs = Dovrane::ExtendedPrefs;
namespace Keys = Dovrane::StoredKeys;

// The paid coin's hop from the bus into the zone.
constexpr float kCoinJumpHeight = 4.0f;
constexpr int kCoinJumps = 1;
constexpr float kCoinJumpSeconds = 0.5f;

}  // namespace

int PayZone::GetRequiredCash(std::string_view name) const { return Dovrane::StoredValues::ReadInt(name); }

void PayZone::SaveRequiredCash(std::string_view name, int cash) { engine::Prefs::SetInt(name, cash); }

void PayZone::OnCreate() {
  if (save.empty())
    engine::log::Warning("PayZone " + gameObject().name() +
                         ": no save stem set; its progress is stored under the empty stem");
  // The seeded flag keeps a later run from writing the authored price over a partly paid one: 50
  // authored with 20 left stays at 20.
  if (!Prefs::GetBool(Keys::PayZoneSeeded(save))) {
    engine::log::Info(save);
    engine::Prefs::SetInt(OwedKey(), requiredCash);
    Prefs::SetBool(Keys::PayZoneSeeded(save), true);
  }
  if (CashCanvusdata) CashCanvusdata->SetActive(!Prefs::GetBool(Keys::PayZoneUnlocked(save)));
}

void PayZone::Start() {
  // From here requiredCash holds the debt, not the authored price. A negative stored value is
  // clamped to 0, so the zone then takes nothing.
  requiredCash = Dovrane::StoredValues::ReadInt(OwedKey());
  UpdateCashText(requiredCash);
  dragInput = std::make_unique<Kestrova::CharacterController3::DragInput>(1.0f);
}

void PayZone::Update() {
  if (dragInput) dragInput->Calculate();
}

void PayZone::OnDisable() {
  // Switching the zone off stops a payment's wait; the payment itself was already made.
  canPay = false;
}

void PayZone::OnTriggerStay(engine::Collider& other) {
  if (!other.CompareTag("Player")) return;
  if (!dragInput || dragInput->Hold()) return;  // still driving
  engine::log::Info("HoldFalse");
  BusBase* bus = other.gameObject().GetComponent<BusBase>();
  if (!bus) return;
  if (requiredCash <= 0) return;  // paid off: nothing more to take, nothing to be sad about
  CoinsManager* wallet = CoinsManager::Instance.Get();
  if (!wallet) {
    engine::log::Error("PayZone " + gameObject().name() + ": no coin wallet in the scene; nothing is paid");
    return;
  }
  wallet->_c = Prefs::Coins();
  // canPay stays set through the routine's wait, so trigger calls in between start no further
  // payment.
  if (wallet->_c >= 1 && !canPay) {
    canPay = true;
    // Set on a payment too, so coins running out mid-visit bring no sad reaction: with 2 coins
    // against 5 owed, both are taken and the reaction waits for the next visit.
    NotMony = true;
    engine::Transform* first = bus->transform().GetChild(0);
    StartRoutine(PayCashToUnlock(first ? first : &bus->transform()));
    return;
  }
  wallet->_c = Prefs::Coins();
  if (wallet->_c <= 0 && !NotMony) {
    NotMony = true;
    holdline::economy::PopOverMainBus(PopupType::Sad);
    holdline::economy::PopOverMainBus(PopupType::Sad);
    nothingToTake.Raise();
  }
}

void PayZone::OnTriggerExit(engine::Collider& other) {
  if (!other.CompareTag("Player")) return;
  canPay = false;
  NotMony = false;
  SetCameraTrigger("Main");
}

engine::Routine PayZone::PayCashToUnlock(engine::Ref<engine::Transform> busPosition) {
  // The coin is taken before the wait, so busPosition is not needed after the pause.
  PayCash(busPosition.Get());
  co_await engine::WaitSeconds{PaymentWait()};
  canPay = false;
}

void PayZone::PayCash(engine::Transform* busPos) {
  if (requiredCash <= 0) return;
  // The coin is taken first, so a payment the wallet refuses leaves the owed amount alone.
  CoinsManager* wallet = CoinsManager::Instance.Get();
  if (!wallet || !wallet->DecCoins(1)) return;
  requiredCash -= 1;
  engine::Prefs::SetInt(OwedKey(), requiredCash);
  coinTaken.Raise();
  if (ReferenceManager::instance && ReferenceManager::instance->followerManager)
    ReferenceManager::instance->followerManager->PopUpBus();
  UpdateCashText(requiredCash);
  if (textPopUp) textPopUp->Restart("Pop");
  ThrowCoin(busPos);
  // Steps of one from a positive debt land exactly on 0, and canUnlock prevents a second unlock in
  // the same run.
  if (requiredCash == 0 && !canUnlock) Unlock();
}

void PayZone::ThrowCoin(engine::Transform* busPos) {
  if (!cashPrefeb) {
    engine::log::Error("PayZone " + gameObject().name() + ": no cashPrefeb set; the payment shows no coin");
    return;
  }
  // OnTriggerStay already passes the bus's first child when there is one, so this goes one level
  // deeper if it can; with no transform the coin starts at the zone.
  engine::Transform* from = busPos && busPos->GetChild(0) ? busPos->GetChild(0) : busPos;
  const engine::Vec3 start = from ? from->position() : transform().position();
  engine::GameObject* coin = cashPrefeb.Instantiate(start, transform().rotation());
  const engine::Vec3 landing = cashJumpTarget ? cashJumpTarget->position() : transform().position();
  // A coin destroyed before it lands ends its jump without calling back.
  engine::Tweens::Jump(coin->transform(), landing, kCoinJumpHeight, kCoinJumps, kCoinJumpSeconds)
      .OnComplete([coin] { engine::Destroy(coin); });
}

void PayZone::Unlock() {
  OnUnlocking();
  canUnlock = true;
  if (CashCanvusdata) CashCanvusdata->SetActive(false);
  OnUnlocked();
  // Stored after both hooks, so neither can rely on the flag being set yet.
  Prefs::SetBool(Keys::PayZoneUnlocked(save), true);
}

void PayZone::UpdateCashText(int cash) {
  if (requiredCashtext) requiredCashtext->SetText(std::to_string(cash) + "$");
}

void PayZone::SetCameraTrigger(std::string_view trigger) {
  if (ReferenceManager::instance && ReferenceManager::instance->CameraRigAnimation)
    ReferenceManager::instance->CameraRigAnimation->SetTrigger(trigger);
}
