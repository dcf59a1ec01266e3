/*
 * Turns physics contacts into lost riders or cheers. For a vehicle zone, OnTriggerStay feeds
 * PerfomAction, which takes the rule and the current speed and picks either ThrowOff or Cheer. Two
 * flags pace this: canDrop blocks the whole decision, canPopEmoji only the cheer, and a timer
 * clears each. A ground hurdle takes a separate path that uses neither the speed nor the flags. On
 * both paths the tally's count, compared before and after, decides whether riderThrown is raised.
 */
#include "game/passengers/zone_handler.hpp"

#include <string>

#include "engine/physics/collider.hpp"
#include "engine/tween/tweens.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/pessenger_data.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/passengers/popup_manager.hpp"
#include "game/passengers/vehicle_speed.hpp"
#include "game/passengers/zone_rules.hpp"
#include "game/util/function_timer.hpp"
#include "game/vehicle/bus_controller.hpp"

namespace {
constexpr float kEmojiCoolDown = 0.5f;

constexpr float kRagdollLife = 5.0f;
constexpr float kSideLaunch = 5.0f;  // Left goes +x, Right -x; both back along -z
constexpr float kUpLaunch = 3.0f;
constexpr float kLaunchHeight = 1.0f;
constexpr float kSideLaunchTime = 1.0f;
constexpr float kUpLaunchTime = 0.51f;

PessengerData* Tally() {
  return ReferenceManager::instance ? ReferenceManager::instance->pessengerData.Get() : nullptr;
}
}  // namespace

void ZoneHandler::OnCreate() {
  GameController::onLevelComplete.Add(this, &ZoneHandler::GameController_onLevelComplete);
  GameController::onLevelFail.Add(this, &ZoneHandler::GameController_onLevelFail);
}

// The hub clears its events with the scene; a zone removed before that takes its handlers along.
void ZoneHandler::OnDestroy() {
  GameController::onLevelComplete.Remove(this, &ZoneHandler::GameController_onLevelComplete);
  GameController::onLevelFail.Remove(this, &ZoneHandler::GameController_onLevelFail);
}

void ZoneHandler::OnTriggerEnter(engine::Collider& other) {
  if (!groundHurdle && other.CompareTag("Player")) vehicleEntered.Raise();
}

void ZoneHandler::OnTriggerExit(engine::Collider& other) {
  if (!groundHurdle && other.CompareTag("Player")) vehicleLeft.Raise();
}

void ZoneHandler::OnTriggerStay(engine::Collider& other) {
  if (!groundHurdle) {
    // Several vehicle colliders may be inside at once; the first that causes a throw sets canDrop,
    // which holds off the others.
    if (other.CompareTag("Player") && !canDrop) PerfomAction(zoneType);
    return;
  }
  if (!other.CompareTag("Passenger")) return;
  engine::log::Info("Passenger");
  other.SetEnabled(false);  // each rider is knocked off once
  if (PessengerData* tally = Tally()) {
    // The count is read before the drop, so the event goes out only if the tally really lost a
    // rider.
    const int aboard = tally->currentPessenger;
    tally->DropPassengerOnHurdle(&other.gameObject());
    if (tally->currentPessenger < aboard) riderThrown.Raise();
  }
  // The launch follows zoneType, a field apart from groundHurdle: a hurdle whose kind is Left
  // still launches a figure, one of kind GroundHurdle does not.
  DropRagDollCharacter(&other.transform(), zoneType);
}

void ZoneHandler::PerfomAction(ZoneType zone) {
  // The enum can hold any 32-bit value, and RuleOf would give an unknown one the Smile rule, so it
  // is turned away here.
  if (static_cast<int>(zone) < 0 || static_cast<int>(zone) > static_cast<int>(ZoneType::GroundHurdle)) {
    engine::log::Warning("ZoneHandler " + name() + ": unknown zone type " +
                         std::to_string(static_cast<int>(zone)) + "; the vehicle is ignored");
    return;
  }
  const zone_rules::Rule rule = zone_rules::RuleOf(zone);
  // The limits are inclusive: TopDown at exactly 15 throws, Up at 29 cheers and at 30 throws.
  if (zone_rules::Throws(zone, holdline::VehicleSpeed())) {
    if (rule.punishesSlow) engine::log::Info("Drop");
    return ThrowOff(rule.coolDown);
  }
  Cheer(rule.cheer, rule.cheerHeight);
}

