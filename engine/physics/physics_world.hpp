// The physics system: the colliders and bodies that take part, the fixed step and the queries.
//
// Each fixed step:
//   1. bodies move (body_stepper.hpp): kinematic ones to where MovePosition asked (or where
//      their Transform was put); dynamic ones gain the step's gravity and forces;
//   2. each collider's world shape is read, and worked out again only when its Transform chain
//      or its values changed; a collider whose box left its fat box moves in the broad phase.
//      Colliders with a body are read every step; static ones (no body) only when the
//      transforms' stamps show that something at or above them changed (static_proxy_tree.hpp),
//      when their settings were assigned (collider_value.hpp), in the step after they moved,
//      and when a body came or went or their parents changed (who carries whom may have);
//   3. the broad phase (broad_phase.hpp) reports the new candidate pairs of what moved; the
//      world keeps its candidate pairs from step to step and drops those whose fat boxes part;
//   4. exact tests decide which candidate pairs touch (a pair neither of whose shapes changed,
//      with no awake dynamic body, keeps last step's answer); dynamic bodies' velocities are
//      limited so that no solid contact closes more than its gap and no ball joint comes apart,
//      then they move, are pushed out of overlaps and have their joints pulled together;
//   5. bodies still for long enough fall asleep, those joined or touching each other all at once;
//   6. the touching pairs are compared with the last step's and the messages delivered.
//
// Message rules: a pair is only looked at when at least one collider has an attached body (and
// not both the same one), their layers collide and the pair is not ignored (collision_filter.hpp).
// Either collider a trigger: trigger messages; both solid: collision messages. The first step of
// a contact gives Enter then Stay, later steps Stay, the step after it ends Exit. A pair that
// loses a collider (disabled, deactivated, destroyed) or comes to be ignored (itself or its
// layers) is dropped with no Exit. Each message goes to the components of both colliders'
// objects and to the object of a collider's body when that is an ancestor. All of a step's
// messages are collected first and delivered in the order their pairs began (pairs beginning in
// the same step in the order their colliders were registered); before each delivery both
// colliders are checked to be still there and not ignored, so handlers may disable, destroy or
// ignore anything.
//
// Fast movers: a pair that did not touch last step and does not touch now is also tested at
// points along the step's motion, when a trigger is involved; a body that crosses a thin
// trigger within one step gets one Enter (and Stay) and, the step after, one Exit.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/physics/body_stepper.hpp"
#include "engine/physics/broad_phase.hpp"
#include "engine/physics/collision_filter.hpp"
#include "engine/physics/id_pool.hpp"
#include "engine/physics/physics_settings.hpp"
#include "engine/physics/raycast_hit.hpp"
#include "engine/physics/shapes.hpp"
#include "engine/physics/static_proxy_tree.hpp"
#include "engine/physics/u64_map.hpp"

namespace engine {

class BallJoint;
class Collider;
class Rigidbody;

class PhysicsWorld final : public EngineSystem {
 public:
  PhysicsWorld() = default;
  ~PhysicsWorld() override;

  // Replaces the settings; a bad value is logged and its default used.
  void Configure(const PhysicsSettings& settings);
  const PhysicsSettings& settings() const { return settings_; }
  // Gravity alone; a value that is not finite is logged and nothing changes.
  void SetGravity(const Vec3& gravity);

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

  std::size_t ColliderCount() const { return proxies_.size(); }
  std::size_t BodyCount() const { return bodies_.size(); }
  std::size_t JointCount() const { return joints_.size(); }
  // Pairs touching after the last step.
  std::size_t TouchingPairCount() const { return touching_.size(); }
  // The pairs touching after the last step, in the order they began.
  void TouchingPairs(std::vector<std::pair<const Collider*, const Collider*>>& out) const;
  // Collider pairs kept apart by IgnoreCollision.
  std::size_t IgnoredPairCount() const { return filter_.IgnoredPairCount(); }
  // Pairs whose fat boxes overlapped in the last step.
  std::size_t CandidatePairCount() const { return pairIndex_.size(); }
  // Exact tests made in the last step (candidates whose answer could have changed).
  std::size_t ExactTestCount() const { return exactTests_; }

