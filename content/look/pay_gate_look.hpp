// The live parts of a pay zone's look: the price shown with the coin icon beside it (the zone
// writes "12$"; the board shows "12"), and a gate part that stays shut while coins are owed and
// lifts away once the zone is paid off, this run or an earlier one.
#pragma once

#include <string>

#include "engine/core/engine.hpp"
#include "engine/fx/text_label.hpp"
#include "engine/tween/tweens.hpp"
#include "game/economy/pay_zone.hpp"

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

  void Update() override {
    const bool paid = zone && (zone->canUnlock || !zone->CashCanvusdata || !zone->CashCanvusdata->activeSelf());
    // Paid off in an earlier run: open from the first frame, with no lift to watch.
    if (!open_ && paid) Open(firstFrame_ ? 0.0f : seconds);
    firstFrame_ = false;
  }

 private:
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
