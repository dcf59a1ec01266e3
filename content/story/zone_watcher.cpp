#include "content/story/zone_watcher.hpp"

#include <algorithm>
#include <cmath>

#include "content/event_log.hpp"
#include "content/scenes/level_root.hpp"
#include "content/tuning/tuning.hpp"
#include "engine/spline/spline_follower.hpp"
#include "game/flow/pessenger_data.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/passengers/start_ending.hpp"
#include "game/passengers/zone_handler.hpp"
#include "game/passengers/zone_rules.hpp"
#include "game/vehicle/bus_controller.hpp"

namespace content {

namespace {

// Past each end of a zone by the bus's own reach and a little more, so the line is written only
// once the bus can no longer touch the zone.
constexpr double kSlack = 1.0 + tuning::kBusSize.z / 2.0;  // track units

double Tenths(float value) { return std::round(static_cast<double>(value) * 10.0) / 10.0; }

int RidersAboard() {
  const ReferenceManager* refs = ReferenceManager::instance.Get();
  return refs && refs->pessengerData ? refs->pessengerData->currentPessenger : 0;
}

}  // namespace

void ZoneWatcher::Prepare(const LevelRoot& root) {
  level_.See(&root);
  zones_.clear();
  // The end trigger's event is cleared with every scene, so each level is joined anew.
  StartEnding::OnEndPointReached.Add(this, &ZoneWatcher::OnEndReached);
  if (!root.track || !root.layout) return;
  std::vector<ZoneHandler*> handlers;
  root.gameObject().GetComponentsInChildren<ZoneHandler>(handlers, true);
  const engine::Spline& spline = root.track->spline();
  const std::string& ownTrack = root.layout->tracks.empty() ? std::string() : root.layout->tracks[0].name;
  for (std::size_t i = 0; i < root.layout->zones.size(); ++i) {
    const SpeedZoneLayout& z = root.layout->zones[i];
    if (!z.track.empty() && z.track != ownTrack) continue;
    const std::string name = std::string("Zone") + SpeedZoneKindName(z.kind) + std::to_string(i);
    const auto found = std::find_if(handlers.begin(), handlers.end(), [&](ZoneHandler* h) { return h->name() == name; });
    const double centre = spline.PercentToDistance(root.track->Project(z.at.position));
    Zone zone{z.kind, centre - z.length / 2.0 - kSlack, centre + z.length / 2.0 + kSlack, {}};
    if (found != handlers.end()) zone.handler = *found;
    zones_.push_back(zone);
  }
}

void ZoneWatcher::Update() {
  const LevelRoot* root = LevelRoot::active.Get();
  if (!root) return;
  if (level_.Changed(root)) Prepare(*root);
  const ReferenceManager* refs = ReferenceManager::instance.Get();
  if (!refs || !refs->busController) return;
  const auto* follower = refs->busController->GetComponent<engine::SplineFollower>();
  if (!follower || follower->spline() != root->track.Get()) return;
  const double at = follower->distance();
  const float speed = follower->followSpeed;
  for (Zone& z : zones_) {
    const bool inside = at >= z.start && at <= z.end;
    if (inside && !z.inside) {
      z.speed = speed;
    } else if (inside) {
      z.speed = zone_rules::PunishesSlow(z.kind) ? std::min(z.speed, speed) : std::max(z.speed, speed);
    } else if (z.inside) {
      // Counted from the zone's own throws: riders lost to anything else are not the zone's.
      const int thrown = z.handler ? z.handler->ridersThrown : 0;
      EventLog::Write("zone", {{"kind", SpeedZoneKindName(z.kind)}, {"lost", thrown - z.reported},
                               {"speed", Tenths(z.speed)}});
      z.reported = thrown;
    }
    z.inside = inside;
  }
}

void ZoneWatcher::OnEndReached() { EventLog::Write("end", {{"riders", RidersAboard()}}); }

void ZoneWatcher::OnDestroy() { StartEnding::OnEndPointReached.Remove(this, &ZoneWatcher::OnEndReached); }

}  // namespace content
