/*
 * Turns the trigger boxes of a built level into intervals of distance along its tracks, and
 * answers what lies ahead of the bus in those terms. Read does the slow geometry once: it gathers
 * the boxes, walks each spline in small steps and stores a stretch for each unbroken run of
 * touching samples. Ahead then only subtracts distances, following the nearest open junction
 * bridge onto a second track. Its results point into the stored tracks, so they must not be used
 * after the next Read or Clear.
 */
#include "content/autopilot/course.hpp"

#include <algorithm>
#include <cmath>

#include "content/tuning/tuning.hpp"
#include "engine/physics/collider.hpp"
#include "engine/spline/junction_switch.hpp"
#include "engine/spline/node.hpp"
#include "engine/spline/spline_computer.hpp"
#include "game/economy/pay_zone.hpp"
#include "game/passengers/bus_drop.hpp"
#include "game/passengers/bus_stop.hpp"
#include "game/passengers/hurdle.hpp"
#include "game/passengers/start_ending.hpp"
#include "game/passengers/zone_handler.hpp"
#include "game/passengers/zone_rules.hpp"

namespace content {

namespace {

// Also the precision of a stretch: its ends are sample distances, so they can lie up to this far
// inside the real edge.
constexpr double kSampleStep = 0.5;  // units along a track between inside tests

struct Volume {
  StretchKind kind;
  engine::Component* owner;
  engine::BoxCollider* box;
};

template <class T>
void Collect(engine::GameObject& root, std::vector<Volume>& out, StretchKind kind) {
  // Only a box on the same object as the component counts; a component without one adds no volume.
  std::vector<T*> found;
  root.GetComponentsInChildren<T>(found, true);
  for (T* c : found)
    if (auto* box = c->template GetComponent<engine::BoxCollider>()) out.push_back({kind, c, box});
}

StretchKind ZoneKind(const ZoneHandler& zone) {
  return zone_rules::PunishesSlow(zone.zoneType) ? StretchKind::Fast : StretchKind::Slow;
}

// Whether the bus, standing at a track sample, may overlap a trigger box. The bus counts as the
// ball around its box, so a bus crossing a volume at an angle (a track laid through another
// track's volume) is seen no later than the physics sees it.
bool Touches(const engine::SplineSample& at, const engine::BoxCollider& box) {
  const engine::Transform& t = box.transform();
  // The sample is a point on the track, so the centre is raised by half the bus height along the
  // track's own up, which also holds on slopes.
  const engine::Vec3 busCentre = at.position + at.up * (tuning::kBusSize.y * 0.5f);
  const engine::Vec3 local = engine::Inverse(t.rotation()) * (busCentre - t.position()) - box.center.value();
  // Half the box plus half the bus diagonal on each axis: a box 4 wide and a diagonal of 6 give a
  // reach of 2 + 3 = 5 from the box centre.
  const engine::Vec3 reach = box.size.value() * 0.5f + engine::Vec3(glm::length(tuning::kBusSize) * 0.5f);
  return std::abs(local.x) <= reach.x && std::abs(local.y) <= reach.y && std::abs(local.z) <= reach.z;
}

}  // namespace

// Drops the old tracks first, which ends the life of every Stretch handed out before. Each volume
// is tested against each track, so one trigger may give stretches on several tracks.
void Course::Read(engine::GameObject& levelRoot) {
  tracks_.clear();
  std::vector<Volume> volumes;
  {
    std::vector<ZoneHandler*> zones;
    levelRoot.GetComponentsInChildren<ZoneHandler>(zones, true);
    for (ZoneHandler* z : zones)
      if (auto* box = z->GetComponent<engine::BoxCollider>()) volumes.push_back({ZoneKind(*z), z, box});
  }
  Collect<Hurdle>(levelRoot, volumes, StretchKind::Slow);  // too fast through it sets its arm going
  Collect<BusStop>(levelRoot, volumes, StretchKind::Stop);
  Collect<BusDrop>(levelRoot, volumes, StretchKind::Drop);
  Collect<PayZone>(levelRoot, volumes, StretchKind::Pay);
  Collect<StartEnding>(levelRoot, volumes, StretchKind::End);

  std::vector<engine::SplineComputer*> splines;
  levelRoot.GetComponentsInChildren<engine::SplineComputer>(splines, true);
  for (engine::SplineComputer* spline : splines) {
    Track track;
    track.spline = spline;
    const engine::Spline& curve = spline->spline();
    const double length = curve.length();
    // Rounded up so the far end is sampled too: a length of 10.2 gives 21 steps and 22 samples,
    // the last cut back from 10.5 to 10.2. A length of 0 still gives one sample.
    const int count = static_cast<int>(std::ceil(length / kSampleStep));
    std::vector<engine::SplineSample> samples;
    samples.reserve(static_cast<std::size_t>(count) + 1);
    std::uint32_t hint = 0;
    for (int i = 0; i <= count; ++i)
      samples.push_back(curve.EvaluateAtDistance(std::min(length, i * kSampleStep), &hint));
    for (const Volume& v : volumes) {
      const engine::Vec3 centre = v.box->transform().position();
      // A cheap distance test that spares far samples the rotation into box space.
      const float near = glm::length(v.box->size.value()) * 0.5f + glm::length(tuning::kBusSize);
      bool inside = false;
      for (const engine::SplineSample& s : samples) {
        const double d = s.distance;
        const bool touches = glm::distance(s.position, centre) <= near && Touches(s, *v.box);
        // A stretch opens on the step from outside to inside and grows while samples touch:
        // touches at 3.0, 3.5 and 4.0 give 3.0 to 4.0. A track that leaves a volume and comes back
        // gets a second stretch. The last entry is this volume's own, because volumes are handled
        // one after another.
        if (touches && !inside) track.stretches.push_back({v.kind, d, d, v.owner});
        if (touches) track.stretches.back().to = d;
        inside = touches;
      }
    }
    std::sort(track.stretches.begin(), track.stretches.end(),
              [](const Stretch& a, const Stretch& b) { return a.from < b.from; });
    tracks_.push_back(std::move(track));
  }
}

const Course::Track* Course::Find(const engine::SplineComputer& spline) const {
  for (const Track& t : tracks_)
    if (t.spline.Get() == &spline) return &t;
  return nullptr;
}

const std::vector<Stretch>* Course::StretchesOn(const engine::SplineComputer& spline) const {
  const Track* t = Find(spline);
  return t ? &t->stretches : nullptr;
}

// Adds one track's share of the way. The offset is the way already covered before `distance` on
// this track, while the horizon counts from the bus, so both ends are shifted before the test.
// Whether a trigger is active is asked here on each call, so one switched off during a run drops
// out without a new Read.
void Course::AddAhead(const Track& track, double distance, engine::Spline::Direction direction, double offset,
                      double horizon, std::vector<StretchAhead>& out) const {
  for (const Stretch& s : track.stretches) {
    if (!s.owner || !s.owner->gameObject().activeInHierarchy()) continue;
    // Distances from the bus along its way of travel.
    const double a = direction == engine::Spline::Forward ? s.from - distance : distance - s.to;
    // Going backward the ends swap, so the near one stays first: at 100, a stretch from 60 to 70
    // lies 30 to 40 ahead.
    const double b = direction == engine::Spline::Forward ? s.to - distance : distance - s.from;
    if (b + offset < 0.0 || a + offset > horizon) continue;
    out.push_back({&s, a + offset, b + offset});
  }
}

void Course::Ahead(const engine::SplineComputer& spline, double distance, engine::Spline::Direction direction,
                   double horizon, std::vector<StretchAhead>& out) const {
  out.clear();
  const Track* track = Find(spline);
  if (!track) return;
  // The first open bridge ahead ends the way on this track.
  const engine::Spline& curve = spline.spline();
  // One past the horizon means no bridge found yet; afterwards it holds the nearest gap so far, so
  // the order of the nodes does not matter.
  double bridgeAt = horizon + 1.0;
  const Track* next = nullptr;
  double nextDistance = 0.0;
  for (const engine::NodeConnection& n : spline.nodes()) {
    const engine::Node* node = n.node.Get();
    if (!node) continue;
    const auto* sw = node->GetComponent<engine::JunctionSwitch>();
    const engine::JunctionSwitch::Bridge* bridge = sw ? sw->ActiveBridgeFrom(&spline) : nullptr;
    if (!bridge) continue;
    const double at = curve.PointDistance(n.pointIndex);
    const double gap = direction == engine::Spline::Forward ? at - distance : distance - at;
    // Passes over junctions at or behind the bus, and those no nearer than the best found: after a
    // gap of 25, one of 40 is skipped.
    if (gap <= 0.0 || gap >= bridgeAt) continue;
    const auto& connections = node->connections();
    // The bridge names its far side by index into the node's connections, so the index is checked
    // before use.
    if (bridge->to < 0 || bridge->to >= static_cast<int>(connections.size())) continue;
    const auto& to = connections[static_cast<std::size_t>(bridge->to)];
    const Track* other = to.spline ? Find(*to.spline) : nullptr;
    if (!other) continue;
    bridgeAt = gap;
    next = other;
    nextDistance = to.spline->spline().PointDistance(to.pointIndex);
  }
  AddAhead(*track, distance, direction, 0.0, std::min(horizon, bridgeAt), out);
  if (next) {
    // Only what lies before the bridge counts on this track.
    std::erase_if(out, [&](const StretchAhead& s) { return s.from > bridgeAt; });
    // The bridged track is read in the same direction. With the bridge 30 ahead and entry at 12, a
    // stretch starting at 20 going forward lies 20 - 12 + 30 = 38 from the bus.
    AddAhead(*next, nextDistance, direction, bridgeAt, horizon, out);
  }
  // Needed even for one track: stretches are stored by `from`, which is not nearest first when
  // travelling backward.
  std::sort(out.begin(), out.end(),
            [](const StretchAhead& a, const StretchAhead& b) { return a.from < b.from; });
}

}  // namespace content
