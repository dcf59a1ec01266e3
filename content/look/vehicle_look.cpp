/*
 * Hangs meshes and blob shadows on the vehicle's objects, and lays the train's cars along the
 * leader's spline. Each LateUpdate works out where the leader stands, asks StillLaid whether
 * anything has changed since the last laying, and if so walks the cars front to back, placing each
 * from the one before. It ends by recording what it laid from, which the next frame's check
 * compares against.
 */
#include "content/look/vehicle_look.hpp"

#include "content/look/figure.hpp"
#include "content/look/mesh_ids.hpp"
#include "content/look/visual.hpp"
#include "content/tuning/look_tuning.hpp"
#include "engine/core/game_object.hpp"
#include "engine/spline/spline_computer.hpp"
#include "engine/spline/spline_follower.hpp"

namespace content::look {

using namespace engine;
namespace lt = look_tuning;

void DressBusBody(GameObject& body) {
  AddVisual(body.transform(), "BusMesh", {.mesh = mesh::kBus});
  AddCarShadow(body.transform(), lt::kBusBody);
}

// The door's local position must be set before this call, since the sign of its z is read once to
// pick the side; z = 0 counts as positive.
void DressDoor(GameObject& door) {
  // The panel reaches away from the hinge on the side the door swings out to.
  const float towards = door.transform().localPosition().z >= 0.0f ? 1.0f : -1.0f;
  AddVisual(door.transform(), "DoorPanel",
            {.mesh = mesh::kBox,
             .color = lt::kDoor,
             .position = {0.0f, lt::kDoorPanel.y * 0.5f, towards * lt::kDoorPanel.z * 0.5f},
             .scale = lt::kDoorPanel});
}

void DressBusCar(GameObject& car) {
  AddVisual(car.transform(), "CarMesh", {.mesh = mesh::kBusCar});
  AddCarShadow(car.transform(), lt::kBusCarBody);
}

void DressRearPart(GameObject& rear) {
  AddVisual(rear.transform(), "RearMesh", {.mesh = mesh::kBusRear});
  AddCarShadow(rear.transform(), lt::kRearBody);
}

void DressCoasterCar(GameObject& car) {
  AddVisual(car.transform(), "CoasterMesh", {.mesh = mesh::kCoaster});
  AddCarShadow(car.transform(), lt::kCoasterBody);
}

void DressRider(GameObject& rider, int index) {
  // Lowered into the tub so only the upper body shows over the rim.
  GameObject* figure = GameObject::Create("Figure", &rider.transform());
  figure->transform().SetLocalPosition({0.0f, -0.25f, -0.1f});
  BuildFigure(*figure, FigureLook::Rider, index);
  // BuildFigure has to run first, because the pose component is looked up on the object it was
  // given.
  figure->GetComponent<FigurePose>()->restPose = FigurePoseKind::Sit;
}

// The size check comes before the loop so that laidCars_[i] is always in range. Numbers are
// compared exactly, so the slightest change lays the train again.
bool TrainFollower::StillLaid(const SplineComputer& track, const Laid& now) const {
  if (laidAt_ == 0 || !(laidTrack_ == &track) || !(laid_ == now) || laidCars_.size() != cars.size()) return false;
  for (std::size_t i = 0; i < cars.size(); ++i) {
    const Transform* t = cars[i].car.Get();
    const LaidCar& was = laidCars_[i];
    if (!(was.car == t) || was.halfLength != cars[i].halfLength) return false;
    // An inactive or missing car is compared only by identity, length and active state; its moves
    // don't matter, as it isn't laid.
    const bool active = t && t->gameObject().activeSelf();
    if (active != was.active) return false;
    // Moved since (by its parent, or by anyone else): lay it again.
    if (active && t->worldChangeStamp() > laidAt_) return false;
  }
  return true;
}

void TrainFollower::LateUpdate() {
  const SplineFollower* lead = leader.Get();
  SplineComputer* track = lead ? lead->spline() : nullptr;
  if (!track) return;
  const Spline& curve = track->spline();
  const double length = curve.length();
  const double dir = lead->direction == Spline::Backward ? -1.0 : 1.0;
  double at = lead->percent() * length;
  // The body's lead counts in the direction of travel: at distance 100 with local z 4, the train
  // hangs from 104 going forward and from 96 going backward.
  if (const Transform* body = leaderBody.Get()) at += dir * static_cast<double>(body->localPosition().z);
  // Taken before the loop, which moves `at` back from car to car; the record must hold the
  // leader's own place.
  const Laid now{track->curveRevision(), at, dir, leaderHalfLength, gap};
  if (StillLaid(*track, now)) return;

  static const Quat kHalfTurn = Euler(0.0f, 180.0f, 0.0f);
  laidCars_.resize(cars.size());
  float behind = leaderHalfLength;
  for (std::size_t i = 0; i < cars.size(); ++i) {
    Car& c = cars[i];
    Transform* t = c.car.Get();
    const bool active = t && t->gameObject().activeSelf();
    LaidCar& laid = laidCars_[i];
    if (!(laid.car == t)) laid.car = c.car;  // the reference is copied only when the car changed
    laid.active = active;
    laid.halfLength = c.halfLength;
    // A skipped car is still recorded, but `at` and `behind` stay as they were, so the next active
    // car closes up the space.
    if (!active) continue;
    // Distances run centre to centre: with the leader at 50, half lengths 3 and 2 and a gap of
    // 0.5, the first car goes to 44.5 and a second like it to 40.
    const double d = at - dir * static_cast<double>(behind + gap + c.halfLength);
    const double clamped = std::clamp(d, 0.0, length);
    const SplineSample s = curve.EvaluateAtDistance(clamped, &c.hint);
    // Going backward, the half turn makes the car's forward point the way it travels.
    const Quat facing = dir < 0.0 ? s.rotation * kHalfTurn : s.rotation;
    // Beyond an end of the track, straight on from it.
    Vec3 position = s.position;
    // The offset points behind the car at either end: d = -3 going forward gives -3, and 3 past
    // the far end going backward gives -3 too.
    if (d != clamped) position += facing * vec3::forward * static_cast<float>((d - clamped) * dir);
    t->SetPositionAndRotation(position, facing);
    // The unclamped distance is carried on, so cars past the track's end keep their spacing and
    // don't pile up on it.
    at = d;
    behind = c.halfLength;
  }
  if (!(laidTrack_ == track)) laidTrack_ = track;
  laid_ = now;
  // Read after the cars were moved, so that their own placing doesn't count as a later change in
  // StillLaid.
  laidAt_ = Transform::ChangeClock();
}

}  // namespace content::look
