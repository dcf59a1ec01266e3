#include "content/autopilot/autopilot.hpp"

#include <algorithm>
#include <cmath>

#include "content/scenes/level_root.hpp"
#include "content/tuning/tuning.hpp"
#include "content/upgrades.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/spline/spline_follower.hpp"
#include "game/convoy/bus_base.hpp"
#include "game/economy/pay_zone.hpp"
#include "game/economy/stored_keys.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/passengers/bus_stop.hpp"
#include "game/passengers/passenger_base.hpp"
#include "game/vehicle/bus_controller.hpp"

namespace content {

namespace keys = Dovrane::StoredKeys;

namespace {

constexpr double kHorizon = 5000.0;  // units of track ahead it reads: all of it
constexpr double kSettle = 0.4;      // seconds standing before a visit may count as over
constexpr double kStopPatience = 12.0;
constexpr double kPayPatience = 45.0;
constexpr double kStandingSpeed = 0.5;
constexpr double kSpareRoom = 2.0;  // units beyond the bare minimum to get up to speed
constexpr double kLongestFrame = 1.0 / 3.0;  // the most game time the engine steps in one frame

// Released, the speed falls by the slow-down factor per unit of track (dv/dx = -k), so the bus
// coasts v / k units before it stands.
double CoastDistance(double v) { return v / tuning::kSlowDownFactor; }

// Units of track a bus needs from standing to reach `speed` with `top` as its top speed; huge
// when it never gets there.
double RunUpDistance(double speed, double top) {
  if (top <= speed) return 1e9;
  const double t = std::log(top / (top - speed)) / tuning::kSpeedUpFactor;
  return top * t - speed / tuning::kSpeedUpFactor;
}

float TopSpeed() { return engine::Prefs::GetFloat(keys::CurrentSpeed, tuning::kStartTopSpeed); }

// The cheapest upgrade the stored balance covers; speed only until there is enough of it for
// every zone: the rest goes on seats and income.
engine::Button* UpgradeWorthBuying(engine::GameObject& home) {
  return CheapestAffordableUpgrade(home, [](const UpgradeRow& row) {
    return row.levelKey != keys::CurrentSpeed || TopSpeed() < Autopilot::kTopSpeedWanted;
  });
}

}  // namespace

void Autopilot::SetHold(engine::HeadlessDriver& driver, bool hold) { hands_.SetHold(driver, hold); }

void Autopilot::operator()(engine::HeadlessDriver& driver) {
  if (hands_.WorkScreens(driver, &UpgradeWorthBuying)) Drive(driver);
}

bool Autopilot::Done(const engine::Component* station) const {
  return std::any_of(done_.begin(), done_.end(), [&](const auto& d) { return d.Get() == station; });
}

bool Autopilot::CanGetUpToSpeed(double at, float topSpeed) const {
  for (const StretchAhead& a : ahead_) {
    if (a.stretch->kind != StretchKind::Fast || a.to < at - kSpareRoom) continue;
    if (a.from <= at + kSpareRoom) return false;  // it would stand inside a TopDown zone
    return a.from - at >= RunUpDistance(kMinTopDownSpeed, topSpeed) + kSpareRoom;
  }
  return true;
}

bool Autopilot::Wanted(const StretchAhead& ahead) const {
  const ReferenceManager* refs = ReferenceManager::instance.Get();
  const BusBase* bus = refs ? refs->mainBus.Get() : nullptr;
  const engine::Component* owner = ahead.stretch->owner.Get();
  if (!bus || !owner || Done(owner)) return false;
  const double centre = std::max(0.0, (ahead.from + ahead.to) * 0.5);
  switch (ahead.stretch->kind) {
    case StretchKind::Stop: {
      const auto* stop = static_cast<const BusStop*>(owner);
      const bool waiting = static_cast<int>(stop->availablePessengers.size()) > stop->moveTo;
      // Passengers pay only where they get off.
      const bool dropAhead = std::any_of(ahead_.begin(), ahead_.end(), [&](const StretchAhead& a) {
        return a.stretch->kind == StretchKind::Drop && a.from > ahead.to;
      });
      if (bus->currentPessenger >= bus->pessengerCapacity || !waiting || !dropAhead) return false;
      break;
    }
    case StretchKind::Drop:
      if (bus->currentPessenger <= 0) return false;
      break;
    case StretchKind::Pay: {
      // Coins that cannot pay a zone off today buy upgrades instead.
      const int owed = static_cast<const PayZone*>(owner)->requiredCash;
      if (owed <= 0 || engine::Prefs::GetInt(keys::Coins, 0) < owed) return false;
      break;
    }
    default:
      return false;
  }
  return CanGetUpToSpeed(centre, TopSpeed());
}

bool Autopilot::VisitOver(const Stretch& station, double waited) const {
  const ReferenceManager* refs = ReferenceManager::instance.Get();
  const BusBase* bus = refs ? refs->mainBus.Get() : nullptr;
  const engine::Component* owner = station.owner.Get();
  if (!bus || !owner) return true;
  switch (station.kind) {
    case StretchKind::Stop: {
      if (waited > kStopPatience) return true;
      const auto* stop = static_cast<const BusStop*>(owner);
      const auto& list = stop->availablePessengers;
      const int sent = std::min(stop->moveTo, static_cast<int>(list.size()));
      for (int i = 0; i < sent; ++i)
        if (const PassengerBase* p = list[static_cast<std::size_t>(i)].Get(); p && p->isEnterd) return false;
      const bool full = bus->currentPessenger >= bus->pessengerCapacity;
      return waited > kSettle && (full || sent >= static_cast<int>(list.size()));
    }
    case StretchKind::Drop:
      return waited > kStopPatience || (waited > kSettle && bus->currentPessenger <= 0);
    case StretchKind::Pay: {
      const auto* zone = static_cast<const PayZone*>(owner);
      if (zone->requiredCash <= 0 || waited > kPayPatience) return true;
      return waited > kSettle && !zone->canPay && engine::Prefs::GetInt(keys::Coins, 0) <= 0;
    }
    default:
      return true;
  }
}

void Autopilot::Drive(engine::HeadlessDriver& driver) {
  const LevelRoot* root = LevelRoot::active.Get();
  if (level_.Changed(root)) {
    level_.See(root);
    course_.Clear();
    if (root) course_.Read(root->gameObject());
    done_.clear();
    standingAt_.Reset();
    waitSince_ = -1.0;
  }
  const ReferenceManager* refs = ReferenceManager::instance.Get();
  if (!root || !refs || !refs->busController || !refs->mainBus) return SetHold(driver, true);
  auto* follower = refs->busController->GetComponent<engine::SplineFollower>();
  if (!follower || !follower->spline()) return SetHold(driver, true);

  const double v = follower->followSpeed;
  const float top = TopSpeed();
  const double now = engine::Engine::Get().time().time;
  // Frames may come long and uneven (a slow browser): it plans for the longest seen so far, up to
  // the most game time one frame steps.
  const double frame = engine::Engine::Get().time().deltaTime;
  longestFrame_ = std::min(kLongestFrame, std::max(longestFrame_, frame));
  const double step = v * longestFrame_;  // one frame's travel, at most
  // The speed one frame on if it holds.
  const double next = v + (top - v) * std::clamp(tuning::kSpeedUpFactor * longestFrame_, 0.0, 1.0);
  course_.Ahead(*follower->spline(), follower->distance(), follower->direction, kHorizon, ahead_);

  // Standing in a station: wait until the visit is over, then drive on.
  if (standingAt_) {
    const auto it = std::find_if(ahead_.begin(), ahead_.end(), [&](const StretchAhead& a) {
      return a.stretch->owner == standingAt_ && a.from <= 0.0;
    });
    if (it != ahead_.end() && !VisitOver(*it->stretch, waitSince_ < 0.0 ? 0.0 : now - waitSince_)) {
      if (waitSince_ < 0.0 && v < kStandingSpeed) waitSince_ = now;
      return SetHold(driver, false);
    }
    done_.push_back(standingAt_);
    standingAt_.Reset();
    waitSince_ = -1.0;
  }

  bool hold = true;
  for (const StretchAhead& a : ahead_) {
    const StretchKind kind = a.stretch->kind;
    if (kind == StretchKind::Slow) {
      if (top < kCurveSpeed - 1.0f) continue;
      if (a.from <= 0.0) {
        if (next >= kCurveSpeed - 1.0) hold = false;  // inside: hover just under the limit
        continue;
      }
      // Held one frame more, could it still be braked to the limit before the zone?
      const double room = std::max(0.0, a.from - step - 0.5);
      if (next - tuning::kSlowDownFactor * room >= kCurveSpeed - 1.0) hold = false;
      continue;
    }
    if (kind != StretchKind::Stop && kind != StretchKind::Drop && kind != StretchKind::Pay) continue;
    if (!Wanted(a)) continue;
    // The nearest station worth a stop: coast so that the bus stands at its middle.
    const double centre = (a.from + a.to) * 0.5;
    if (a.from <= 0.0) {
      hold = false;
      standingAt_ = a.stretch->owner;
      waitSince_ = v < kStandingSpeed ? now : -1.0;
    } else if (CoastDistance(v) >= centre - 0.25) {
      hold = false;
    }
    break;
  }
  SetHold(driver, hold);
}

}  // namespace content
