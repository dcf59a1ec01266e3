/*
 * Supplies the pay zone base with the owed amount's key and the coin interval, and on unlocking
 * switches the camera at once, with a timer switching it back.
 */
#include "game/economy/unlock_track.hpp"

#include "game/economy/stored_keys.hpp"
#include "game/util/function_timer.hpp"

namespace {
constexpr float kPaymentWait = 0.05f;  // seconds between coins
constexpr float kTopViewSeconds = 2.0f;
}  // namespace

std::string UnlockTrack::OwedKey() const {
  return Dovrane::StoredKeys::TrackPayZoneOwed(save, gameObject().name());
}

float UnlockTrack::PaymentWait() const { return kPaymentWait; }

void UnlockTrack::OnUnlocking() {
  SetCameraTrigger("Top");
  Dovrane::Timers::FunctionTimer::Create([] { SetCameraTrigger("Main"); }, kTopViewSeconds);
}