void ZoneHandler::ThrowOff(float coolDown) {
  // One cool-down covers the whole throw: a vehicle that stays too fast in a Left zone loses up to
  // two riders about once a second.
  canDrop = true;
  for (int i = 0; i < zone_rules::kRidersPerThrow; ++i) {
    PessengerData* tally = Tally();
    // Read anew on each pass, so each rider is counted by itself; a pass that leaves the count
    // unchanged adds nothing to ridersThrown.
    const int aboard = tally ? tally->currentPessenger : 0;
    engine::Transform* seat = tally ? tally->DropPessenger(false) : nullptr;
    if (tally && tally->currentPessenger < aboard) {
      ++ridersThrown;
      riderThrown.Raise();
    }
    DropRagDollCharacter(seat, zoneType);  // the launch follows the zone's own kind
  }
  // The timer may fire after the zone is destroyed, hence the Ref tested in the callback.
  engine::Ref<ZoneHandler> self = this;
  Dovrane::Timers::FunctionTimer::Create(
      [self] {
        if (self) self->canDrop = false;
      },
      coolDown);
}

void ZoneHandler::Cheer(PopupType popupType, float offsetY) {
  if (canPopEmoji) return;
  // Set before the gameStop test, so the cool-down runs even when the emoji is held back.
  canPopEmoji = true;
  engine::Ref<ZoneHandler> self = this;
  Dovrane::Timers::FunctionTimer::Create(
      [self] {
        if (self) self->canPopEmoji = false;
      },
      kEmojiCoolDown);
  if (!gameStop) PlayEmoji(popupType, offsetY);
}

void ZoneHandler::PlayEmoji(PopupType popupType, float offsetY) {
  if (!ReferenceManager::instance || !ReferenceManager::instance->busController) return;
  engine::Transform* anchor = ReferenceManager::instance->busController->transform().GetChild(0);
  // A cheer is optional: without an anchor or a popup manager it is dropped silently.
  if (!anchor || !Olvesta::PopupManager::Instance) return;
  Olvesta::PopupManager::Instance->PopMessageAt(popupType,
                                                anchor->position() + engine::Vec3{0.0f, offsetY, 0.0f});
}

void ZoneHandler::DropRagDollCharacter(engine::Transform* instantiatePos, ZoneType type) {
  if (!instantiatePos || type == ZoneType::GroundHurdle) return;
  if (!prefebOfRagdollCharater) {
    engine::log::Error("ZoneHandler " + name() + ": no ragdoll template; the thrown rider shows no figure");
    return;
  }
  engine::GameObject* clone =
      prefebOfRagdollCharater.Instantiate(instantiatePos->position(), engine::Identity());
  if (!clone) return;
  engine::Transform& t = clone->transform();
  // The start point is copied, so the targets are offsets from it: from (2, 1, 10) Left lands at
  // (7, 1, 5), Right at (-3, 1, 5), and Up ends at (2, 4, 10).
  const engine::Vec3 p = t.position();
  switch (type) {
    case ZoneType::Left:
      engine::Tweens::Jump(t, {p.x + kSideLaunch, p.y, p.z - kSideLaunch}, kLaunchHeight, 1, kSideLaunchTime);
      break;
    case ZoneType::Right:
      engine::Tweens::Jump(t, {p.x - kSideLaunch, p.y, p.z - kSideLaunch}, kLaunchHeight, 1, kSideLaunchTime);
      break;
    case ZoneType::Up:
      engine::Tweens::Jump(t, {p.x, p.y + kUpLaunch, p.z}, kLaunchHeight, 1, kUpLaunchTime);
      break;
    default:
      break;  // TopDown: it falls under physics
  }
  // Applies to TopDown figures too; the longest jump lasts one second, so each is over well before
  // the removal.
  engine::Destroy(clone, kRagdollLife);
}
