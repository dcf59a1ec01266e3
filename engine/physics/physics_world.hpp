// The physics system: the colliders and bodies that take part, the fixed step and the queries.
//
// Each fixed step:
//   1. bodies move: kinematic ones to where MovePosition asked (or where their Transform was
//      put); dynamic ones gain the step's gravity and forces;
//   2. every registered collider's world shape is read afresh;
//   3. a grid over the shapes' bounds (swept over the step's motion) finds candidate pairs;
//   4. exact tests decide which pairs touch; dynamic bodies' velocities are limited so that no
//      solid contact closes more than its gap and no ball joint comes apart, then they move, are
//      pushed out of overlaps and have their joints pulled together;
//   5. bodies still for long enough fall asleep, those joined or touching each other all at once;
//   6. the touching pairs are diffed against the last step's and the messages delivered.
//
// Message rules: a pair is only looked at when at least one collider has an attached body (and
// not both the same one), their layers collide and the pair is not ignored (collision_filter.hpp).
// Either collider a trigger: trigger messages; both solid: collision messages. The first step of
// a contact gives Enter then Stay, later steps Stay, the step after it ends Exit. A pair that
// loses a collider (disabled, deactivated, destroyed) or comes to be ignored (itself or its
// layers) is dropped with no Exit. Each message goes to the components of both colliders'
// objects and to the object of a collider's body when that is an ancestor. All of a step's
// messages are collected first and delivered in the order their pairs began; before each
// delivery both colliders are checked to be still there and not ignored, so handlers may
// disable, destroy or ignore anything.
//
// Fast movers: a pair that did not touch last step and does not touch now is also tested at
// points along the step's motion, when a trigger is involved; a body that crosses a thin
// trigger within one step gets one Enter (and Stay) and, the step after, one Exit.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/physics/broad_phase.hpp"
#include "engine/physics/collision_filter.hpp"
#include "engine/physics/contact_solver.hpp"
#include "engine/physics/joint_solver.hpp"
#include "engine/physics/narrow_phase.hpp"
#include "engine/physics/pair_tracker.hpp"
#include "engine/physics/raycast_hit.hpp"
#include "engine/physics/shapes.hpp"

namespace engine {

class BallJoint;
class Collider;
class Rigidbody;

struct PhysicsSettings {
  float contactOffset = 0.01f;      // solid shapes nearer than this touch
  float penetrationSlop = 0.005f;   // resting overlap left alone
  float positionCorrection = 0.8f;  // share of the rest of an overlap pushed out per step
  int solverIterations = 8;
  float friction = 0.5f;
  float bounciness = 0.0f;
  float sleepSpeed = 0.05f;        // a body none of whose points moves faster than this...
  float sleepTime = 0.5f;          // ...for this long falls asleep
  float maxAngularSpeed = 50.0f;   // radians per second
  float maxSweepDistance = 10.0f;  // longer moves in one step are teleports and are not swept
  int maxSweepSamples = 64;
};

class PhysicsWorld final : public EngineSystem {
 public:
  PhysicsWorld() = default;
  ~PhysicsWorld() override;

  // Replaces the settings; a bad value is logged and its default used.
  void Configure(const PhysicsSettings& settings);
  const PhysicsSettings& settings() const { return settings_; }

  void FixedStep(float dt) override;
  void Forget(const GameObject& object) override;

  // Called by the components' OnEnable and OnDisable.
  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void Register(Rigidbody& body);
  void Unregister(Rigidbody& body);
  void Register(BallJoint& joint);
  void Unregister(BallJoint& joint);

