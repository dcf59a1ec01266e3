#include "engine/fx/ragdoll.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/narrow_phase.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace engine {

namespace {

// Where a part is built from, before it has a body.
struct Plan {
  Transform* transform = nullptr;
  int bone = -1;
  int parent = -1;  // plan index of the part it hangs from
  bool madeCollider = false;
  Collider* collider = nullptr;
};

// The bone whose pivot a limb reaches towards.
int NextBone(HumanBone bone) {
  switch (bone) {
    case HumanBone::Hips:
      return static_cast<int>(HumanBone::Spine);
    case HumanBone::Spine:
      return static_cast<int>(HumanBone::Head);
    case HumanBone::LeftUpperArm:
      return static_cast<int>(HumanBone::LeftLowerArm);
    case HumanBone::RightUpperArm:
      return static_cast<int>(HumanBone::RightLowerArm);
    case HumanBone::LeftUpperLeg:
      return static_cast<int>(HumanBone::LeftLowerLeg);
    case HumanBone::RightUpperLeg:
      return static_cast<int>(HumanBone::RightLowerLeg);
    default:
      return -1;
  }
}

RagdollSettings Validated(const RagdollSettings& in) {
  RagdollSettings s = in;
  const RagdollSettings d;
  auto fix = [](const char* field, float& value, float fallback, bool ok) {
    if (ok) return;
    log::Warning(std::string("Ragdoll: ") + field + " " + std::to_string(value) + " is out of range; using " +
                 std::to_string(fallback));
    value = fallback;
  };
  fix("totalMass", s.totalMass, d.totalMass, s.totalMass > 0.0f && std::isfinite(s.totalMass));
  fix("limbThickness", s.limbThickness, d.limbThickness, s.limbThickness > 0.0f && s.limbThickness <= 1.0f);
  fix("partRadius", s.partRadius, d.partRadius, s.partRadius > 0.0f && std::isfinite(s.partRadius));
  fix("drag", s.drag, d.drag, s.drag >= 0.0f);
  fix("angularDrag", s.angularDrag, d.angularDrag, s.angularDrag >= 0.0f);
  fix("jointDamping", s.jointDamping, d.jointDamping, s.jointDamping >= 0.0f);
  return s;
}

Collider* OwnCollider(GameObject& object) {
  for (const auto& c : object.components())
    if (auto* collider = dynamic_cast<Collider*>(c.get()); collider && collider->enabled()) return collider;
  return nullptr;
}

float MaxComponent(const Vec3& v) { return std::max(v.x, std::max(v.y, v.z)); }

// A capsule from the part's pivot to the world point end.
Collider* MakeLimb(Transform& t, const Vec3& end, float thickness) {
  const Vec3 pivot = t.position();
  const float length = Distance(pivot, end);
  const Vec3 scale = glm::max(glm::abs(t.lossyScale()), Vec3(1e-4f));
  const Vec3 local = t.InverseTransformPoint(end);
  int axis = 0;
  for (int k = 1; k < 3; ++k)
    if (std::abs(local[k]) * scale[k] > std::abs(local[axis]) * scale[axis]) axis = k;
  auto* capsule = t.gameObject().AddComponent<CapsuleCollider>();
  capsule->direction = axis;
  capsule->center = local * 0.5f;
  capsule->radius = thickness * length / std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  capsule->height = std::max(length / scale[axis], 2.0f * capsule->radius);
  return capsule;
}

Collider* MakeBall(Transform& t, const Vec3& worldCenter, float worldRadius) {
  auto* sphere = t.gameObject().AddComponent<SphereCollider>();
  sphere->center = t.InverseTransformPoint(worldCenter);
  sphere->radius = worldRadius / std::max(MaxComponent(glm::abs(t.lossyScale())), 1e-4f);
  return sphere;
}

// Fits a collider to a part that has none.
Collider* MakeCollider(std::vector<Plan>& plans, std::size_t i, const HumanoidBones& bones,
                       const RagdollSettings& s) {
  Plan& plan = plans[i];
  Transform& t = *plan.transform;
  if (t.gameObject().GetComponent<MeshRenderer>()) return t.gameObject().AddComponent<BoxCollider>();

  const Vec3 pivot = t.position();
  if (plan.bone == static_cast<int>(HumanBone::Hips)) {
    // The pelvis: a ball as wide as the hips and reaching up to the spine. A limb to the spine
    // alone would be a sliver far lighter than the legs it holds, which the joints cannot steady.
    auto bonePosition = [&](HumanBone b, Vec3& at) {
      const Transform* bone = bones.bones[static_cast<std::size_t>(b)];
      if (bone) at = bone->position();
      return bone != nullptr;
    };
    Vec3 left, right, spine;
    float radius = 0.0f;
    Vec3 center = pivot;
    if (bonePosition(HumanBone::LeftUpperLeg, left) && bonePosition(HumanBone::RightUpperLeg, right))
      radius = 0.5f * Distance(left, right);
    if (bonePosition(HumanBone::Spine, spine)) {
      radius = std::max(radius, 0.5f * Distance(pivot, spine));
      center = (pivot + spine) * 0.5f;
    }
    if (radius > 1e-3f) return MakeBall(t, center, radius);
  }
  if (plan.bone >= 0) {
    const int next = NextBone(static_cast<HumanBone>(plan.bone));
    if (next >= 0 && bones.bones[static_cast<std::size_t>(next)]) {
      const Vec3 end = bones.bones[static_cast<std::size_t>(next)]->position();
      if (Distance(pivot, end) > 1e-3f) return MakeLimb(t, end, s.limbThickness);
    }
    if (plan.parent >= 0) {
      const Vec3 from = plans[static_cast<std::size_t>(plan.parent)].transform->position();
      const float reach = Distance(from, pivot);
      if (reach > 1e-3f) {
        const Vec3 along = (pivot - from) / reach;
        if (plan.bone == static_cast<int>(HumanBone::Head)) {
          const float r = 0.35f * reach;
          return MakeBall(t, pivot + along * r, r);
        }
        return MakeLimb(t, pivot + along * (0.9f * reach), s.limbThickness);  // a forearm or shin
      }
    }
  } else if (t.childCount() > 0) {
    const Vec3 end = t.GetChild(0)->position();
    if (Distance(pivot, end) > 1e-3f) return MakeLimb(t, end, s.limbThickness);
  }
  return MakeBall(t, pivot, s.partRadius);
}

float Volume(const Collider& c) {
  const Vec3 size = c.bounds().size();
  return std::max(size.x * size.y * size.z, 1e-6f);
}

// How far apart two parts' colliders are (0 when they touch).
float Gap(const Collider& a, const Collider& b) {
  const WorldShape sa = a.worldShape();
  const WorldShape sb = b.worldShape();
  const Vec3 onA = ShapeClosestPoint(sa, sb.center);
  return Distance(onA, ShapeClosestPoint(sb, onA));
}

// Parts without bones form a tree from the largest one, each joining the nearest part already
// in it, so that a figure of loose children hangs together the way it stands.
void LinkNearest(std::vector<Plan>& plans) {
  const std::size_t n = plans.size();
  std::size_t first = 0;
  for (std::size_t i = 1; i < n; ++i)
    if (Volume(*plans[i].collider) > Volume(*plans[first].collider)) first = i;
  std::vector<bool> linked(n, false);
  linked[first] = true;
  plans[first].parent = -1;
  for (std::size_t added = 1; added < n; ++added) {
    float best = 0.0f;
    std::size_t from = n, to = n;
    for (std::size_t a = 0; a < n; ++a) {
      if (!linked[a]) continue;
      for (std::size_t b = 0; b < n; ++b) {
        if (linked[b]) continue;
        const float gap = Gap(*plans[a].collider, *plans[b].collider);
        if (to == n || gap < best) best = gap, from = a, to = b;
      }
    }
    linked[to] = true;
    plans[to].parent = static_cast<int>(from);
  }
}

// The two ends of a shape along its longest axis (a sphere's are its centre).
void Ends(const WorldShape& s, Vec3& first, Vec3& second) {
  first = second = s.center;
  if (s.kind == ShapeKind::Capsule) {
    first = s.SegmentStart() - s.direction * s.radius;
    second = s.SegmentEnd() + s.direction * s.radius;
  } else if (s.kind == ShapeKind::Box) {
    int k = 0;
    for (int i = 1; i < 3; ++i)
      if (s.halfExtents[i] > s.halfExtents[k]) k = i;
    first = s.center - s.axes[k] * s.halfExtents[k];
    second = s.center + s.axes[k] * s.halfExtents[k];
  }
}

// Where a part is joined to the part it hangs from: at the end of the part that faces away
// from its own limb below (a shoulder at the top of the upper arm, not beside it), else at the
// end nearest the parent; the joint sits midway between that end and the parent's surface.
Vec3 JointPoint(const Collider& parent, const Collider& child, const Collider* below) {
  const WorldShape ps = parent.worldShape();
  const WorldShape cs = child.worldShape();
  Vec3 a, b;
  Ends(cs, a, b);
  Vec3 end;
  if (below) {
    const Vec3 next = below->worldShape().center;
    end = Distance(a, next) >= Distance(b, next) ? a : b;
  } else {
    end = Distance(a, ShapeClosestPoint(ps, a)) <= Distance(b, ShapeClosestPoint(ps, b)) ? a : b;
  }
  const Vec3 onChild = ShapeClosestPoint(cs, ShapeClosestPoint(ps, end));
  const Vec3 onParent = ShapeClosestPoint(ps, onChild);
  return (onParent + onChild) * 0.5f;
}

void TagTree(Transform& t, const std::string& tag) {
  if (OwnCollider(t.gameObject())) t.gameObject().SetTag(tag);
  for (Transform* child : t.children()) TagTree(*child, tag);
}

// Switches off bodies and colliders of the figure that are outside every part.
void SwitchOffTheRest(Transform& t, const std::vector<Plan>& plans) {
  for (const Plan& p : plans)
    if (p.transform == &t) return;  // a part keeps its own tree
  for (const auto& c : t.gameObject().components()) {
    if (auto* body = dynamic_cast<Rigidbody*>(c.get()); body && body->enabled()) body->SetEnabled(false);
    if (auto* collider = dynamic_cast<Collider*>(c.get()); collider && collider->enabled())
      collider->SetEnabled(false);
  }
  for (Transform* child : t.children()) SwitchOffTheRest(*child, plans);
}

// The switched-on colliders of a part's tree, leaving out the trees of other parts under it.
void PartColliders(Transform& t, const std::vector<RagdollPart>& parts, bool top,
                   std::vector<Collider*>& out) {
  if (!top)
    for (const RagdollPart& p : parts)
      if (&p.object->transform() == &t) return;
  for (const auto& c : t.gameObject().components())
    if (auto* collider = dynamic_cast<Collider*>(c.get()); collider && collider->enabled())
      out.push_back(collider);
  for (Transform* child : t.children()) PartColliders(*child, parts, false, out);
}

// The parts of one figure never touch each other: their contacts would fight the joints.
void IgnoreEachOther(const std::vector<RagdollPart>& parts) {
  std::vector<std::vector<Collider*>> colliders(parts.size());
  for (std::size_t i = 0; i < parts.size(); ++i)
    PartColliders(parts[i].object->transform(), parts, true, colliders[i]);
  for (std::size_t a = 0; a < parts.size(); ++a)
    for (std::size_t b = a + 1; b < parts.size(); ++b)
      for (Collider* ca : colliders[a])
        for (Collider* cb : colliders[b]) Physics::IgnoreCollision(*ca, *cb);
}

}  // namespace

