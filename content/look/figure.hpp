// The little people: riders, bus-stop passengers, waiting and leaving figures and ragdolls share
// one low-poly figure of humanoid bones (Hips, Spine, Head, upper arms and legs, so the ragdoll
// builder finds them) with a mesh part under each bone.
//
// FigurePose shows the animator's state by posing the bones after the frame's updates: Walk
// swings arms and legs, Sit folds the legs, Win hops with the arms up, anything else stands.
// The bones are posed only on frames that are drawn (Engine::Drawing); current() follows the
// animator on every frame.
#pragma once

#include <array>
#include <cstdint>

#include "engine/anim/animator_controller.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/color.hpp"

namespace engine {
class Animator;
class GameObject;
class MeshRenderer;
class NavAgent;
class Transform;
}  // namespace engine

namespace content::look {

// A figure's clothes: the four passenger looks by their PassengerType number, or a rider.
enum class FigureLook : std::uint8_t { FBI = 0, CowBoy = 1, Boy = 2, Girl = 3, Rider = 4 };

enum class FigurePoseKind : std::uint8_t { Stand, Walk, Sit, Win };

struct FigureParts {
  engine::Ref<engine::Transform> hips, spine, head, leftArm, rightArm, leftLeg, rightLeg;
  engine::Ref<engine::MeshRenderer> torso, pelvis, leftArmMesh, rightArmMesh, leftLegMesh, rightLegMesh;
  std::array<engine::Ref<engine::GameObject>, 4> accessories;  // by look; one shown
};

class FigurePose : public engine::Component {
 public:
  FigureParts parts;
  FigurePoseKind restPose = FigurePoseKind::Stand;  // shown while no animator drives the figure
  bool lookFromPassenger = false;                   // recolour from the passenger's type at Start

  void Start() override;
  void LateUpdate() override;

  // Dresses the parts in a look (clothes colours and the look's hat, hair or shades).
  void ApplyLook(FigureLook look, int riderIndex = 0);
  FigurePoseKind current() const { return current_; }

 private:
  FigurePoseKind PoseNow() const;
  void Pose(FigurePoseKind pose, float t);

  engine::Ref<engine::Animator> animator_;
  engine::Ref<engine::NavAgent> agent_;
  float phase_ = 0.0f;
  FigurePoseKind current_ = FigurePoseKind::Stand;
};

// Builds the bones and parts of a figure under `root` (feet at its origin, facing +z) and, with
// `pose`, a FigurePose driven by the first animator on root or below. Returns the parts.
FigureParts BuildFigure(engine::GameObject& root, FigureLook look, int riderIndex = 0, bool pose = true);

// The passengers' and figures' state machine: triggers "Walk", "Sit", "Win", integer "index";
// states Idle, Walk, Sit (a random sitting pose) and Win, each entered from any state by its
// trigger. Entering a state clears the other triggers, so a stale one cannot pull a figure back.
// Built once and shared.
engine::AnimatorControllerPtr FigureController();

}  // namespace content::look
