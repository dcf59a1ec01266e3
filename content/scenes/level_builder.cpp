#include <map>
#include <string>

#include "content/scenes/hurdle_arming.hpp"
#include "content/scenes/level_root.hpp"
#include "content/scenes/scene_parts.hpp"
#include "content/scenes/unlock_binding.hpp"
#include "content/scenes/zone_tilt.hpp"
#include "content/tuning/look_tuning.hpp"
#include "content/templates/templates.hpp"
#include "content/tuning/tuning.hpp"
#include "engine/fx/text_label.hpp"
#include "engine/physics/collider.hpp"
#include "engine/spline/junction_switch.hpp"
#include "engine/spline/node.hpp"
#include "engine/spline/spline_computer.hpp"
#include "engine/tween/tween_animation.hpp"
#include "game/camera/change_camera_state.hpp"
#include "game/convoy/track_manager.hpp"
#include "game/economy/new_world_unlock.hpp"
#include "game/economy/unlock_track.hpp"
#include "game/flow/level_data.hpp"
#include "game/flow/level_manager.hpp"
#include "game/passengers/bus_drop.hpp"
#include "game/passengers/bus_stop.hpp"
#include "game/passengers/hurdle.hpp"
#include "game/passengers/hurdle_animation.hpp"
#include "game/passengers/pessenger_sponer.hpp"
#include "game/passengers/start_ending.hpp"
#include "game/passengers/zone_handler.hpp"

namespace content {

using namespace engine;
namespace tu = tuning;

namespace {

GameObject* Place(const std::string& name, Transform& parent, const Placement& at) {
  GameObject* o = GameObject::Create(name, &parent);
  o->transform().SetPosition(at.position);
  o->transform().SetEulerAngles(at.rotation);
  return o;
}

// A trigger volume laid across the track where `at` stands, turned along the track there.
GameObject* TrackTrigger(const std::string& name, Transform& parent, const SplineComputer& track,
                         const Placement& at, Vec3 size) {
  const SplineSample sample = track.Evaluate(at.percent >= 0.0 ? at.percent : track.Project(at.position));
  GameObject* o = GameObject::Create(name, &parent);
  o->transform().SetPositionAndRotation(sample.position,
                                        sample.rotation * Euler(at.rotation.x, at.rotation.y, at.rotation.z));
  auto* box = o->AddComponent<BoxCollider>();
  box->isTrigger = true;
  box->size = size;
  box->center = {0.0f, size.y * 0.5f - 1.0f, 0.0f};
  return o;
}

void Spots(std::vector<Ref<Transform>>& out, GameObject& owner, const std::vector<Vec3>& points,
           const char* name) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    GameObject* p = GameObject::Create(name + std::to_string(i), &owner.transform());
    p->transform().SetLocalPosition(points[i]);
    out.emplace_back(&p->transform());
  }
}

// The landing where riders get off at the end: on the side of the track the level puts it, its
// row of spots turned to run along the track and pulled in beside it, flags behind them, so the
// end camera over the train sees the riders land.
void PlaceLanding(Transform& landing, const SpawnerLayout& layout, const SplineComputer& track) {
  const Vec3 authored = landing.position();
  const SplineSample beside = track.Evaluate(track.Project(authored));
  const Vec3 right = beside.rotation * vec3::right;
  const float side = glm::dot(authored - beside.position, right) < 0.0f ? -1.0f : 1.0f;
  const Quat facing = LookRotation(right * side);  // local +z away from the track
  Vec3 row{0.0f};
  for (const Vec3& spot : layout.spots) row += spot;
  if (!layout.spots.empty()) row /= static_cast<float>(layout.spots.size());
  Vec3 at = beside.position + right * (side * tu::kLandingSide) - facing * Vec3{row.x, 0.0f, row.z};
  at.y = authored.y;
  landing.SetPositionAndRotation(at, facing);
}

}  // namespace