// ---- building -------------------------------------------------------------------------------

Ragdoll* BuildRagdoll(GameObject& figure, const RagdollSettings& settings) {
  if (auto* existing = figure.GetComponent<Ragdoll>()) {
    log::Warning("Ragdoll: '" + figure.name() + "' is a ragdoll already; left as it is");
    return existing;
  }
  const HumanoidBones bones = FindHumanoidBones(figure.transform());
  return BuildRagdoll(figure, bones.IsHumanoid() ? bones : HumanoidBones{}, settings);
}

Ragdoll* BuildRagdoll(GameObject& figure, const HumanoidBones& bones, const RagdollSettings& settingsIn) {
  if (auto* existing = figure.GetComponent<Ragdoll>()) {
    log::Warning("Ragdoll: '" + figure.name() + "' is a ragdoll already; left as it is");
    return existing;
  }
  const RagdollSettings s = Validated(settingsIn);
  Transform& root = figure.transform();

  // 1. Which objects become parts, and which part each hangs from.
  std::vector<Plan> plans;
  std::array<int, kHumanBoneCount> planOfBone{};
  planOfBone.fill(-1);
  for (std::size_t b = 0; b < kHumanBoneCount; ++b) {
    Transform* t = bones.bones[b];
    if (!t || !(t == &root || t->IsChildOf(root))) continue;
    planOfBone[b] = static_cast<int>(plans.size());
    plans.push_back({t, static_cast<int>(b)});
  }
  if (plans.empty()) {
    for (Transform* child : root.children()) plans.push_back({child, -1});
    if (plans.empty()) plans.push_back({&root, -1});
  }
  for (std::size_t i = 0; i < plans.size(); ++i) {
    Plan& p = plans[i];
    if (p.bone >= 0) {
      // The nearest bone up the chain that is a part: a missing spine hangs the head on the hips.
      HumanBone up = static_cast<HumanBone>(p.bone);
      while (up != HumanBone::Hips && p.parent < 0) {
        up = HumanBoneParent(up);
        p.parent = planOfBone[static_cast<std::size_t>(up)];
      }
      if (p.parent == static_cast<int>(i)) p.parent = -1;
    }
    if (p.parent < 0 && i > 0) p.parent = 0;  // a bone with no bone above it hangs from the first
  }

  // 2. Parts side by side under the figure, each with a collider and the tag.
  for (Plan& p : plans)
    if (p.transform != &root && p.transform->parent() != &root) p.transform->SetParent(&root, true);
  SwitchOffTheRest(root, plans);
  for (std::size_t i = 0; i < plans.size(); ++i) {
    Plan& p = plans[i];
    p.collider = OwnCollider(p.transform->gameObject());
    if (!p.collider) {
      p.collider = MakeCollider(plans, i, bones, s);
      p.madeCollider = true;
    }
  }
  if (plans.front().bone < 0) LinkNearest(plans);
  for (Plan& p : plans) {
    p.transform->gameObject().SetTag(s.tag);
    TagTree(*p.transform, s.tag);
  }

  // 3. Bodies, masses shared by size.
  float volume = 0.0f;
  for (const Plan& p : plans) volume += Volume(*p.collider);
  auto* doll = figure.AddComponent<Ragdoll>();
  doll->parts_.reserve(plans.size());
  for (const Plan& p : plans) {
    GameObject& object = p.transform->gameObject();
    auto* body = object.GetComponent<Rigidbody>();
    if (!body) body = object.AddComponent<Rigidbody>();
    body->SetEnabled(true);
    body->isKinematic = false;
    body->useGravity = true;
    body->freezeRotation = false;
    body->mass = s.totalMass * Volume(*p.collider) / volume;
    body->drag = s.drag;
    body->angularDrag = s.angularDrag;
    // A limb turns about its middle, not about the joint its pivot sits at.
    body->centerOfMass = p.transform->InverseTransformPoint(p.collider->bounds().center);
    doll->parts_.push_back({&object, body, p.collider, p.bone});
  }
  IgnoreEachOther(doll->parts_);

  // 4. Joints where the parts meet.
  for (std::size_t i = 0; i < plans.size(); ++i) {
    const Plan& p = plans[i];
    if (p.parent < 0) continue;
    const Plan& parent = plans[static_cast<std::size_t>(p.parent)];
    const Collider* below = nullptr;  // the limb part hanging from this one, if any
    if (p.bone >= 0)
      for (const Plan& other : plans)
        if (other.parent == static_cast<int>(i) && other.bone == NextBone(static_cast<HumanBone>(p.bone)))
          below = other.collider;
    const Vec3 at = JointPoint(*parent.collider, *p.collider, below);
    const RagdollPart& hanging = doll->parts_[i];
    auto* joint = hanging.object->AddComponent<BallJoint>();
    joint->connectedBody = doll->parts_[static_cast<std::size_t>(p.parent)].body;
    joint->anchor = p.transform->InverseTransformPoint(at);
    joint->connectedAnchor = parent.transform->InverseTransformPoint(at);
    joint->damping = s.jointDamping;
    doll->joints_.push_back(
        {p.parent, static_cast<int>(i), joint->connectedAnchor, joint->anchor, Ref<BallJoint>(joint)});
  }

  doll->Launch(s.velocity, s.angularVelocity);
  return doll;
}

