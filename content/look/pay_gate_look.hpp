// The live parts of a pay zone's look: the price shown with the coin icon beside it (the zone
// writes "12$"; the board shows "12"), and a gate part that stays shut while coins are owed and
// lifts away once the zone is paid off, this run or an earlier one (or, quickly, to let a bus that
// drives on unpaid through, so nothing is ever seen driving through it).
#pragma once

#include <string>

#include "engine/core/engine.hpp"
#include "engine/fx/text_label.hpp"
#include "engine/tween/tweens.hpp"
#include "game/convoy/bus_base.hpp"
#include "game/economy/pay_zone.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/passengers/vehicle_speed.hpp"

namespace content::look {

class PriceMirror : public engine::Component {
 public:
  engine::Ref<engine::TextLabel> source;  // the zone's own label, drawn invisible
  engine::Ref<engine::TextLabel> shown;

  void LateUpdate() override {
    if (!source || !shown || source->text() == last_) return;
    last_ = source->text();
    std::string digits = last_;
    while (!digits.empty() && (digits.back() == '$' || digits.back() == ' ')) digits.pop_back();
    shown->SetText(digits);
  }

 private:
  std::string last_ = "\x01";
};

class GateOpener : public engine::Component {
 public:
  engine::Ref<PayZone> zone;
  engine::Vec3 openBy{0.0f};  // local move once paid
  float seconds = 0.6f;

  float makeWayWithin = 16.0f;  // a bus driving on unpaid this close: the gate lets it through
  float makeWaySeconds = 0.2f;

  void Update() override {
    if (open_) return;
    const bool paid = zone && (zone->canUnlock || !zone->CashCanvusdata || !zone->CashCanvusdata->activeSelf());
    // Paid off in an earlier run: open from the first frame, with no lift to watch.
    if (paid) {
      Open(firstFrame_ ? 0.0f : seconds);
    } else if (DrivingThrough()) {
      // Never driven through shut: a bus going on with coins owed finds the way clear.
      Open(makeWaySeconds);
    }
    firstFrame_ = false;
  }

 private:
  bool DrivingThrough() const {
    const ReferenceManager* refs = ReferenceManager::instance.Get();
    if (!refs || !refs->mainBus || holdline::VehicleSpeed() < kDrivingOn) return false;
    const engine::Vec3 bus = refs->mainBus->transform().position();
    return glm::distance(bus, transform().position()) < makeWayWithin;
  }
  static constexpr float kDrivingOn = 4.0f;  // faster than a bus coasting in to pay

  void Open(float duration) {
    open_ = true;
    const engine::Vec3 to = transform().localPosition() + openBy;
    if (duration <= 0.0f)
      transform().SetLocalPosition(to);
    else
      engine::Tweens::LocalMove(transform(), to, duration);
  }
  bool open_ = false;
  bool firstFrame_ = true;
};

}  // namespace content::look
