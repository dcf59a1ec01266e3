// The pay zone that opens a further piece of track: its owed amount is stored under `save`
// followed by its object's name, payments come every 0.05 s, and the unlock shows the top view
// (camera "Top" at once, back to "Main" two seconds later). What the track reveals is arranged
// in the scene.
#pragma once

#include "game/economy/pay_zone.hpp"

class UnlockTrack : public PayZone {
 protected:
  std::string OwedKey() const override;
  float PaymentWait() const override;
  void OnUnlocking() override;
};