// ---- the ragdoll ----------------------------------------------------------------------------

Rigidbody* Ragdoll::Body(HumanBone bone) const {
  for (const RagdollPart& p : parts_)
    if (p.bone == static_cast<int>(bone)) return p.body.Get();
  return nullptr;
}

float Ragdoll::totalMass() const {
  float m = 0.0f;
  for (const RagdollPart& p : parts_)
    if (Rigidbody* b = p.body.Get()) m += b->mass;
  return m;
}

Vec3 Ragdoll::centerOfMass() const {
  Vec3 sum(0.0f);
  float m = 0.0f;
  for (const RagdollPart& p : parts_)
    if (Rigidbody* b = p.body.Get()) {
      sum += b->worldCenterOfMass() * b->mass;
      m += b->mass;
    }
  return m > 0.0f ? sum / m : transform().position();
}

void Ragdoll::Launch(const Vec3& velocity, const Vec3& angularVelocity) {
  const Vec3 com = centerOfMass();
  for (const RagdollPart& p : parts_)
    if (Rigidbody* b = p.body.Get()) {
      b->velocity = velocity + glm::cross(angularVelocity, b->worldCenterOfMass() - com);
      b->angularVelocity = angularVelocity;
      b->WakeUp();
    }
}

void Ragdoll::AddImpulse(const Vec3& impulse) {
  const float m = totalMass();
  if (m <= 0.0f) return;
  for (const RagdollPart& p : parts_)
    if (Rigidbody* b = p.body.Get()) b->AddForce(impulse / m, ForceMode::VelocityChange);
}

float Ragdoll::JointError(const RagdollJoint& joint) const {
  Rigidbody* a = parts_[static_cast<std::size_t>(joint.parent)].body.Get();
  Rigidbody* b = parts_[static_cast<std::size_t>(joint.child)].body.Get();
  if (!a || !b) return 0.0f;
  return Distance(a->transform().TransformPoint(joint.parentAnchor),
                  b->transform().TransformPoint(joint.childAnchor));
}

bool Ragdoll::IsSleeping() const {
  for (const RagdollPart& p : parts_)
    if (Rigidbody* b = p.body.Get(); b && !b->IsSleeping()) return false;
  return true;
}

}  // namespace engine