LevelData* BuildLevel(const LevelLayout& layout, int index, const Vehicle& vehicle) {
  GameObject* root = GameObject::Create("Level" + std::to_string(index + 1));
  root->SetActive(false);
  auto* marker = root->AddComponent<LevelRoot>();
  marker->layout = &layout;
  marker->index = index;
  auto* level = root->AddComponent<LevelData>();
  level->startPostion = layout.startPosition;

  std::map<std::string, SplineComputer*> tracks;
  for (std::size_t i = 0; i < layout.tracks.size(); ++i) {
    GameObject* t = GameObject::Create("Track_" + layout.tracks[i].name, &root->transform());
    auto* spline = t->AddComponent<SplineComputer>();
    const TrackLayout& track = layout.tracks[i];
    if (track.curve.points() == track.points)
      spline->SetCurve(track.curve);
    else
      spline->SetPoints(track.points);
    tracks[layout.tracks[i].name] = spline;
  }
  SplineComputer& main = *tracks[layout.tracks[0].name];
  level->initialSpline = &main;
  marker->track = &main;
  if (layout.startPoint)
    level->startPoint = &Place("LevelStart", root->transform(), *layout.startPoint)->transform();
  if (layout.endPoint) level->endPoint = &Place("LevelEnd", root->transform(), *layout.endPoint)->transform();

  // The start spawner stands a figure per rider beside the train.
  {
    GameObject* o = Place("StartSpawner", root->transform(), layout.startSpawner.at);
    auto* s = o->AddComponent<PessengerSponer>();
    s->isStartPoint = true;
    s->spawnPrefeb = templates::WaitingRider();
    Spots(s->SpawnPosition, *o, layout.startSpawner.spots, "Spot");
    for (int i = 0; i < layout.riders() && i < static_cast<int>(vehicle.riders.size()); ++i)
      s->target.push_back(vehicle.riders[static_cast<std::size_t>(i)]);
  }

  // A thing laid on another track than the level's own stands under that track's object, so it is
  // switched on and off with the track.
  const auto onTrack = [&](const std::string& track) -> std::pair<Transform*, SplineComputer*> {
    if (track.empty()) return {&root->transform(), &main};
    SplineComputer* spline = tracks[track];
    return {&spline->transform(), spline};
  };

  const Template tumbler = templates::TumblingRider();
  for (std::size_t i = 0; i < layout.zones.size(); ++i) {
    const auto& z = layout.zones[i];
    const auto [parent, spline] = onTrack(z.track);
    GameObject* o = TrackTrigger(std::string("Zone") + SpeedZoneKindName(z.kind) + std::to_string(i), *parent,
                                 *spline, z.at, {tu::kZoneWidth, tu::kZoneHeight, z.length});
    auto* zone = o->AddComponent<ZoneHandler>();
    zone->zoneType = z.kind;
    zone->prefebOfRagdollCharater = tumbler;
    auto* lean = o->AddComponent<ZoneTilt>();
    lean->tilt = vehicle.tilt;
    lean->kind = z.kind;
    lean->pitch = look_tuning::kBusCrestPitch;
  }
  // Hurdles: an arm parked beside the track, turned to lie along it behind its post. Run into too
  // fast, it makes its one turn across the track behind the bus, and each rider it touches is
  // knocked off and tumbles away.
  for (std::size_t i = 0; i < layout.hurdles.size(); ++i) {
    const auto& h = layout.hurdles[i];
    const auto [parent, spline] = onTrack(h.track);
    GameObject* o = TrackTrigger("Hurdle" + std::to_string(i), *parent, *spline, h.at,
                                 {tu::kZoneWidth, tu::kZoneHeight, std::max(h.size.z, 2.0f)});
    auto* hurdle = o->AddComponent<Hurdle>();
    hurdle->speed = tu::kHurdleSweepSeconds;
    GameObject* arm = GameObject::Create("HurdleArm", &o->transform());
    arm->transform().SetLocalPosition({tu::kHurdlePostSide, 0.0f, 0.0f});
    // Lying back along the track, the way the bus comes from (the track's own -z, or +z on the rows
    // run backwards); its turn takes it across the track (-x) to lie ahead.
    const bool backwards = RunsBackward(index);
    arm->transform().SetLocalEulerAngles({0.0f, backwards ? 0.0f : 180.0f, 0.0f});
    auto* turn = arm->AddComponent<HurdleAnimation>();
    turn->SetEnabled(false);
    turn->rotatingObject = arm;
    turn->taregt = {0.0f, backwards ? -tu::kHurdleSweepDegrees : tu::kHurdleSweepDegrees, 0.0f};
    turn->rotatingSpeed = tu::kHurdleSweepSeconds;
    GameObject* beam = GameObject::Create("HurdleBeam", &arm->transform());
    beam->transform().SetLocalPosition({0.0f, tu::kHurdleBeamHeight, tu::kHurdleArmLength * 0.5f});
    auto* touch = beam->AddComponent<BoxCollider>();
    touch->isTrigger = true;
    touch->size = {h.size.y, h.size.z + 0.4f, tu::kHurdleArmLength};
    auto* knock = beam->AddComponent<ZoneHandler>();
    knock->groundHurdle = true;
    knock->zoneType = ZoneType::Up;  // the riders it touches are flung up and tumble
    knock->prefebOfRagdollCharater = tumbler;
    o->AddComponent<HurdleArming>()->turn = turn;
  }
  for (std::size_t i = 0; i < layout.cameraTriggers.size(); ++i) {
    const auto& c = layout.cameraTriggers[i];
    const auto [parent, spline] = onTrack(c.track);
    GameObject* o = TrackTrigger("CameraTrigger" + std::to_string(i), *parent, *spline, c.at,
                                 Vec3{tu::kZoneWidth, tu::kZoneHeight, tu::kCameraTriggerSize});
    o->AddComponent<ChangeCameraState>()->targetCameraState = static_cast<CameraStates>(c.camera);
  }

  const Template passenger = templates::StopPassenger(tu::kPassengerWalkSpeed);
  auto station = [&](const StationLayout& st, const std::string& name, BusStopBase& component,
                     GameObject& o) {
    Spots(component.sponePoint, o, st.spawnPoints, "Point");
    component.pessangerPrefeb = passenger;
    GameObject* sign = GameObject::Create("Sign", &o.transform());
    GameObject* green = GameObject::Create("GreenOutline", &o.transform());
    green->SetActive(false);
    GameObject* white = GameObject::Create("WhiteOutline", &o.transform());
    component.indicationSign = sign;
    component.greenOutline = green;
    component.whiteOutline = white;
    (void)name;
  };
  const Vec3 stationSize{tu::kStationWidth, tu::kZoneHeight, tu::kStationLength};
  for (std::size_t i = 0; i < layout.busStops.size(); ++i) {
    GameObject* o = TrackTrigger("BusStop" + std::to_string(i), root->transform(), main,
                                 layout.busStops[i].at, stationSize);
    auto* stop = o->AddComponent<BusStop>();
    stop->stopState = StopState::PickStop;
    station(layout.busStops[i], o->name(), *stop, *o);
  }
  for (std::size_t i = 0; i < layout.dropStations.size(); ++i) {
    GameObject* o = TrackTrigger("BusDrop" + std::to_string(i), root->transform(), main,
                                 layout.dropStations[i].at, stationSize);
    auto* drop = o->AddComponent<BusDrop>();
    drop->stopState = StopState::DropStop;
    station(layout.dropStations[i], o->name(), *drop, *o);
  }

  // Junctions: a node joining two tracks, its bridge shut until the piece it belongs to is paid
  // for. A junction belongs to the track other than the level's own: the way onto a piece and the
  // way back off it open together.
  std::map<std::string, std::vector<Ref<JunctionSwitch>>> junctionsInto;
  for (std::size_t i = 0; i < layout.junctions.size(); ++i) {
    const auto& j = layout.junctions[i];
    SplineComputer* from = tracks[j.track];
    SplineComputer* to = tracks[j.to];
    GameObject* o = GameObject::Create("Junction" + std::to_string(i), &root->transform());
    o->transform().SetPosition(from->PointPosition(j.point));
    auto* node = o->AddComponent<Node>();
    node->AddConnection(from, j.point);
    node->AddConnection(to, j.toPoint);
    auto* sw = o->AddComponent<JunctionSwitch>();
    sw->bridges.push_back({.from = 0, .to = 1, .active = false});
    junctionsInto[j.to == layout.tracks[0].name ? j.track : j.to].emplace_back(sw);
  }

  // Pay zones; a track zone opens its track through the level's track manager.
  GameObject* trackManagerObject =
      GameObject::Create("Tracks" + std::to_string(index + 1), &root->transform());
  auto* trackManager = trackManagerObject->AddComponent<TrackManager>();
  for (std::size_t i = 0; i < layout.payZones.size(); ++i) {
    const auto& p = layout.payZones[i];
    GameObject* o = TrackTrigger("PayZone" + p.save, root->transform(), main, p.at, stationSize);
    PayZone* zone = nullptr;
    if (p.kind == PayZoneKind::World) {
      zone = o->AddComponent<NewWorldUnlock>();
    } else {
      zone = o->AddComponent<UnlockTrack>();
      TrackData data;
      if (const auto it = tracks.find(p.unlocks); it != tracks.end()) {
        data.track = &it->second->gameObject();
        it->second->gameObject().SetActive(false);  // until paid for
      }
      data.junctions = junctionsInto[p.unlocks];
      trackManager->trackDatas.push_back(data);
      auto* binding = o->AddComponent<UnlockBinding>();
      binding->zone = zone;
      binding->tracks = trackManager;
    }
    zone->requiredCash = p.price;
    zone->save = p.save;
    zone->cashPrefeb = templates::PaidCoin();
    GameObject* price = GameObject::Create("Price", &o->transform());
    price->transform().SetLocalPosition({0.0f, 4.0f, 0.0f});
    zone->CashCanvusdata = price;
    zone->requiredCashtext = price->AddComponent<TextLabel>();
    zone->textPopUp = price->AddComponent<TweenAnimation>(std::vector<TweenClip>{
        TweenClip{.id = "Pop",
                  .kind = TweenClipKind::Scale,
                  .to = Vec3{tu::kPricePopScale},
                  .duration = tu::kPricePopSeconds * 0.5f,
                  .loops = 2,
                  .loopType = LoopType::Yoyo}});
    zone->cashJumpTarget = &GameObject::Create("CashTarget", &o->transform())->transform();
  }

  // A piece no pay zone unlocks is open from the start.
  for (auto& [piece, switches] : junctionsInto) {
    bool paidFor = false;
    for (const auto& p : layout.payZones)
      paidFor = paidFor || (p.kind == PayZoneKind::Track && p.unlocks == piece);
    if (paidFor) continue;
    for (auto& sw : switches)
      if (sw) sw->SetAllActive(true);
  }

  // The end of the track: the trigger that stops the train, then the landing spots and flags.
  {
    GameObject* o = TrackTrigger("EndTrigger", root->transform(), main, layout.endTrigger,
                                 Vec3{tu::kZoneWidth, tu::kZoneHeight, tu::kEndTriggerLength});
    o->AddComponent<StartEnding>();
    GameObject* e = Place("EndSpawner", root->transform(), layout.endSpawner.at);
    PlaceLanding(e->transform(), layout.endSpawner, main);
    auto* s = e->AddComponent<PessengerSponer>();
    s->spawnPrefeb = templates::LeavingRider();
    Spots(s->SpawnPosition, *e, layout.endSpawner.spots, "Landing");
    for (std::size_t i = 0; i < layout.endSpawner.flags.size(); ++i) {
      GameObject* flag = GameObject::Create("Flag" + std::to_string(i), &e->transform());
      flag->transform().SetLocalPosition(layout.endSpawner.flags[i]);
      flag->SetActive(false);
      s->flag.emplace_back(flag);
    }
  }
  return level;
}

}  // namespace content
