#include "content/players/reader.hpp"

#include <algorithm>
#include <optional>

#include "content/players/sight.hpp"
#include "content/scenes/level_root.hpp"
#include "content/tuning/tuning.hpp"
#include "engine/physics/collider.hpp"
#include "engine/spline/spline_follower.hpp"
#include "game/convoy/bus_base.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/passengers/bus_stop.hpp"
#include "game/passengers/hurdle.hpp"
#include "game/passengers/passenger_base.hpp"
#include "game/passengers/zone_handler.hpp"
#include "game/passengers/zone_rules.hpp"
#include "game/vehicle/bus_controller.hpp"

namespace content::players {

namespace {

constexpr double kLookAhead = 200.0;  // units of track worth looking along
constexpr double kStanding = 0.5;     // the gauge reads "stopped" under this
constexpr double kSettle = 0.5;       // seconds standing before it looks whether the visit is over
constexpr double kPatience = 12.0;    // seconds it waits at a station at most
constexpr float kBoardHeight = 2.5f;  // a board or sign stands this far above the track
constexpr double kExpectedReaction = (Reader::kReactionMin + Reader::kReactionMax) * 0.5;

const BusBase* MainBus() {
  const ReferenceManager* refs = ReferenceManager::instance.Get();
  return refs ? refs->mainBus.Get() : nullptr;
}

// Where the board or sign of what lies ahead stands: a zone's board at the end the bus comes
// to, a station's sign over its middle.
engine::Vec3 BoardOf(const Stretch& s, const engine::Vec3& bus) {
  const engine::Component* owner = s.owner.Get();
  const engine::Transform& t = owner->transform();
  engine::Vec3 at = t.position();
  if (s.kind == StretchKind::Slow || s.kind == StretchKind::Fast)
    if (const auto* box = owner->GetComponent<engine::BoxCollider>()) {
      const engine::Vec3 half = t.forward() * (box->size.z * 0.5f);
      at = glm::distance(at - half, bus) < glm::distance(at + half, bus) ? at - half : at + half;
    }
  return at + engine::Vec3{0.0f, kBoardHeight, 0.0f};
}

// The kind whose rule a zone's or a hurdle's board shows; none for what has no speed board.
std::optional<ZoneType> BoardKind(const Stretch& s) {
  const engine::Component* owner = s.owner.Get();
  if (dynamic_cast<const Hurdle*>(owner)) return ZoneType::GroundHurdle;
  const auto* zone = dynamic_cast<const ZoneHandler*>(owner);
  if (!zone || zone->groundHurdle) return std::nullopt;  // a hurdle's arm, not its board
  return zone->zoneType;
}

}  // namespace

void Reader::NewLevel(const LevelRoot* root) {
  level_.See(root);
  course_.Clear();
  if (root) course_.Read(root->gameObject());
  judged_.clear();
  visited_.clear();
  visiting_.Reset();
  visitSince_ = -1.0;
  target_ = false;
  actAt_ = 0.0;
  lastLook_ = -1.0;
}

bool Reader::Seen(const StretchAhead& a) {
  const engine::Component* owner = a.stretch->owner.Get();
  Judged& j = judged_[owner];
  if (!j.seen) {
    const BusBase* bus = MainBus();
    // Under the bus it is seen whatever the camera shows; ahead, when its board is on screen.
    if (a.from <= 0.0 || (bus && OnScreen(BoardOf(*a.stretch, bus->transform().position())))) {
      j.seen = true;
      j.error = random().Range(-kJudgementError, kJudgementError);
    }
  }
  return j.seen;
}

bool Reader::Wanted(const StretchAhead& a) const {
  const BusBase* bus = MainBus();
  const engine::Component* owner = a.stretch->owner.Get();
  if (!bus || !owner) return false;
  if (std::any_of(visited_.begin(), visited_.end(), [&](const auto& v) { return v.Get() == owner; }))
    return false;
  switch (a.stretch->kind) {
    case StretchKind::Stop: {
      if (stops_ == Stops::NeverAtBusStops) return false;
      const auto* stop = static_cast<const BusStop*>(owner);
      // Room on the bus (the HUD's seat counter) and people waiting (seen at the stop).
      const bool waiting = static_cast<int>(stop->availablePessengers.size()) > stop->moveTo;
      return bus->currentPessenger < bus->pessengerCapacity && waiting;
    }
    case StretchKind::Drop:
      return bus->currentPessenger > 0;
    default:
      return false;
  }
}

bool Reader::VisitOver(const Stretch& station, double waited) const {
  const BusBase* bus = MainBus();
  const engine::Component* owner = station.owner.Get();
  if (!bus || !owner || waited > kPatience) return true;
  if (waited < kSettle) return false;
  if (station.kind == StretchKind::Stop) {
    const auto* stop = static_cast<const BusStop*>(owner);
    const auto& list = stop->availablePessengers;
    const int sent = std::min(stop->moveTo, static_cast<int>(list.size()));
    for (int i = 0; i < sent; ++i)
      if (const PassengerBase* p = list[static_cast<std::size_t>(i)].Get(); p && p->isEnterd) return false;
    return bus->currentPessenger >= bus->pessengerCapacity || sent >= static_cast<int>(list.size());
  }
  return bus->currentPessenger <= 0;
}

void Reader::Decide(engine::HeadlessDriver& driver, bool hold, double now) {
  if (hold != target_) {
    target_ = hold;
    actAt_ = now + random().Range(kReactionMin, kReactionMax);
  }
  if (holding() != target_ && now >= actAt_) SetHold(driver, target_);
}

void Reader::Drive(engine::HeadlessDriver& driver, double now, double since) {
  const LevelRoot* root = LevelRoot::active.Get();
  // Each run begins afresh, a retried level too.
  if (level_.Changed(root) || since != knownRun_) {
    NewLevel(root);
    knownRun_ = since;
  }
  const ReferenceManager* refs = ReferenceManager::instance.Get();
  if (!root || !refs || !refs->busController) return Decide(driver, true, now);
  const auto* follower = refs->busController->GetComponent<engine::SplineFollower>();
  if (!follower || !follower->spline()) return Decide(driver, true, now);
  const double v = follower->followSpeed;  // what the gauge shows
  const double dt = now - lastLook_;
  if (dt > 0.0) needleRate_ = lastLook_ < 0.0 ? 0.0 : (v - lastSpeed_) / dt;
  lastLook_ = now;
  lastSpeed_ = v;
  course_.Ahead(*follower->spline(), follower->distance(), follower->direction, kLookAhead, ahead_);

  // Standing in a station: waits while people walk, then drives on.
  if (visiting_) {
    const auto it = std::find_if(ahead_.begin(), ahead_.end(), [&](const StretchAhead& a) {
      return a.stretch->owner == visiting_ && a.from <= 0.0;
    });
    if (it != ahead_.end() && !VisitOver(*it->stretch, now - visitSince_)) return Decide(driver, false, now);
    visited_.push_back(visiting_);
    visiting_.Reset();
  }

  for (const StretchAhead& a : ahead_) Seen(a);
  std::optional<bool> want;
  for (const StretchAhead& a : ahead_) {
    const StretchKind kind = a.stretch->kind;
    if (kind != StretchKind::Stop && kind != StretchKind::Drop) continue;
    if (!Seen(a) || !Wanted(a)) continue;
    if (a.from <= 0.0 && v < kStanding) {
      visiting_ = a.stretch->owner;
      visitSince_ = now;
      return Decide(driver, false, now);
    }
    // It lets go where it judges the coast (and its own reaction) ends at the station's middle;
    // short of it and standing, it creeps on.
    const double middle = (a.from + a.to) * 0.5 * (1.0 + judged_[a.stretch->owner.Get()].error);
    const double coast = v / tuning::kSlowDownFactor + v * kExpectedReaction;
    if (middle <= coast || a.from <= 0.0)
      want = false;
    else if (v < kStanding)
      want = true;
    break;
  }
  if (!want) {
    std::optional<float> keepOver;  // the limit of the fast zone the bus is in
    for (const StretchAhead& a : ahead_) {
      const std::optional<ZoneType> board = BoardKind(*a.stretch);
      if (!board || !Seen(a)) continue;
      const float limit = zone_rules::RuleOf(*board).limit;
      if (a.stretch->kind == StretchKind::Fast) {
        if (a.from <= 0.0 && !keepOver) keepOver = limit;
        continue;
      }
      // The nearest slow zone or hurdle seen: the needle is kept under the board's limit,
      // letting go early by as much as the needle would climb while the hand follows.
      if (v + std::max(0.0, needleRate_) * kExpectedReaction >= limit - kLetGoUnder)
        want = false;
      else if (v < limit - kHoldUnder)
        want = true;
      else
        want = target_;
      break;
    }
    // Through a fast zone it holds, easing off only for a slow board seen beyond it, and never
    // so far that the needle would fall to the fast zone's limit while the hand follows.
    if (keepOver && (!want || v + std::min(0.0, needleRate_) * kExpectedReaction < *keepOver + kHoldOver))
      want = true;
  }
  Decide(driver, want.value_or(true), now);
}

}  // namespace content::players
