// Ragdolls: a figure turned into loose parts that fall and tumble under physics, held together
// at their joints.
//
//   Ragdoll* doll = BuildRagdoll(*figure, {.velocity = {5, 2, 0}});
//
// The parts are the figure's humanoid bones when its names have them (humanoid_bones.hpp), else
// its direct children, else the figure itself. Every part gets a dynamic Rigidbody (an existing
// one is reused) and, unless it has a collider already, one made to fit: a unit box for a part
// that shows a mesh (low-poly parts are unit meshes scaled by their transforms), a capsule along
// a limb to the next bone, a ball for the pelvis and the head, or a sphere. The colliders of one
// figure's parts never touch each other (Physics::IgnoreCollision), so they may overlap at the
// joints without pushing the parts apart. Parts and every object of theirs with a collider are
// tagged `tag` ("RagDoll"). The parts become direct children of the figure
// (world poses kept), so each body moves on its own; other colliders and bodies of the figure
// that are not parts are switched off, since they would hold the parts or be carried off.
//
// Joints: each part hangs from the part of its parent bone (a figure without bones: from its
// nearest part) at a point between the two, by a BallJoint on the hanging part; rotation about
// a joint is free but braked by the joint's friction. The physics solves the joints together
// with the contacts, and the parts fall asleep together once the figure lies still. Each part
// turns about the middle of its collider. The caller stops whatever animates the figure (its
// animator) before building.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/fx/humanoid_bones.hpp"
#include "engine/math/math.hpp"

namespace engine {

class BallJoint;
class Collider;
class GameObject;
class Rigidbody;

struct RagdollSettings {
  float totalMass = 20.0f;     // shared among the parts by the size of their colliders
  Vec3 velocity{0.0f};         // launch velocity of every part
  Vec3 angularVelocity{0.0f};  // launch spin of the whole figure (world axis, radians per second)
  std::string tag = "RagDoll";
  float limbThickness = 0.25f;  // radius of a made limb collider as a share of its length
  float partRadius = 0.25f;     // world radius of a part with nothing to size it by
  float drag = 0.05f;
  float angularDrag = 0.5f;
  float jointDamping = 3.0f;  // per second: friction in the joints, so loose limbs stop swinging
};

struct RagdollPart {
  Ref<GameObject> object;
  Ref<Rigidbody> body;
  Ref<Collider> collider;
  int bone = -1;  // a HumanBone, or -1 for a figure without humanoid bones
};

struct RagdollJoint {
  int parent = 0, child = 0;  // indices into the parts
  Vec3 parentAnchor{0.0f};    // in the parent part's local space
  Vec3 childAnchor{0.0f};     // in the child part's local space
  Ref<BallJoint> joint;       // on the child part
};

class Ragdoll : public Component {
 public:
  const std::vector<RagdollPart>& parts() const { return parts_; }
  const std::vector<RagdollJoint>& joints() const { return joints_; }
  int partCount() const { return static_cast<int>(parts_.size()); }
  // The body of a humanoid bone, or null.
  Rigidbody* Body(HumanBone bone) const;
  float totalMass() const;
  Vec3 centerOfMass() const;

  // Sets every part moving at velocity while the whole spins at angularVelocity about the centre
  // of mass.
  void Launch(const Vec3& velocity, const Vec3& angularVelocity = Vec3(0.0f));
  // Gives the whole figure this change of momentum, shared by mass.
  void AddImpulse(const Vec3& impulse);
  // World distance between the two ends of a joint (0 when held together).
  float JointError(const RagdollJoint& joint) const;
  // Whether every part is asleep.
  bool IsSleeping() const;

 private:
  friend Ragdoll* BuildRagdoll(GameObject&, const HumanoidBones&, const RagdollSettings&);

  std::vector<RagdollPart> parts_;
  std::vector<RagdollJoint> joints_;
};

// Builds a ragdoll from the figure's humanoid bones, else its children, else the figure itself.
// A figure that is a ragdoll already is left as it is (with a log line) and its Ragdoll returned.
Ragdoll* BuildRagdoll(GameObject& figure, const RagdollSettings& settings = {});
// The same with the bones given (the ones that are null are left out).
Ragdoll* BuildRagdoll(GameObject& figure, const HumanoidBones& bones, const RagdollSettings& settings = {});

}  // namespace engine