 private:
  struct Proxy {
    Collider* collider = nullptr;
    GameObject* object = nullptr;  // the collider's, for the layer, the transform and the messages
    GameObject* bodyObject = nullptr;  // its body's when that is an ancestor's, as last read
    int body = -1;                     // its body's slot, as last read
    std::uint64_t bodyHierarchy = 0, bodyAttachment = 0;  // the clocks body and bodyObject were read at
    Vec3 motion{0.0f};         // how far the shape moved since the last step (zero for teleports)
    Vec3 lastCenter{0.0f};
    std::uint64_t shapeVersion = 0;  // the collider's shape this was read from
    float reach = 0.0f;        // how far its dynamic body moves this step
    bool read = false;     // shape, box and lastCenter hold something
  };
  // What the pair loop reads of a proxy, one per slot beside the proxies and packed, so that a
  // pair costs two short reads rather than visits to both proxies, the broad phase and the bodies;
  // the shapes the tests read sit packed beside them (shapes_).
  struct PairView {
    BroadBox box;              // the shape's box, swept over its motion and reach, padded if solid
    int body = -1;             // body slot, -1 when static
    int layer = 0;
    std::uint32_t filterKey = CollisionFilter::kNoKey;
    std::uint32_t refitStep = 0;  // the step its fat box was last set afresh
    bool trigger = false;
    bool changed = false;  // its shape changed this step
    bool awake = false;    // its body is dynamic and awake this step
    bool moving = false;   // its shape moved since the last step (motion is not zero)
  };
  struct alignas(32) Pair {  // two to a cache line
    PoolId a, b;  // a was registered first
    bool live = false;
    bool touching = false, trigger = false;  // after the last step
    bool now = false, nowTrigger = false;    // this step
    bool known = false;       // answer below holds for the shapes as they are
    bool knownTrigger = false;
    bool answer = false;
    bool swept = false;  // the answer came from the sweep
    bool listed = false;  // in begun_
    bool parted = false;  // lost a collider or its fat boxes parted: goes once it no longer touches
  };
  struct PairEvent {
    ContactKind kind;
    PoolId a, b;
  };

  template <class Fn>
  void ForEachCandidate(LayerMask mask, bool queryTriggers, Fn&& fn) const;
  template <class Fn>
  void ForEachOverlap(const Vec3& center, float radius, LayerMask mask, bool queryTriggers, Fn&& fn) const;
  void ReadProxies(float dt);
  void ReadProxy(std::uint32_t slot, float dt, std::uint64_t hierarchy, std::uint64_t attachment);
  bool StaticUnchanged(std::uint32_t slot) const;
  void SortProxies();
  void AddPair(std::uint32_t a, std::uint32_t b);
  void FindContacts();
  bool Evaluate(Pair& pair, const PairView& a, const PairView& b);
  bool SweptOverlap(const WorldShape& a, const Vec3& aMotion, const WorldShape& b, const Vec3& bMotion) const;
  void FinishPairs();
  void FreePair(std::uint32_t index);
  void CompactPairs();
  bool MayTouch(const Collider& a, const Collider& b) const;
  void Deliver();
  void Send(PoolId self, PoolId other, ContactKind kind);
  static std::uint64_t PairKey(PoolId a, PoolId b) { return (std::uint64_t{a.generation} << 32) | b.generation; }

  PhysicsSettings settings_;
  IdPool<Proxy> proxies_;
  std::vector<PairView> views_;  // by proxy slot
  std::vector<WorldShape> shapes_;  // by proxy slot: the collider's shape as last read, packed for the tests
  std::uint32_t step_ = 0;       // counts the steps, for PairView::refitStep
  IdPool<Rigidbody*> bodies_;
  IdPool<BallJoint*> joints_;
  BodyStepper stepper_;
  BroadPhase broadPhase_;
  CollisionFilter filter_;

  // Which proxies a step reads: those with a body every step, the static ones from the tree
  // and their values. Sorted again after every step that read them all.
  std::vector<std::uint32_t> bodied_, static_;
  StaticProxyTree staticTree_;
  std::vector<std::uint32_t> reading_;  // this step's, in slot order
  std::vector<std::uint32_t> again_;    // static proxies that moved: read next step too
  std::vector<std::uint32_t> changed_;  // proxies whose changed flag is set
  bool sorted_ = false;                 // the lists above hold every registered proxy
  std::uint64_t readClock_ = 0;         // Transform::ChangeClock() after the last read
  std::uint64_t readValues_ = 0;        // ColliderValues::Clock() after the last read
  std::uint64_t readHierarchy_ = 0, readAttachment_ = 0;

  // Candidate pairs, kept between steps; pairIndex_ finds one by its colliders' generations.
  std::vector<Pair> pairs_;
  std::vector<std::uint32_t> freePairs_;
  std::vector<std::uint32_t> pairMoves_;  // CompactPairs' old index -> new
  U64Map pairIndex_;
  std::vector<std::uint32_t> touching_, nextTouching_;  // touching pairs in the order they began
  std::vector<std::uint32_t> begun_;                     // pairs that begin touching this step
  std::vector<std::uint32_t> meeting_;                   // FindContacts' pairs to test
  std::vector<PairEvent> events_;
  bool handlerRan_ = false;  // a message handler has run in this step's delivery
  std::size_t exactTests_ = 0;
};

}  // namespace engine
