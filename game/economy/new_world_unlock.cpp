/*
 * Fills in the pay zone's hooks for the zone that ends a level.
 */
#include "game/economy/new_world_unlock.hpp"

#include "game/economy/stored_keys.hpp"
#include "game/flow/game_controller.hpp"

namespace {
constexpr float kPaymentWait = 0.1f;  // seconds between coins
}  // namespace

std::string NewWorldUnlock::OwedKey() const {
  return Dovrane::StoredKeys::WorldPayZoneOwed(gameObject().name());
}

float NewWorldUnlock::PaymentWait() const { return kPaymentWait; }

// PayZone::Unlock calls this before it stores the unlocked flag.
void NewWorldUnlock::OnUnlocked() { GameController::changeGameState.Raise(GameState::Complete); }
