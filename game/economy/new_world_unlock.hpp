// The pay zone that completes the level: its owed amount is stored under its object's name alone,
// payments come every 0.1 s, and paying it off switches the game to Complete, which leads on to
// the next level.
#pragma once

#include "game/economy/pay_zone.hpp"

class NewWorldUnlock : public PayZone {
 protected:
  std::string OwedKey() const override;
  float PaymentWait() const override;
  void OnUnlocked() override;
};