  // Queries see the colliders where they are now. Directions need not be unit length.
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit, LayerMask mask,
               bool queryTriggers) const;
  // Every hit along the ray, nearest first.
  void RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, std::vector<RaycastHit>& out,
                  LayerMask mask, bool queryTriggers) const;
  // Colliders overlapping the sphere, in registration order.
  void OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out, LayerMask mask,
                     bool queryTriggers) const;
  // The same into a caller's buffer; returns how many were written (at most its size).
  int OverlapSphere(const Vec3& center, float radius, std::span<Collider*> out, LayerMask mask,
                    bool queryTriggers) const;

  // Keeps the two colliders from touching (no contacts, no messages), or lets them again. It
  // lasts while both exist, enabled or not; a pair touching now is dropped without an exit.
  // Queries still see both.
  void IgnoreCollision(Collider& a, Collider& b, bool ignore);
  bool GetIgnoreCollision(const Collider& a, const Collider& b) const;
  // The same for every collider on layer a against every one on layer b (a may equal b).
  // Layers outside 0..31 always collide; asking to change them is logged and does nothing.
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool GetIgnoreLayerCollision(int a, int b) const;
  // Called when a collider is destroyed: its ignored pairs go with it.
  void ForgetIgnores(Collider& collider);

  std::size_t ColliderCount() const { return colliderCount_; }
  std::size_t BodyCount() const { return bodyCount_; }
  std::size_t JointCount() const { return jointCount_; }
  // Pairs touching after the last step.
  std::size_t TouchingPairCount() const { return pairs_.TouchingCount(); }
  // The pairs touching after the last step, in the order they began.
  void TouchingPairs(std::vector<std::pair<const Collider*, const Collider*>>& out) const;
  // Collider pairs kept apart by IgnoreCollision.
  std::size_t IgnoredPairCount() const { return filter_.IgnoredPairCount(); }
  // Pairs the broad phase passed to the exact tests in the last step.
  std::size_t CandidatePairCount() const { return candidates_.size(); }

 private:
  struct Proxy {
    Collider* collider = nullptr;
    std::uint32_t id = 0;
    bool hasLastCenter = false;
    Vec3 lastCenter{0.0f};
  };
  struct ProxyStep {
    WorldShape shape;
    Vec3 motion{0.0f};   // how far the shape moved since the last step (zero for teleports)
    float reach = 0.0f;  // how far its dynamic body moves this step
    int body = -1;       // body slot, -1 when static
    int layer = 0;
    std::uint32_t filterKey = CollisionFilter::kNoKey;
    bool trigger = false;
    bool live = false;
  };
  struct BodyStep {
    Rigidbody* body = nullptr;
    bool dynamic = false;
    bool awake = false;
    bool moved = false;   // its Transform needs writing
    bool placed = false;  // MovePosition or MoveRotation put it somewhere at the start
    bool woken = false;   // something touched it: wake it after the step
    int contacts = 0;
    int depth = 0;          // number of ancestors, to write parents first
    Vec3 massOffset{0.0f};  // from the Transform's origin to the centre of mass, unturned
    Bounds extent;          // of its colliders, for the inertia
    bool hasExtent = false;
    float radius = 0.0f;  // from its centre of mass to the furthest corner of extent
  };

  template <class Fn>
  void ForEachCandidate(LayerMask mask, bool queryTriggers, Fn&& fn) const;
  bool ValidProxy(std::uint32_t slot, std::uint32_t id) const;
  void ReleasePendingSlots();
  void PrepareBodies(float dt);
  void IntegrateBodies(float dt);
  void Place(std::uint32_t slot);  // writes a body's state to its Transform
  void ReadShapes(float dt);
  void FindContacts();
  bool SweptOverlap(const ProxyStep& a, const ProxyStep& b) const;
  void AddSolidContact(std::uint32_t i, std::uint32_t j, const Contact& contact, bool touching);
  bool Moving(int body) const;
  void PrepareJoints();
  void StoreJointImpulses();
  std::uint32_t Island(std::uint32_t body);
  void Join(std::uint32_t a, std::uint32_t b);
  void WriteBodies();
  void SleepOrWake(float dt);
  bool MayTouch(const Collider& a, const Collider& b) const;
  void Deliver();
  void Send(std::uint32_t slot, std::uint32_t id, std::uint32_t otherSlot, std::uint32_t otherId,
            ContactKind kind);

  PhysicsSettings settings_;
  std::vector<Proxy> proxies_;
  std::vector<std::uint32_t> freeProxies_, releasedProxies_;
  std::vector<Rigidbody*> bodies_;
  std::vector<std::uint32_t> freeBodies_, releasedBodies_;
  std::vector<BallJoint*> joints_;
  std::vector<std::uint32_t> freeJoints_, releasedJoints_;
  std::uint32_t nextId_ = 1;
  std::size_t colliderCount_ = 0, bodyCount_ = 0, jointCount_ = 0;

  // Working storage of a step, kept between steps to avoid allocating.
  std::vector<ProxyStep> steps_;
  std::vector<BroadBox> boxes_;
  std::vector<IndexPair> candidates_;
  std::vector<BodyStep> bodySteps_;
  std::vector<BodyState> bodyStates_;
  std::vector<std::uint32_t> writeOrder_;
  std::vector<SolverContact> contacts_;
  std::vector<SolverJoint> jointRows_;
  std::vector<std::uint32_t> jointOfRow_;      // the joint slot of each row
  std::vector<std::uint32_t> islands_;         // per body slot: union-find parent over joints and contacts
  std::vector<std::uint8_t> restless_, wake_;  // per island root, while deciding sleep
  ImpulseCache impulses_;
  std::vector<PairEvent> events_;
  GridBroadPhase broadPhase_;
  PairTracker pairs_;
  CollisionFilter filter_;
};

}  // namespace engine
