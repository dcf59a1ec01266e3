/*
 * Builds a jointed figure out of child objects and moves its limbs by formula. BuildFigure creates
 * the bones, hangs meshes on them, hands the handles to a FigurePose and has it paint the figure.
 * The animator supplies just a state and a sitting variant: in LateUpdate, PoseNow turns the state
 * into a pose kind and Pose writes the matching positions and angles to the bones. Start has to
 * come first, since it finds the animator and the agent that PoseNow consults.
 */
#include "content/look/figure.hpp"

#include <cmath>

#include "content/look/mesh_ids.hpp"
#include "content/look/visual.hpp"
#include "content/tuning/look_tuning.hpp"
#include "engine/anim/animator.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/passengers/passenger_base.hpp"
#include "game/passengers/random_sitting.hpp"

namespace content::look {

using namespace engine;
namespace lt = look_tuning;

namespace {

// Where the bones sit on a standing figure, local to their parent bone.
constexpr Vec3 kHipsAt{0.0f, 0.88f, 0.0f};
constexpr Vec3 kSpineAt{0.0f, 0.34f, 0.0f};
constexpr Vec3 kHeadAt{0.0f, 0.5f, 0.0f};
constexpr float kArmX = 0.3f, kArmY = 0.24f, kArmLength = 0.6f;
constexpr float kLegX = 0.12f, kLegLength = 0.84f;
// Replaces the standing hip height of 0.88 while seated, so the whole figure drops by 0.43.
constexpr float kSitHipsY = 0.45f;

// These hashes serve both as trigger parameters in ClearTriggers and as states in PoseNow, so a
// trigger and the state it leads to must share one name.
const int kWalkHash = Animator::StringToHash("Walk");
const int kSitHash = Animator::StringToHash("Sit");
const int kWinHash = Animator::StringToHash("Win");

Transform* Bone(Transform& parent, const char* name, Vec3 at) {
  GameObject* o = GameObject::Create(name, &parent);
  o->transform().SetLocalPosition(at);
  return &o->transform();
}

// Clears every trigger as a state is entered, so a trigger fired while it could not be taken
// (the walk trigger fired each frame of a walk) does not pull the figure back later.
class ClearTriggers : public AnimatorStateHook {
 public:
  void OnStateEnter(Animator& animator, const AnimatorStateInfo&) override {
    animator.ResetTrigger(kWalkHash);
    animator.ResetTrigger(kSitHash);
    animator.ResetTrigger(kWinHash);
  }
};

// Converts by number, so the first four values of both enums must stay in the same order. A type
// outside 0..3 gets the Boy look.
FigureLook LookOf(PassengerType type) {
  const int n = static_cast<int>(type);
  return n >= 0 && n < 4 ? static_cast<FigureLook>(n) : FigureLook::Boy;
}

}  // namespace

// Built on the first call and shared by later callers. One ClearTriggers instance serves all four
// states, so it must hold no data of a single figure; it works on the animator passed to it.
AnimatorControllerPtr FigureController() {
  static const AnimatorControllerPtr controller = [] {
    auto clear = std::make_shared<ClearTriggers>();
    AnimatorControllerDesc desc{.name = "Figure"};
    desc.parameters = {AnimatorParameter::Trigger("Walk"), AnimatorParameter::Trigger("Sit"),
                       AnimatorParameter::Trigger("Win"), AnimatorParameter::Int("index")};
    desc.states = {AnimatorStateDesc{.name = "Idle", .hooks = {clear}},
                   AnimatorStateDesc{.name = "Walk", .hooks = {clear}},
                   AnimatorStateDesc{.name = "Sit", .hooks = {clear, std::make_shared<RandomSitting>()}},
                   AnimatorStateDesc{.name = "Win", .hooks = {clear}}};
    // No transition leads back to Idle. A figure that has finished walking therefore stays in
    // Walk, and PoseNow makes it stand by looking at the agent's speed.
    for (const char* s : {"Walk", "Sit", "Win"})
      desc.transitions.push_back(AnimatorTransition{.to = s, .conditions = {AnimatorCondition::If(s)}});
    desc.defaultState = "Idle";
    return AnimatorController::Create(std::move(desc));
  }();
  return controller;
}

// The spine and legs hang from the hips, the head and arms from the spine, so moving the hips
// carries the whole body. With pose false the figure is still painted, but its FigurePose is then
// disabled and the bones keep the standing places given here.
FigureParts BuildFigure(GameObject& root, FigureLook look, int riderIndex, bool pose) {
  FigureParts p;
  Transform& r = root.transform();
  Transform* hips = Bone(r, "Hips", kHipsAt);
  Transform* spine = Bone(*hips, "Spine", kSpineAt);
  Transform* head = Bone(*spine, "Head", kHeadAt);
  Transform* leftArm = Bone(*spine, "LeftUpperArm", {-kArmX, kArmY, 0.0f});
  Transform* rightArm = Bone(*spine, "RightUpperArm", {kArmX, kArmY, 0.0f});
  Transform* leftLeg = Bone(*hips, "LeftUpperLeg", {-kLegX, 0.0f, 0.0f});
  Transform* rightLeg = Bone(*hips, "RightUpperLeg", {kLegX, 0.0f, 0.0f});
  p.hips = hips;
  p.spine = spine;
  p.head = head;
  p.leftArm = leftArm;
  p.rightArm = rightArm;
  p.leftLeg = leftLeg;
  p.rightLeg = rightLeg;

  // Torso, pelvis and limbs get no colour here because ApplyLook paints them through the kept
  // handles. The head's handle is not kept, as its skin colour is the same for every look.
  p.torso = AddVisual(*spine, "Part", {.mesh = mesh::kTorso});
  p.pelvis = AddVisual(*hips, "Part",
                       {.mesh = mesh::kBox, .position = {0.0f, 0.02f, 0.0f}, .scale = {0.44f, 0.2f, 0.26f}});
  const Vec3 arm{1.0f, kArmLength, 1.0f}, leg{1.2f, kLegLength, 1.1f};
  p.leftArmMesh = AddVisual(*leftArm, "Part", {.mesh = mesh::kLimb, .scale = arm});
  p.rightArmMesh = AddVisual(*rightArm, "Part", {.mesh = mesh::kLimb, .scale = arm});
  p.leftLegMesh = AddVisual(*leftLeg, "Part", {.mesh = mesh::kLimb, .scale = leg});
  p.rightLegMesh = AddVisual(*rightLeg, "Part", {.mesh = mesh::kLimb, .scale = leg});
  AddVisual(*head, "Part", {.mesh = mesh::kHead, .color = lt::kSkin});
  // The looks' accessories; ApplyLook shows the one that fits. A rider only ever wears a cap or
  // hair, so it gets just the one it wears.
  if (look == FigureLook::Rider) {
    // This parity test must match the one in ApplyLook, or the rider's one accessory would be
    // hidden. Rider 3 gets the cap in slot 2, rider 4 the hair in slot 3.
    const bool cap = riderIndex % 2 == 1;
    const std::size_t slot = cap ? 2 : 3;
    p.accessories[slot] =
        cap ? &AddVisual(*head, "Cap",
                         {.mesh = mesh::kCap,
                          .color = lt::kLooks[2].hat,
                          .position = {0.0f, 0.12f, 0.0f},
                          .euler = {0.0f, 180.0f, 0.0f}})
                   ->gameObject()
            : &AddVisual(*head, "Hair", {.mesh = mesh::kHair, .color = lt::kLooks[3].hat})->gameObject();
  } else {
    // Slots 0 to 3 follow the numbering of kLooks. All four are built because Start may switch the
    // look to the passenger's type later.
    p.accessories[0] =
        &AddVisual(*head, "Shades",
                   {.mesh = mesh::kShades, .color = lt::kLooks[0].hat, .position = {0.0f, 0.03f, 0.19f}})
             ->gameObject();
    p.accessories[1] =
        &AddVisual(*head, "Hat",
                   {.mesh = mesh::kCowboyHat, .color = lt::kLooks[1].hat, .position = {0.0f, 0.16f, 0.0f}})
             ->gameObject();
    p.accessories[2] = &AddVisual(*head, "Cap",
                                  {.mesh = mesh::kCap,
                                   .color = lt::kLooks[2].hat,
                                   .position = {0.0f, 0.12f, 0.0f},
                                   .euler = {0.0f, 180.0f, 0.0f}})
                            ->gameObject();
    p.accessories[3] =
        &AddVisual(*head, "Hair", {.mesh = mesh::kHair, .color = lt::kLooks[3].hat})->gameObject();
  }

  FigurePose* figure = root.AddComponent<FigurePose>();
  // The handles must be in place before ApplyLook, which reaches the meshes and accessories
  // through them.
  figure->parts = p;
  figure->ApplyLook(look, riderIndex);
  if (!pose) figure->SetEnabled(false);
  return p;
}

// Can be called again to change the look. For a rider the shirt wraps round the table, so an index
// equal to its size takes the first shirt again, and a negative index counts as 0. Any other look
// is used directly as a row of kLooks and as an accessory slot.
void FigurePose::ApplyLook(FigureLook look, int riderIndex) {
  Color shirt, trousers;
  int accessory = -1;
  if (look == FigureLook::Rider) {
    const auto n = static_cast<std::size_t>(riderIndex < 0 ? 0 : riderIndex) % lt::kRiderShirts.size();
    shirt = lt::kRiderShirts[n];
    trousers = lt::kRiderTrousers;
    accessory = riderIndex % 2 == 1 ? 2 : 3;  // caps and hair, by turns
  } else {
    const auto& c = lt::kLooks[static_cast<std::size_t>(look)];
    shirt = c.shirt;
    trousers = c.trousers;
    accessory = static_cast<int>(look);
  }
  for (MeshRenderer* m : {parts.torso.Get(), parts.leftArmMesh.Get(), parts.rightArmMesh.Get()})
    if (m) m->SetColor(shirt);
  for (MeshRenderer* m : {parts.pelvis.Get(), parts.leftLegMesh.Get(), parts.rightLegMesh.Get()})
    if (m) m->SetColor(trousers);
  for (int i = 0; i < 4; ++i)
    if (GameObject* a = parts.accessories[static_cast<std::size_t>(i)].Get()) a->SetActive(i == accessory);
}

// The animator is fetched before the first Pose because a seated rest pose reads its "index". For
// a figure without an animator this call sets the lasting pose, since LateUpdate then returns
// without posing.
void FigurePose::Start() {
  animator_ = GetComponentInChildren<Animator>(true);
  agent_ = GetComponentInParent<NavAgent>();
  if (lookFromPassenger)
    if (auto* passenger = GetComponentInParent<PassengerBase>()) ApplyLook(LookOf(passenger->passengerType));
  Pose(restPose, 0.0f);
}

// restPose applies just while the animator is missing or inactive; once it runs, Idle and unknown
// states give Stand. The speed limit is squared: 0.01 means 0.1 units per second, so an agent at
// 0.08 stands and one at 0.2 walks. A walker without an active agent keeps walking.
FigurePoseKind FigurePose::PoseNow() const {
  const Animator* a = animator_.Get();
  if (!a || !a->isActiveAndEnabled()) return restPose;
  const int state = a->currentStateHash();
  if (state == kWalkHash) {
    // A walker that has arrived (or is parked) stands.
    if (const NavAgent* agent = agent_.Get();
        agent && agent->isActiveAndEnabled() && SqrMagnitude(agent->velocity()) < 0.01f)
      return FigurePoseKind::Stand;
    return FigurePoseKind::Walk;
  }
  if (state == kSitHash) return FigurePoseKind::Sit;
  if (state == kWinHash) return FigurePoseKind::Win;
  return FigurePoseKind::Stand;
}

void FigurePose::LateUpdate() {
  if (!animator_) {
    // Nothing will change the pose: leave the per-frame list.
    Component::LateUpdate();
    return;
  }
  // The clock is not reset when the state changes, so a walk or a hop may begin partway through
  // its cycle.
  phase_ += Time::deltaTime();
  current_ = PoseNow();
  // The pose is for the eye alone (nothing hangs on the bones): undrawn frames leave them be, and
  // the next drawn frame shows the pose of its own time.
  if (Engine::Get().Drawing()) Pose(current_, phase_);
}

// Starts from the standing values and writes absolute ones, so poses never add up and Stand clears
// whatever came before. If one of the five moved bones is gone, none is touched.
void FigurePose::Pose(FigurePoseKind pose, float t) {
  current_ = pose;
  Transform *hips = parts.hips.Get(), *la = parts.leftArm.Get(), *ra = parts.rightArm.Get();
  Transform *ll = parts.leftLeg.Get(), *rl = parts.rightLeg.Get();
  if (!hips || !la || !ra || !ll || !rl) return;
  Vec3 hipsAt = kHipsAt;
  float armL = 0.0f, armR = 0.0f, legL = 0.0f, legR = 0.0f, spreadL = 6.0f, spreadR = -6.0f;
  switch (pose) {
    case FigurePoseKind::Walk: {
      // Opposite arm and leg swing together. A quarter into a cycle the sine is 1, the limbs are
      // at full swing and the hips at 0.88; at the half the limbs hang straight and the hips are
      // at 0.93, so the body rises twice per cycle.
      const float s = std::sin(t * lt::kWalkCycles * 2.0f * kPi) * lt::kWalkSwing;
      armL = s, armR = -s, legL = -s, legR = s;
      hipsAt.y += std::abs(std::cos(t * lt::kWalkCycles * 2.0f * kPi)) * 0.05f;
      break;
    }
    case FigurePoseKind::Sit: {
      hipsAt.y = kSitHipsY;
      legL = legR = -90.0f;
      const Animator* a = animator_.Get();
      // Variant 1 keeps the left arm at -25 and raises the right to -150, variant 2 puts both at
      // -60, and any other value leaves both at -25.
      const int variant = a ? a->GetInteger("index") : 0;
      armL = armR = variant == 2 ? -60.0f : -25.0f;
      if (variant == 1) armR = -150.0f;  // waving out of the window
      break;
    }
    case FigurePoseKind::Win: {
      // The absolute sine gives one hop per unit of t * kWinHops: on the ground at 0, full height
      // at 0.5, down again at 1.
      hipsAt.y += std::abs(std::sin(t * lt::kWinHops * kPi)) * lt::kWinHopHeight;
      armL = armR = -160.0f;
      spreadL = 25.0f, spreadR = -25.0f;
      break;
    }
    case FigurePoseKind::Stand:
      break;
  }
  hips->SetLocalPosition(hipsAt);
  // The spreads have opposite signs, so the arms lean to opposite sides: 6 and -6 become -6 and 6
  // degrees about z.
  la->SetLocalEulerAngles({armL, 0.0f, -spreadL});
  ra->SetLocalEulerAngles({armR, 0.0f, -spreadR});
  ll->SetLocalEulerAngles({legL, 0.0f, 0.0f});
  rl->SetLocalEulerAngles({legR, 0.0f, 0.0f});
}

}  // namespace content::look
