#include "content/look/level_look.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/look/mesh_ids.hpp"
#include "content/look/meshes.hpp"
#include "content/look/pay_gate_look.hpp"
#include "content/look/visual.hpp"
#include "content/tuning/look_tuning.hpp"
#include "content/tuning/tuning.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/fx/text_label.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/mesh_library.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/spline/spline_computer.hpp"
#include "engine/tween/tween_animation.hpp"
#include "game/economy/new_world_unlock.hpp"
#include "game/economy/pay_zone.hpp"
#include "game/passengers/bus_drop.hpp"
#include "game/passengers/bus_stop.hpp"
#include "game/passengers/hurdle.hpp"
#include "game/passengers/pessenger_sponer.hpp"
#include "game/passengers/start_ending.hpp"
#include "game/passengers/zone_handler.hpp"
#include "game/passengers/zone_rules.hpp"

namespace content::look {

using namespace engine;
namespace lt = look_tuning;

namespace {

// A pose on the track at a distance along it, turned the way the bus travels.
struct TrackPose {
  Vec3 position;
  Quat rotation;
  Vec3 right;
};

TrackPose PoseAt(const Spline& curve, double distance, bool reversed) {
  const SplineSample s = curve.EvaluateAtDistance(std::clamp(distance, 0.0, curve.length()));
  const Quat r = reversed ? s.rotation * Euler(0.0f, 180.0f, 0.0f) : s.rotation;
  return {s.position, r, r * vec3::right};
}

// ---- Track ----

// The track's centre line in its own space, a point every sample spacing.
std::vector<Vec3> TrackLine(const SplineComputer& track) {
  const Spline& curve = track.spline();
  const double length = curve.length();
  const int steps = std::max(2, static_cast<int>(std::ceil(length / lt::kTrackSampleSpacing)) + 1);
  std::vector<Vec3> points;
  points.reserve(static_cast<std::size_t>(steps));
  std::uint32_t hint = 0;
  for (int i = 0; i < steps; ++i) {
    const double d = length * static_cast<double>(i) / static_cast<double>(steps - 1);
    points.push_back(track.transform().InverseTransformPoint(curve.EvaluateAtDistance(d, &hint).position));
  }
  return points;
}

MeshData TrackMesh(const std::vector<Vec3>& points) {
  const std::vector<PathFrame> frames = FramesAlong(points);
  MeshBuilder b;
  const float hw = lt::kTrackWidth * 0.5f, th = lt::kTrackThickness;
  const Vec2 deck[] = {{-hw, 0.0f}, {hw, 0.0f}, {hw, -th}, {-hw, -th}};
  b.SetColor(lt::kTrackDeck).Extrude(deck, frames, true);
  b.SetColor(lt::kTrackRail);
  for (float side : {-1.0f, 1.0f}) {
    const float inner = side * (hw - 0.18f), outer = side * (hw + 0.02f);
    const float lo = std::min(inner, outer), hi = std::max(inner, outer);
    const Vec2 rail[] = {{lo, 0.0f}, {lo, lt::kRailHeight}, {hi, lt::kRailHeight}, {hi, 0.0f}};
    b.Extrude(rail, frames, false);
  }
  // Dashes down the middle and pillars under the raised stretches, baked into the same mesh.
  const Mat4 identity{1.0f};
  for (std::size_t i = 0; i + 1 < frames.size(); i += 2) {
    const PathFrame& f = frames[i];
    const Vec3 forward = glm::cross(f.right, f.up);
    b.SetTransform(Mat4(Vec4(f.right, 0.0f), Vec4(f.up, 0.0f), Vec4(forward, 0.0f), Vec4(f.position, 1.0f)));
    b.SetColor(lt::kTrackStripe).AddBox({0.0f, 0.01f, 0.0f}, {0.22f, 0.02f, lt::kTrackSampleSpacing * 0.9f});
  }
  b.SetTransform(identity);
  b.SetColor(lt::kPillar);
  const int everyFrames = std::max(1, static_cast<int>(lt::kPillarSpacing / lt::kTrackSampleSpacing));
  for (std::size_t i = 0; i < frames.size(); i += static_cast<std::size_t>(everyFrames)) {
    const Vec3 p = frames[i].position;
    const float height = p.y - th;
    if (p.y < lt::kPillarMinHeight) continue;
    b.AddCylinder({p.x, height * 0.5f, p.z}, 0.35f, height, 8);
    b.AddBox({p.x, height - 0.1f, p.z}, {lt::kTrackWidth * 0.8f, 0.2f, 0.6f});
  }
  return b.Build();
}

// Thin boxes along the deck where the track is off the ground, on a layer that touches nothing,
// so the blob shadows of the cars up there land on the deck instead of the ground far below.
void AddShadowDecks(SplineComputer& track) {
  const Spline& curve = track.spline();
  const double length = curve.length();
  const int pieces = std::max(1, static_cast<int>(std::ceil(length / lt::kShadowDeckPiece)));
  const double step = length / pieces;
  std::uint32_t hint = 0;
  for (int i = 0; i < pieces; ++i) {
    const Vec3 a = curve.EvaluateAtDistance(step * i, &hint).position;
    const Vec3 b = curve.EvaluateAtDistance(step * (i + 1), &hint).position;
    if (std::max(a.y, b.y) < lt::kShadowDeckMinHeight) continue;
    const SplineSample mid = curve.EvaluateAtDistance(step * (i + 0.5), &hint);
    GameObject* o = GameObject::Create("ShadowDeck", &track.transform());
    o->SetLayer(lt::kShadowDeckLayer);
    o->transform().SetPositionAndRotation(mid.position, mid.rotation);
    auto* box = o->AddComponent<BoxCollider>();
    box->size = {lt::kTrackWidth, 0.1f, glm::distance(a, b) + 0.1f};
    box->center = {0.0f, -0.05f, 0.0f};
  }
}

void DressTrack(SplineComputer& track, const std::string& levelName, MeshLibrary& library) {
  const std::string id = "look/track/" + levelName + "/" + track.name();
  // Built when first drawn: a run that draws nothing never pays for the ribbon.
  if (!library.Contains(id)) library.RegisterRecipe(id, [line = TrackLine(track)] { return TrackMesh(line); });
  track.gameObject().AddComponent<MeshRenderer>(MeshRendererDesc{.mesh = id});
  AddShadowDecks(track);
}

// ---- Zones and hurdles ----

// What a zone shows: its rule's colour and words, and the board's icon for its kind.
struct ZoneLook {
  Color strip;
  const char* sign;
  const char* word;
  std::string limit;
};

ZoneLook LookOf(ZoneType type) {
  const zone_rules::Rule rule = zone_rules::RuleOf(type);
  const std::string limit = std::to_string(static_cast<int>(std::lround(rule.limit)));
  if (rule.punishesSlow) return {lt::kFastZone, mesh::kFastSign, lt::kFastWord, lt::kFastLimit + limit};
  const char* sign = mesh::kSlowCrestSign;
  if (type == ZoneType::Left) sign = mesh::kSlowLeftSign;
  if (type == ZoneType::Right) sign = mesh::kSlowRightSign;
  return {lt::kSlowZone, sign, lt::kSlowWord, lt::kSlowLimit + limit};
}

TextLabel* AddWords(Transform& parent, const char* name, const std::string& text, float size, Vec3 at,
                    Vec3 euler = Vec3{0.0f}) {
  GameObject* o = GameObject::Create(name, &parent);
  o->transform().SetLocalPosition(at);
  o->transform().SetLocalEulerAngles(euler);
  return o->AddComponent<TextLabel>(TextLabelSettings{.text = text, .color = lt::kBoardText, .size = size});
}

// Appends a library mesh to a builder, through the builder's transform, tinted by `tint`.
void Append(MeshBuilder& b, const MeshData& mesh, const Color& tint = Color::White()) {
  const auto base = static_cast<std::uint32_t>(b.data().vertices.size());
  for (const MeshVertex& v : mesh.vertices)
    b.SetColor(Color{v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * tint.a})
        .AddVertex(v.position, v.normal);
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
    b.AddTriangle(base + mesh.indices[i], base + mesh.indices[i + 1], base + mesh.indices[i + 2]);
}

// The painted stretch of a zone: coloured panels along the track's bends with white chevrons in
// the way of travel, in the zone's own space, one mesh per zone.
MeshData ZoneMarking(ZoneType type, const Mat4& toZone, const Spline& curve, double centre, float length,
                     bool reversed, const MeshData& chevron) {
  const ZoneLook c = LookOf(type);
  const bool hurdle = type == ZoneType::GroundHurdle;
  const double dir = reversed ? -1.0 : 1.0;
  const int segments = std::max(1, static_cast<int>(length / lt::kChevronSpacing));
  const float step = length / static_cast<float>(segments);
  float yaw = 0.0f;
  if (type == ZoneType::Left) yaw = -90.0f;
  if (type == ZoneType::Right) yaw = 90.0f;
  MeshBuilder b;
  for (int i = 0; i < segments; ++i) {
    const double d = centre - dir * 0.5 * length + dir * (static_cast<double>(i) + 0.5) * step;
    const TrackPose pose = PoseAt(curve, d, reversed);
    const Mat4 place = toZone * TRS(pose.position, pose.rotation, vec3::one);
    b.SetTransform(place);
    b.SetColor(c.strip).AddBox({0.0f, 0.03f, 0.0f}, {lt::kZoneStripWidth, 0.04f, step * 1.02f});
    if (hurdle) continue;
    b.SetTransform(place * TRS({0.0f, 0.02f, 0.0f}, Euler(0.0f, yaw, 0.0f), Vec3{0.8f, 1.0f, 0.8f}));
    Append(b, chevron, lt::kZoneChevron);
  }
  return b.Build();
}

// A board either side of the track at a pose, facing the bus as it comes, with the rule's word
// and limit.
void AddBoards(Transform& owner, const ZoneLook& c, const TrackPose& at) {
  for (float side : {-1.0f, 1.0f}) {
    MeshRenderer* board = AddVisual(owner, "ZoneBoard", {.mesh = c.sign, .material = "Unlit"});
    board->transform().SetPositionAndRotation(at.position + at.right * (side * lt::kBoardSide), at.rotation);
    const float face = -0.15f;
    AddWords(board->transform(), "BoardWord", c.word, lt::kBoardWordSize,
             {0.0f, lt::kBoardPost + lt::kBoardWordAt, face});
    AddWords(board->transform(), "BoardLimit", c.limit, lt::kBoardLimitSize,
             {0.0f, lt::kBoardPost + lt::kBoardLimitAt, face});
  }
}

void DressZone(ZoneHandler& zone, const SplineComputer& track, bool reversed, const std::string& levelName,
               MeshLibrary& library) {
  auto* box = zone.GetComponent<BoxCollider>();
  if (!box) return;
  const MeshData* chevron = library.Find(mesh::kChevron);
  if (!chevron) return;
  const Spline& curve = track.spline();
  const double centre = curve.PercentToDistance(track.Project(zone.transform().position()));
  const std::string id = "look/zone/" + levelName + "/" + zone.name();
  if (!library.Contains(id))
    library.RegisterRecipe(id, [type = zone.zoneType, toZone = glm::inverse(zone.transform().localToWorldMatrix()),
                                curve, centre, length = box->size.z, reversed, chevron = *chevron] {
      return ZoneMarking(type, toZone, curve, centre, length, reversed, chevron);
    });
  AddVisual(zone.transform(), "ZoneStrip", {.mesh = id, .material = "Unlit"});
  if (zone.zoneType == ZoneType::GroundHurdle) return;

  // A board either side where the zone begins, facing the bus as it comes, with the rule's word
  // and limit, and the word again on the road at the zone's start.
  const double entryAt = centre - (reversed ? -1.0 : 1.0) * box->size.z * 0.5;
  const TrackPose entry = PoseAt(curve, entryAt, reversed);
  const ZoneLook c = LookOf(zone.zoneType);
  AddBoards(zone.transform(), c, entry);
  GameObject* road = GameObject::Create("RoadWordAt", &zone.transform());
  const TrackPose paintAt = PoseAt(curve, entryAt + (reversed ? -1.0 : 1.0) * lt::kRoadWordSize, reversed);
  road->transform().SetPositionAndRotation(paintAt.position + Vec3{0.0f, 0.07f, 0.0f}, paintAt.rotation);
  AddWords(road->transform(), "RoadWord", c.word, lt::kRoadWordSize, Vec3{0.0f}, {90.0f, 0.0f, 0.0f});
}

// The track a thing is laid on: the track object it stands under, else the level's own track.
const SplineComputer* TrackUnder(const Component& thing, const SplineComputer* levelTrack) {
  for (const Transform* t = thing.transform().parent(); t; t = t->parent())
    if (const auto* track = t->gameObject().GetComponent<SplineComputer>()) return track;
  return levelTrack;
}

// A hurdle: its post beside the track and, on the arm hinged at the post, the striped beam; and
// the boards of its rule where the bus comes to it, as a zone has, so its limit shows before it.
void DressHurdle(Hurdle& hurdle, const SplineComputer* track, bool reversed) {
  if (track) {
    const Spline& curve = track->spline();
    const auto* volume = hurdle.GetComponent<BoxCollider>();
    const double centre = curve.PercentToDistance(track->Project(hurdle.transform().position()));
    const double half = volume ? volume->size.z * 0.5 : 0.0;
    const double entryAt = centre - (reversed ? -1.0 : 1.0) * (half + lt::kHurdleBoardsAhead);
    AddBoards(hurdle.transform(), LookOf(ZoneType::GroundHurdle), PoseAt(curve, entryAt, reversed));
  }
  Transform* arm = hurdle.transform().Find("HurdleArm");
  if (!arm) return;
  Transform* beam = arm->Find("HurdleBeam");
  auto* box = beam ? beam->gameObject().GetComponent<BoxCollider>() : nullptr;
  if (!box) return;
  const Vec3 size = box->size;
  AddVisual(*beam, "HurdleMesh",
            {.mesh = mesh::kHurdle, .euler = {0.0f, 90.0f, 0.0f}, .scale = {size.z, lt::kHurdleBeam.y, lt::kHurdleBeam.x}});
  const float top = beam->localPosition().y + lt::kHurdleBeam.y;
  AddVisual(hurdle.transform(), "HurdlePost",
            {.mesh = mesh::kBox,
             .color = lt::kHurdleB,
             .position = {arm->localPosition().x, top * 0.5f, 0.0f},
             .scale = {0.3f, top, 0.3f}});
  AddVisual(hurdle.transform(), "HurdleCap",
            {.mesh = mesh::kCylinder, .color = lt::kHurdleA, .position = {arm->localPosition().x, top, 0.0f},
             .scale = {0.5f, 0.2f, 0.5f}});
}

// ---- Stations ----

float PassengerSide(const BusStopBase& station) {
  float sum = 0.0f;
  for (const auto& p : station.sponePoint)
    if (const Transform* t = p.Get()) sum += t->localPosition().x;
  return sum < 0.0f ? -1.0f : 1.0f;
}

void DressStation(BusStopBase& station, bool drop, bool reversed) {
  Transform& t = station.transform();
  const float side = PassengerSide(station);
  const float length = tuning::kStationLength;
  // The outlines: the game shows the green one while the bus is inside, the white one otherwise.
  if (GameObject* green = station.greenOutline.Get())
    green->AddComponent<MeshRenderer>(
        MeshRendererDesc{.mesh = mesh::kOutline, .color = lt::kOutlineGreen, .material = "Unlit"});
  if (GameObject* white = station.whiteOutline.Get())
    white->AddComponent<MeshRenderer>(
        MeshRendererDesc{.mesh = mesh::kOutline, .color = lt::kOutlineWhite, .material = "Unlit"});
  // The pad the bus stops on, and the platform the passengers stand on.
  AddVisual(t, "Pad",
            {.mesh = mesh::kBox,
             .color = drop ? lt::kDropPad : lt::kStopPad,
             .position = {0.0f, 0.03f, 0.0f},
             .scale = {lt::kTrackWidth + 0.6f, 0.04f, length - 1.0f},
             .material = "Unlit"});
  MeshRenderer* platform = AddVisual(t, "Platform",
                                     {.mesh = mesh::kBox,
                                      .color = lt::kPlatform,
                                      .position = {side * 5.2f, 0.1f, 0.0f},
                                      .scale = {4.0f, 0.2f, length * 0.7f}});
  // The figures waiting on it cast their shadows onto it.
  platform->gameObject().SetLayer(lt::kShadowDeckLayer);
  platform->gameObject().AddComponent<BoxCollider>();
  AddVisual(t, "StationSign",
            {.mesh = drop ? mesh::kDropSign : mesh::kStopSign,
             .position = {side * lt::kSignSide, 0.0f, -length * 0.3f},
             .euler = {0.0f, side * -20.0f, 0.0f}});
  AddVisual(t, "Bench",
            {.mesh = mesh::kBench,
             .position = {side * 6.6f, 0.2f, length * 0.2f},
             .euler = {0.0f, side * 90.0f, 0.0f}});
  // Where to stop, painted across the pad's far end, where the bus's nose comes to rest.
  GameObject* words = GameObject::Create("StopHere", &t);
  const float ahead = reversed ? -1.0f : 1.0f;
  words->transform().SetLocalPosition({0.0f, 0.08f, ahead * length * 0.5f * lt::kStopWordAlong});
  words->transform().SetLocalEulerAngles({90.0f, reversed ? 180.0f : 0.0f, 0.0f});
  words->AddComponent<TextLabel>(TextLabelSettings{
      .text = drop ? lt::kDropWord : lt::kStopWord, .color = lt::kStopWordColour, .size = lt::kStopWordSize});
  // The sign over a station the bus is not at: a bobbing arrow over the passengers' platform, off
  // the track, so it never stands between the chase camera and the train.
  if (GameObject* sign = station.indicationSign.Get()) {
    GameObject* arrow = GameObject::Create("Arrow", &sign->transform());
    arrow->transform().SetLocalPosition({side * lt::kArrowSide, lt::kArrowHeight, 0.0f});
    arrow->AddComponent<MeshRenderer>(MeshRendererDesc{.mesh = mesh::kArrowDown, .color = lt::kMarkerArrow});
    arrow->AddComponent<TweenAnimation>(std::vector<TweenClip>{TweenClip{.id = "Bob",
                                                                         .kind = TweenClipKind::LocalMove,
                                                                         .to = {0.0f, 0.9f, 0.0f},
                                                                         .relative = true,
                                                                         .duration = 0.6f,
                                                                         .ease = Ease::InOutSine,
                                                                         .loops = -1,
                                                                         .loopType = LoopType::Yoyo,
                                                                         .playOnStart = true}});
  }
}

// ---- Pay zones ----

void DressPayZone(PayZone& zone, bool reversed) {
  Transform& t = zone.transform();
  const bool world = dynamic_cast<NewWorldUnlock*>(&zone) != nullptr;
  const float ahead = (reversed ? -1.0f : 1.0f) * (tuning::kStationLength * 0.5f - 1.0f);
  const float turn = reversed ? 180.0f : 0.0f;
  AddVisual(t, "Pad",
            {.mesh = mesh::kBox,
             .color = world ? lt::kWorldPad : lt::kPayPad,
             .position = {0.0f, 0.03f, 0.0f},
             .scale = {lt::kTrackWidth + 0.6f, 0.04f, tuning::kStationLength - 1.0f},
             .material = "Unlit"});
  // The part that stays shut while coins are owed and lifts away once they are paid: the bars
  // across a world portal, the striped beam of a track gate.
  GameObject* shut = GameObject::Create("GateShut", &t);
  shut->transform().SetLocalPosition({0.0f, 0.0f, ahead});
  shut->transform().SetLocalEulerAngles({0.0f, turn, 0.0f});
  auto* opener = shut->AddComponent<GateOpener>();
  opener->zone = &zone;
  if (world) {
    AddVisual(t, "Portal", {.mesh = mesh::kPortal, .position = {0.0f, 0.0f, ahead}});
    AddVisual(t, "PortalGlow",
              {.mesh = mesh::kBox,
               .color = lt::kPortalGlow,
               .position = {0.0f, 3.6f, ahead},
               .scale = {9.2f, 7.2f, 0.1f},
               .material = "Unlit"});
    for (float x = -4.0f; x <= 4.01f; x += 1.0f)
      AddVisual(shut->transform(), "Bar",
                {.mesh = mesh::kBox, .color = lt::kGateBars, .position = {x, 3.0f, 0.0f}, .scale = {0.18f, 6.0f, 0.18f}});
    opener->openBy = {0.0f, 6.4f, 0.0f};
  } else {
    // The gate's striped beam rests on its frame, raised off the main track the bus may drive on
    // unpaid, and rises higher once the piece it opens is paid for.
    AddVisual(t, "Gate", {.mesh = mesh::kPayGate, .position = {0.0f, 0.0f, ahead}});
    AddVisual(shut->transform(), "Beam",
              {.mesh = mesh::kHurdle, .position = {0.0f, lt::kGateBeamHeight, 0.0f}, .scale = {8.8f, 0.35f, 0.35f}});
    opener->openBy = {0.0f, 2.0f, 0.0f};
  }
  if (GameObject* price = zone.CashCanvusdata.Get()) {
    // Beside the track and high over the gate, clear of the train below it and of the frame.
    price->transform().SetLocalPosition({lt::kPriceSide * (reversed ? 1.0f : -1.0f), lt::kPriceHeight, ahead});
    if (TextLabel* label = zone.requiredCashtext.Get()) {
      // The zone's own text ends in "$"; the board shows the number beside a coin instead.
      label->SetColor(Color{0.0f, 0.0f, 0.0f, 0.0f});
      label->SetSize(lt::kPriceTextSize);
      label->faceCamera = true;
      GameObject* digits = GameObject::Create("PriceDigits", &price->transform());
      digits->transform().SetLocalPosition({lt::kPriceDigitsAt, 0.0f, 0.0f});
      auto* shown = digits->AddComponent<TextLabel>(
          TextLabelSettings{.color = lt::kPriceText, .size = lt::kPriceTextSize});
      auto* mirror = price->AddComponent<PriceMirror>();
      mirror->source = label;
      mirror->shown = shown;
    }
    AddVisual(price->transform(), "Plate",
              {.mesh = mesh::kPlate, .color = lt::kPricePlate, .position = {0.0f, 0.0f, 0.15f}});
    AddVisual(price->transform(), "PlateCoin",
              {.mesh = mesh::kCoin, .position = {lt::kPriceCoinAt, 0.0f, -0.05f}, .scale = Vec3{2.0f}});
    // A price alone does not say how it is paid: the coins go only to a bus standing in the zone.
    GameObject* hint = GameObject::Create("PriceHint", &price->transform());
    hint->transform().SetLocalPosition({0.0f, lt::kPriceHintBelow, 0.0f});
    hint->AddComponent<TextLabel>(
        TextLabelSettings{.text = "STOP TO PAY", .color = lt::kPriceHintText, .size = lt::kPriceHintTextSize});
    AddVisual(hint->transform(), "HintStrip",
              {.mesh = mesh::kBox, .color = lt::kPricePlate, .position = {0.0f, 0.0f, 0.15f}, .scale = lt::kPriceHintStrip});
  }
}

// ---- Start, end and scenery ----

void DressSpawner(PessengerSponer& spawner) {
  for (const auto& s : spawner.SpawnPosition)
    if (Transform* spot = s.Get())
      AddVisual(*spot, "SpotPad",
                {.mesh = mesh::kCylinder,
                 .color = spawner.isStartPoint ? lt::kPlatform : lt::kLandingPad,
                 .position = {0.0f, 0.04f, 0.0f},
                 .scale = {1.1f, 0.04f, 1.1f}});
  for (const auto& f : spawner.flag) {
    GameObject* flag = f.Get();
    if (!flag) continue;
    // The flag rises out of the ground the first time it is switched on.
    MeshRenderer* cloth =
        AddVisual(flag->transform(), "FlagMesh", {.mesh = mesh::kFlag, .position = {0.0f, -2.6f, 0.0f}});
    cloth->gameObject().AddComponent<TweenAnimation>(
        std::vector<TweenClip>{TweenClip{.id = "Raise",
                                         .kind = TweenClipKind::LocalMove,
                                         .to = {0.0f, 0.0f, 0.0f},
                                         .duration = 0.6f,
                                         .ease = Ease::OutBack,
                                         .playOnStart = true}});
  }
}

// Points along every track of the level, for keeping scenery off them.
std::vector<Vec2> TrackFootprint(const std::vector<SplineComputer*>& tracks) {
  std::vector<Vec2> points;
  for (const SplineComputer* t : tracks) {
    const Spline& curve = t->spline();
    const int steps = static_cast<int>(curve.length() / 4.0) + 1;
    std::uint32_t hint = 0;
    for (int i = 0; i <= steps; ++i) {
      const Vec3 p = curve.EvaluateAtDistance(curve.length() * i / steps, &hint).position;
      points.push_back({p.x, p.z});
    }
  }
  return points;
}

bool NearAny(const std::vector<Vec2>& points, const Vec3& p, float clearance) {
  for (const Vec2& q : points) {
    const Vec2 d{q.x - p.x, q.y - p.z};
    if (glm::dot(d, d) < clearance * clearance) return true;
  }
  return false;
}

// One tree or rock beside the track: where it stands and which mesh it is.
struct SceneryPiece {
  Mat4 place;
  std::string mesh;
  Color tint = Color::White();
};

// Where the trees and rocks beside the level's track stand; none when a mesh they need is missing.
std::vector<SceneryPiece> SceneryPieces(const std::vector<SplineComputer*>& tracks, const LevelLookDesc& desc,
                                        MeshLibrary& library) {
  const int theme = std::clamp(desc.theme, 0, static_cast<int>(lt::kThemes.size()) - 1);
  const lt::ThemeLook& look = lt::kThemes[static_cast<std::size_t>(theme)];
  const std::string pine = ThemedMesh(mesh::kPine, theme), round = ThemedMesh(mesh::kRoundTree, theme),
                    cactus = ThemedMesh(mesh::kCactus, theme), rock = mesh::kRock;
  std::vector<SceneryPiece> pieces;
  for (const std::string& id : {pine, round, cactus, rock})
    if (!library.Find(id)) return pieces;
  const Spline& main = tracks.front()->spline();
  const std::vector<Vec2> footprint = TrackFootprint(tracks);
  // A generator of its own, so placing scenery leaves the game's random draws alone.
  Random random(static_cast<std::uint64_t>(desc.seed));
  for (int i = 0; i < lt::kSceneryPerLevel; ++i) {
    const SplineSample s = main.EvaluateAtDistance(random.Range(0.0f, 1.0f) * main.length());
    const float side = random.Value() < 0.5f ? -1.0f : 1.0f;
    Vec3 p =
        s.position + (s.rotation * vec3::right) * (side * random.Range(lt::kSceneryNear, lt::kSceneryFar));
    p.y = 0.0f;
    const float kind = random.Value(), scale = random.Range(0.8f, 1.7f), yaw = random.Range(0.0f, 360.0f);
    if (NearAny(footprint, p, lt::kSceneryNear - 2.0f)) continue;
    const Mat4 place = TRS(p, Euler(0.0f, yaw, 0.0f), Vec3{scale});
    if (kind < 0.2f) {
      pieces.push_back({place, rock, look.rock});
    } else if (theme == 1) {
      pieces.push_back({place, cactus});
    } else {
      pieces.push_back({place, (kind < 0.6f) == (theme != 3) ? pine : round});
    }
  }
  return pieces;
}

// The trees and rocks in one mesh (one object, one draw).
MeshData SceneryMesh(const std::vector<SceneryPiece>& pieces, MeshLibrary& library) {
  MeshBuilder b;
  for (const SceneryPiece& piece : pieces) {
    const MeshData* mesh = library.Find(piece.mesh);
    if (!mesh) continue;
    b.SetTransform(piece.place);
    Append(b, *mesh, piece.tint);
  }
  return b.Build();
}

void PlaceScenery(GameObject& root, const std::vector<SplineComputer*>& tracks, const LevelLookDesc& desc,
                  MeshLibrary& library) {
  if (tracks.empty()) return;
  const std::string id = "look/scenery/" + root.name();
  if (!library.Contains(id)) {
    std::vector<SceneryPiece> pieces = SceneryPieces(tracks, desc, library);
    if (pieces.empty()) return;
    // Built when first drawn; the library outlives its recipes.
    library.RegisterRecipe(id, [pieces = std::move(pieces), lib = &library] { return SceneryMesh(pieces, *lib); });
  }
  AddVisual(root.transform(), "Scenery", {.mesh = id});
}

}  // namespace

void DressLevel(GameObject& root, const LevelLookDesc& desc) {
  MeshLibrary* library = MeshLibrary::Current();
  if (!library) return;
  RegisterLookMeshes(*library);
  for (int layer = 0; layer < 32; ++layer) Physics::IgnoreLayerCollision(lt::kShadowDeckLayer, layer);

  std::vector<SplineComputer*> tracks;
  root.GetComponentsInChildren<SplineComputer>(tracks, true);
  for (SplineComputer* t : tracks) DressTrack(*t, root.name(), *library);
  SplineComputer* main = tracks.empty() ? nullptr : tracks.front();

  std::vector<ZoneHandler*> zones;
  root.GetComponentsInChildren<ZoneHandler>(zones, true);
  for (ZoneHandler* z : zones) {
    if (z->groundHurdle) continue;  // a hurdle's beam, dressed with its hurdle
    if (const SplineComputer* track = TrackUnder(*z, main))
      DressZone(*z, *track, desc.reversed, root.name(), *library);
  }
  std::vector<Hurdle*> hurdles;
  root.GetComponentsInChildren<Hurdle>(hurdles, true);
  for (Hurdle* h : hurdles) DressHurdle(*h, TrackUnder(*h, main), desc.reversed);
  std::vector<BusStop*> stops;
  root.GetComponentsInChildren<BusStop>(stops, true);
  for (BusStop* s : stops) DressStation(*s, false, desc.reversed);
  std::vector<BusDrop*> drops;
  root.GetComponentsInChildren<BusDrop>(drops, true);
  for (BusDrop* d : drops) DressStation(*d, true, desc.reversed);
  std::vector<PayZone*> pays;
  root.GetComponentsInChildren<PayZone>(pays, true);
  for (PayZone* p : pays) DressPayZone(*p, desc.reversed);
  std::vector<PessengerSponer*> spawners;
  root.GetComponentsInChildren<PessengerSponer>(spawners, true);
  for (PessengerSponer* s : spawners) DressSpawner(*s);
  std::vector<StartEnding*> ends;
  root.GetComponentsInChildren<StartEnding>(ends, true);
  // The finish arch stands where the bus runs into the end trigger, so the bus stops past it and
  // the end camera in front of the bus sees it with the arch behind.
  for (StartEnding* e : ends) {
    const auto* box = e->GetComponent<BoxCollider>();
    const float entry = (box ? box->size.z * 0.5f : 0.0f) + lt::kArchBeforeEnd;
    AddVisual(e->transform(), "FinishArch",
              {.mesh = mesh::kFinishArch, .position = {0.0f, 0.0f, desc.reversed ? entry : -entry}});
  }
  PlaceScenery(root, tracks, desc, *library);
}

}  // namespace content::look
