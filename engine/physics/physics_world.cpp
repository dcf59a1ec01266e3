#include "engine/physics/physics_world.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/ball_joint.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/narrow_phase.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rigidbody.hpp"

namespace engine {

namespace {

bool IsZero(const Vec3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

Quat Integrate(const Quat& q, const Vec3& w, float dt) {
  const Quat spin(0.0f, w.x, w.y, w.z);
  const Quat next = q + (spin * q) * (0.5f * dt);
  return glm::normalize(next);
}

int DepthOf(const Transform& t) {
  int depth = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++depth;
  return depth;
}

}  // namespace

PhysicsWorld::~PhysicsWorld() {
  for (Proxy& p : proxies_)
    if (p.collider) p.collider->proxy_ = -1;
  for (Rigidbody* b : bodies_)
    if (b) b->slot_ = -1;
  for (BallJoint* j : joints_)
    if (j) j->slot_ = -1;
}

void PhysicsWorld::Configure(const PhysicsSettings& wanted) {
  const PhysicsSettings defaults;
  PhysicsSettings s = wanted;
  auto check = [](auto& value, auto fallback, bool ok, const char* name) {
    if (ok) return;
    log::Warning(std::string("PhysicsSettings.") + name + ": " + std::to_string(value) +
                 " is out of range; using " + std::to_string(fallback));
    value = fallback;
  };
  check(s.contactOffset, defaults.contactOffset, s.contactOffset >= 0.0f, "contactOffset");
  check(s.penetrationSlop, defaults.penetrationSlop, s.penetrationSlop >= 0.0f, "penetrationSlop");
  check(s.positionCorrection, defaults.positionCorrection,
        s.positionCorrection >= 0.0f && s.positionCorrection <= 1.0f, "positionCorrection");
  check(s.solverIterations, defaults.solverIterations, s.solverIterations >= 1, "solverIterations");
  check(s.friction, defaults.friction, s.friction >= 0.0f, "friction");
  check(s.bounciness, defaults.bounciness, s.bounciness >= 0.0f && s.bounciness <= 1.0f, "bounciness");
  check(s.sleepSpeed, defaults.sleepSpeed, s.sleepSpeed >= 0.0f, "sleepSpeed");
  check(s.sleepTime, defaults.sleepTime, s.sleepTime > 0.0f, "sleepTime");
  check(s.maxAngularSpeed, defaults.maxAngularSpeed, s.maxAngularSpeed > 0.0f, "maxAngularSpeed");
  check(s.maxSweepDistance, defaults.maxSweepDistance, s.maxSweepDistance >= 0.0f, "maxSweepDistance");
  check(s.maxSweepSamples, defaults.maxSweepSamples, s.maxSweepSamples >= 1, "maxSweepSamples");
  settings_ = s;
}

// ---- registration --------------------------------------------------------------------------

void PhysicsWorld::Register(Collider& c) {
  if (c.proxy_ >= 0) return;
  std::uint32_t slot;
  if (!freeProxies_.empty()) {
    slot = freeProxies_.back();
    freeProxies_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(proxies_.size());
    proxies_.emplace_back();
  }
  proxies_[slot] = Proxy{&c, nextId_++, false, Vec3(0.0f)};
  c.proxy_ = static_cast<int>(slot);
  ++colliderCount_;
}

void PhysicsWorld::Unregister(Collider& c) {
  if (c.proxy_ < 0) return;
  const auto slot = static_cast<std::uint32_t>(c.proxy_);
  proxies_[slot].collider = nullptr;
  releasedProxies_.push_back(slot);  // reused from the next step on, never within one
  c.proxy_ = -1;
  --colliderCount_;
}

void PhysicsWorld::Register(Rigidbody& b) {
  if (b.slot_ >= 0) return;
  std::uint32_t slot;
  if (!freeBodies_.empty()) {
    slot = freeBodies_.back();
    freeBodies_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(bodies_.size());
    bodies_.push_back(nullptr);
  }
  bodies_[slot] = &b;
  b.slot_ = static_cast<int>(slot);
  ++bodyCount_;
}

void PhysicsWorld::Unregister(Rigidbody& b) {
  if (b.slot_ < 0) return;
  const auto slot = static_cast<std::uint32_t>(b.slot_);
  bodies_[slot] = nullptr;
  releasedBodies_.push_back(slot);
  b.slot_ = -1;
  --bodyCount_;
}

void PhysicsWorld::Register(BallJoint& j) {
  if (j.slot_ >= 0) return;
  std::uint32_t slot;
  if (!freeJoints_.empty()) {
    slot = freeJoints_.back();
    freeJoints_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(joints_.size());
    joints_.push_back(nullptr);
  }
  joints_[slot] = &j;
  j.slot_ = static_cast<int>(slot);
  ++jointCount_;
}

void PhysicsWorld::Unregister(BallJoint& j) {
  if (j.slot_ < 0) return;
  const auto slot = static_cast<std::uint32_t>(j.slot_);
  joints_[slot] = nullptr;
  releasedJoints_.push_back(slot);
  j.slot_ = -1;
  --jointCount_;
}

void PhysicsWorld::Forget(const GameObject& object) {
  for (const auto& c : object.components()) {
    if (auto* collider = dynamic_cast<Collider*>(c.get())) Unregister(*collider);
    if (auto* body = dynamic_cast<Rigidbody*>(c.get())) Unregister(*body);
    if (auto* joint = dynamic_cast<BallJoint*>(c.get())) Unregister(*joint);
  }
}

bool PhysicsWorld::ValidProxy(std::uint32_t slot, std::uint32_t id) const {
  return slot < proxies_.size() && proxies_[slot].collider && proxies_[slot].id == id;
}

void PhysicsWorld::ReleasePendingSlots() {
  freeProxies_.insert(freeProxies_.end(), releasedProxies_.begin(), releasedProxies_.end());
  releasedProxies_.clear();
  freeBodies_.insert(freeBodies_.end(), releasedBodies_.begin(), releasedBodies_.end());
  releasedBodies_.clear();
  freeJoints_.insert(freeJoints_.end(), releasedJoints_.begin(), releasedJoints_.end());
  releasedJoints_.clear();
}

// ---- the step ------------------------------------------------------------------------------

void PhysicsWorld::FixedStep(float dt) {
  if (dt <= 0.0f) return;
  ReleasePendingSlots();
  PrepareBodies(dt);
  ReadShapes(dt);
  broadPhase_.FindPairs(boxes_, candidates_);
  FindContacts();
  PrepareJoints();
  SolverSettings solver;
  solver.iterations = settings_.solverIterations;
  solver.friction = settings_.friction;
  solver.bounciness = settings_.bounciness;
  solver.slop = settings_.penetrationSlop;
  solver.correction = settings_.positionCorrection;
  impulses_.WarmStart(contacts_);
  SolveVelocities(bodyStates_, contacts_, jointRows_, solver, dt);
  impulses_.Store(contacts_);
  StoreJointImpulses();
  IntegrateBodies(dt);
  PushApart(bodyStates_, contacts_, solver);
  ProjectJoints(bodyStates_, jointRows_, settings_.solverIterations);
  WriteBodies();
  SleepOrWake(dt);
  pairs_.FinishStep(events_);
  Deliver();
}

void PhysicsWorld::PrepareBodies(float dt) {
  const std::size_t n = bodies_.size();
  bodySteps_.resize(n);
  bodyStates_.resize(n);
  writeOrder_.clear();
  islands_.resize(n);
  for (std::size_t i = 0; i < n; ++i) islands_[i] = static_cast<std::uint32_t>(i);
  const float sleepSpeed2 = settings_.sleepSpeed * settings_.sleepSpeed;
  for (std::size_t slot = 0; slot < n; ++slot) {
    BodyStep& step = bodySteps_[slot];
    BodyState& state = bodyStates_[slot];
    step = BodyStep{};
    state = BodyState{};
    Rigidbody* rb = bodies_[slot];
    step.body = rb;
    if (!rb) continue;
    const Transform& t = rb->transform();
    Vec3 origin = t.position();
    state.rotation = t.rotation();
    if (!IsZero(rb->centerOfMass))
      step.massOffset = glm::conjugate(state.rotation) * (t.TransformPoint(rb->centerOfMass) - origin);
    if (rb->moveToPosition_) origin = rb->targetPosition_;
    if (rb->moveToRotation_) state.rotation = rb->targetRotation_;
    state.position = IsZero(step.massOffset) ? origin : origin + state.rotation * step.massOffset;
    step.moved = rb->moveToPosition_ || rb->moveToRotation_;
    const bool asked = step.moved;
    step.placed = asked;
    rb->moveToPosition_ = rb->moveToRotation_ = false;

    if (rb->isKinematic) {
      state.velocity = rb->hasLastPosition_ ? (state.position - rb->lastPosition_) / dt : Vec3(0.0f);
    } else {
      step.dynamic = true;
      if (rb->sleeping_ && (asked || glm::dot(rb->velocity, rb->velocity) > sleepSpeed2 ||
                            glm::dot(rb->angularVelocity, rb->angularVelocity) > sleepSpeed2))
        rb->WakeUp();
      if (!rb->sleeping_) {
        step.awake = true;
        step.moved = true;
        const float inverseMass = 1.0f / rb->SafeMass();
        // Last step's inertia; a new body's is worked out from its colliders now.
        const float inverseInertia = rb->freezeRotation ? 0.0f : rb->inverseInertia();
        const Vec3 gravity = rb->useGravity ? Physics::gravity : Vec3(0.0f);
        Vec3 v = rb->velocity + (rb->acceleration_ + gravity) * dt + rb->velocityChange_;
        v /= 1.0f + std::max(rb->drag, 0.0f) * dt;
        Vec3 w = rb->angularVelocity + (rb->torque_ * dt + rb->angularImpulse_) * inverseInertia +
                 rb->angularAcceleration_ * dt + rb->angularVelocityChange_;
        w /= 1.0f + std::max(rb->angularDrag, 0.0f) * dt;
        const float spin = glm::length(w);
        if (spin > settings_.maxAngularSpeed) w *= settings_.maxAngularSpeed / spin;
        if (rb->freezeRotation) w = Vec3(0.0f);
        state.velocity = v;
        state.angularVelocity = w;
        state.inverseMass = inverseMass;
        state.inverseInertia = inverseInertia;
      }
    }
    rb->acceleration_ = rb->velocityChange_ = Vec3(0.0f);
    rb->torque_ = rb->angularImpulse_ = rb->angularAcceleration_ = rb->angularVelocityChange_ = Vec3(0.0f);
    rb->lastPosition_ = state.position;
    rb->hasLastPosition_ = true;
    if (step.moved) {
      step.depth = DepthOf(t);
      writeOrder_.push_back(static_cast<std::uint32_t>(slot));
    }
  }
  // Parents first, so that placing a parent does not carry off a child placed before it.
  std::sort(writeOrder_.begin(), writeOrder_.end(), [&](std::uint32_t a, std::uint32_t b) {
    return bodySteps_[a].depth != bodySteps_[b].depth ? bodySteps_[a].depth < bodySteps_[b].depth : a < b;
  });
  for (std::uint32_t slot : writeOrder_)
    if (bodySteps_[slot].placed) Place(slot);
}

void PhysicsWorld::Place(std::uint32_t slot) {
  const BodyState& state = bodyStates_[slot];
  bodies_[slot]->transform().SetPositionAndRotation(
      state.position - state.rotation * bodySteps_[slot].massOffset, state.rotation);
}

void PhysicsWorld::IntegrateBodies(float dt) {
  for (std::uint32_t slot : writeOrder_) {
    if (!bodySteps_[slot].awake) continue;
    BodyState& state = bodyStates_[slot];
    state.position += state.velocity * dt;
    if (!IsZero(state.angularVelocity)) state.rotation = Integrate(state.rotation, state.angularVelocity, dt);
  }
}

void PhysicsWorld::ReadShapes(float dt) {
  const std::size_t n = proxies_.size();
  steps_.resize(n);
  boxes_.resize(n);
  const float maxSweep2 = settings_.maxSweepDistance * settings_.maxSweepDistance;
  const float pad = settings_.contactOffset * 0.5f;
  for (std::size_t slot = 0; slot < n; ++slot) {
    Proxy& p = proxies_[slot];
    ProxyStep& step = steps_[slot];
    BroadBox& box = boxes_[slot];
    if (!p.collider) {
      step.live = false;
      box.live = false;
      continue;
    }
    const Collider& c = *p.collider;
    step.layer = c.gameObject().layer();
    if (!CollisionFilter::ValidLayer(step.layer))
      c.WarnOnce("Collider on '" + c.name() + "': layer " + std::to_string(step.layer) +
                 " is not in 0..31; it still collides, but no layer mask finds it");
    step.filterKey = c.filterKey_;
    step.shape = c.worldShape();
    step.trigger = c.isTrigger;
    step.live = true;
    const Rigidbody* rb = c.attachedRigidbody();
    step.body =
        rb && rb->slot_ >= 0 && static_cast<std::size_t>(rb->slot_) < bodySteps_.size() ? rb->slot_ : -1;

    step.motion = p.hasLastCenter ? step.shape.center - p.lastCenter : Vec3(0.0f);
    if (glm::dot(step.motion, step.motion) > maxSweep2) step.motion = Vec3(0.0f);
    p.lastCenter = step.shape.center;
    p.hasLastCenter = true;

    const Bounds bounds = ShapeBounds(step.shape);
    Vec3 lo = bounds.min(), hi = bounds.max();
    if (!IsZero(step.motion)) {
      lo = glm::min(lo, lo - step.motion);
      hi = glm::max(hi, hi - step.motion);
    }
    if (!step.trigger) {
      lo -= Vec3(pad);
      hi += Vec3(pad);
    }
    // A dynamic body reaches as far as its velocity takes it this step: contacts ahead of it
    // are found before it gets there.
    step.reach = 0.0f;
    if (step.body >= 0 && bodySteps_[static_cast<std::size_t>(step.body)].awake) {
      const Vec3 ahead = bodyStates_[static_cast<std::size_t>(step.body)].velocity * dt;
      lo = glm::min(lo, lo + ahead);
      hi = glm::max(hi, hi + ahead);
      step.reach = glm::length(ahead);
    }
    box = BroadBox{lo, hi, true, step.body < 0};  // static colliders never meet each other

    if (step.body >= 0) {
      BodyStep& owner = bodySteps_[static_cast<std::size_t>(step.body)];
      if (owner.dynamic) {
        if (owner.hasExtent)
          owner.extent.Encapsulate(bounds);
        else
          owner.extent = bounds;
        owner.hasExtent = true;
      }
    }
  }
  // A scalar inertia from the size of each dynamic body's colliders (that of a solid box).
  for (std::size_t slot = 0; slot < bodySteps_.size(); ++slot) {
    BodyStep& step = bodySteps_[slot];
    if (!step.body || !step.dynamic) continue;
    const Vec3 e = step.hasExtent ? step.extent.extents : Vec3(0.5f);
    const Vec3 middle = step.hasExtent ? step.extent.center : bodyStates_[slot].position;
    step.radius = Distance(middle, bodyStates_[slot].position) + glm::length(e);
    step.body->inverseInertia_ = Rigidbody::InverseInertiaOf(step.body->SafeMass(), e);
    step.body->hasInertia_ = true;
    if (step.awake && !step.body->freezeRotation)
      bodyStates_[slot].inverseInertia = step.body->inverseInertia_;
  }
}

bool PhysicsWorld::SweptOverlap(const ProxyStep& a, const ProxyStep& b) const {
  const Vec3 relative = a.motion - b.motion;
  const float distance = glm::length(relative);
  const float spacing = std::max(0.5f * (ShapeThickness(a.shape) + ShapeThickness(b.shape)), 1e-3f);
  const int samples = std::min(static_cast<int>(std::ceil(distance / spacing)), settings_.maxSweepSamples);
  for (int k = 1; k < samples; ++k) {
    const float back = 1.0f - static_cast<float>(k) / static_cast<float>(samples);
    if (Overlap(Translated(a.shape, -a.motion * back), Translated(b.shape, -b.motion * back))) return true;
  }
  return false;
}

void PhysicsWorld::FindContacts() {
  pairs_.BeginStep();
  contacts_.clear();
  for (const IndexPair& pair : candidates_) {
    const ProxyStep& a = steps_[pair.a];
    const ProxyStep& b = steps_[pair.b];
    if (a.body < 0 && b.body < 0) continue;  // two static colliders never meet
    if (a.body == b.body) continue;          // parts of one body do not meet each other
    if (!filter_.MayTouch(a.layer, a.filterKey, b.layer, b.filterKey)) continue;
    const std::uint32_t idA = proxies_[pair.a].id, idB = proxies_[pair.b].id;
    if (a.trigger || b.trigger) {
      bool touching = Overlap(a.shape, b.shape);
      if (!touching && (!IsZero(a.motion) || !IsZero(b.motion)) && !pairs_.Touched(idA, idB))
        touching = SweptOverlap(a, b);
      if (touching) pairs_.Add(idA, pair.a, idB, pair.b, true);
      continue;
    }
    Contact contact;
    if (!Collide(a.shape, b.shape, settings_.contactOffset + a.reach + b.reach, contact)) continue;
    const bool touching = contact.depth >= -settings_.contactOffset;
    if (touching) pairs_.Add(idA, pair.a, idB, pair.b, false);
    AddSolidContact(pair.a, pair.b, contact, touching);
  }
}

void PhysicsWorld::AddSolidContact(std::uint32_t i, std::uint32_t j, const Contact& contact, bool touching) {
  const int ba = steps_[i].body, bb = steps_[j].body;
  auto dynamic = [&](int b) { return b >= 0 && bodySteps_[static_cast<std::size_t>(b)].dynamic; };
  auto awake = [&](int b) { return dynamic(b) && bodySteps_[static_cast<std::size_t>(b)].awake; };
  if (!dynamic(ba) && !dynamic(bb)) return;  // nothing here is pushed
  // Dynamic bodies that touch sleep and wake together: one resting on another would otherwise
  // wake it every step, its velocity still holding that step's gravity.
  if (touching && dynamic(ba) && dynamic(bb))
    Join(static_cast<std::uint32_t>(ba), static_cast<std::uint32_t>(bb));
  for (int b : {ba, bb}) {
    if (!dynamic(b) || !touching) continue;
    BodyStep& step = bodySteps_[static_cast<std::size_t>(b)];
    ++step.contacts;
    if (!step.awake && Moving(b == ba ? bb : ba)) step.woken = true;
  }
  if (!awake(ba) && !awake(bb)) return;
  const std::uint64_t pairKey = (std::uint64_t{proxies_[i].id} << 32) | proxies_[j].id;
  for (int k = 0; k < contact.pointCount; ++k) {
    SolverContact c;
    c.a = ba;
    c.b = bb;
    c.normal = contact.normal;
    c.depth = contact.depths[k];
    c.point = contact.points[k];
    c.pushOut = k == 0 ? contact.depth : 0.0f;
    c.pair = pairKey;
    contacts_.push_back(c);
  }
}

bool PhysicsWorld::Moving(int b) const {
  if (b < 0) return false;
  const BodyStep& step = bodySteps_[static_cast<std::size_t>(b)];
  if (step.dynamic && !step.awake) return false;
  const BodyState& state = bodyStates_[static_cast<std::size_t>(b)];
  const float limit = settings_.sleepSpeed * settings_.sleepSpeed;
  return glm::dot(state.velocity, state.velocity) > limit ||
         glm::dot(state.angularVelocity, state.angularVelocity) > limit;
}

// ---- joints --------------------------------------------------------------------------------

std::uint32_t PhysicsWorld::Island(std::uint32_t body) {
  while (islands_[body] != body) {
    islands_[body] = islands_[islands_[body]];
    body = islands_[body];
  }
  return body;
}

void PhysicsWorld::Join(std::uint32_t a, std::uint32_t b) {
  a = Island(a);
  b = Island(b);
  if (a != b) islands_[std::max(a, b)] = std::min(a, b);
}

void PhysicsWorld::PrepareJoints() {
  jointRows_.clear();
  jointOfRow_.clear();
  const std::size_t n = bodySteps_.size();
  auto slotOf = [n](const Rigidbody* body) {
    return body && body->slot_ >= 0 && static_cast<std::size_t>(body->slot_) < n ? body->slot_ : -1;
  };
  for (std::size_t slot = 0; slot < joints_.size(); ++slot) {
    BallJoint* joint = joints_[slot];
    if (!joint) continue;
    const int a = slotOf(joint->body());
    if (a < 0) {
      if (!joint->warned_)
        log::Warning("BallJoint on '" + joint->name() +
                     "': no enabled Rigidbody on its object; it holds nothing");
      joint->warned_ = true;
      continue;
    }
    if (!joint->IsWorking()) continue;  // its connected body is gone or switched off
    const Rigidbody* other = joint->ConnectedBodyIfAny();
    const int b = slotOf(other);
    if ((other && b < 0) || b == a) continue;
    BodyStep& sa = bodySteps_[static_cast<std::size_t>(a)];
    BodyStep* sb = b >= 0 ? &bodySteps_[static_cast<std::size_t>(b)] : nullptr;
    if (sa.dynamic && sb && sb->dynamic) Join(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b));
    if (!sa.awake && !(sb && sb->awake)) continue;
    // A sleeping end is held still this step, and woken after it if the other end moves.
    if (sa.dynamic && !sa.awake && Moving(b)) sa.woken = true;
    if (sb && sb->dynamic && !sb->awake && Moving(a)) sb->woken = true;

    SolverJoint row;
    row.a = a;
    row.b = b;
    const BodyState& stateA = bodyStates_[static_cast<std::size_t>(a)];
    row.localA = glm::conjugate(stateA.rotation) * (joint->WorldAnchor() - stateA.position);
    if (b >= 0) {
      const BodyState& stateB = bodyStates_[static_cast<std::size_t>(b)];
      row.localB = glm::conjugate(stateB.rotation) * (joint->WorldConnectedAnchor() - stateB.position);
    } else {
      row.localB = joint->WorldConnectedAnchor();
    }
    row.impulse = joint->impulse_;
    row.damping = joint->damping;
    if (!(row.damping >= 0.0f)) {
      if (!joint->warned_)
        log::Warning("BallJoint on '" + joint->name() + "': damping " + std::to_string(joint->damping) +
                     " is below 0; using 0");
      joint->warned_ = true;
      row.damping = 0.0f;
    }
    jointRows_.push_back(row);
    jointOfRow_.push_back(static_cast<std::uint32_t>(slot));
  }
}

void PhysicsWorld::StoreJointImpulses() {
  for (std::size_t k = 0; k < jointRows_.size(); ++k)
    if (BallJoint* joint = joints_[jointOfRow_[k]]) joint->impulse_ = jointRows_[k].impulse;
}

// ---- after the step ------------------------------------------------------------------------

void PhysicsWorld::WriteBodies() {
  for (std::uint32_t slot : writeOrder_) {
    const BodyStep& step = bodySteps_[slot];
    if (!step.awake) continue;
    const BodyState& state = bodyStates_[slot];
    Rigidbody& rb = *step.body;
    Place(slot);
    rb.lastPosition_ = state.position;
    rb.velocity = state.velocity;
    rb.angularVelocity = state.angularVelocity;
  }
}

// Bodies joined by joints or touching each other form an island that sleeps when all of its
// awake bodies have been still long enough, and wakes whole when any of it is woken or loses
// its support.
void PhysicsWorld::SleepOrWake(float dt) {
  const float still2 = settings_.sleepSpeed * settings_.sleepSpeed;
  const std::size_t n = bodySteps_.size();
  restless_.assign(n, 0);
  wake_.assign(n, 0);
  for (std::size_t slot = 0; slot < n; ++slot) {
    const BodyStep& step = bodySteps_[slot];
    if (!step.body || !step.dynamic) continue;
    Rigidbody& rb = *step.body;
    const std::uint32_t island = Island(static_cast<std::uint32_t>(slot));
    if (step.awake) {
      // Still: no point of it moves faster than the sleep speed, its turning counted at the
      // furthest point of its colliders (a thin limb twisting slowly is still).
      const float turning = glm::length(rb.angularVelocity) * step.radius;
      const bool still = glm::dot(rb.velocity, rb.velocity) < still2 && turning * turning < still2;
      rb.stillTime_ = still ? rb.stillTime_ + dt : 0.0f;
      if (rb.stillTime_ < settings_.sleepTime) restless_[island] = 1;
    } else if (step.woken || (rb.sleptResting_ && step.contacts == 0)) {
      wake_[island] = 1;
    }
  }
  for (std::size_t slot = 0; slot < n; ++slot) {
    const BodyStep& step = bodySteps_[slot];
    if (!step.body || !step.dynamic) continue;
    Rigidbody& rb = *step.body;
    const std::uint32_t island = Island(static_cast<std::uint32_t>(slot));
    const bool stayAwake = restless_[island] || wake_[island];
    if (step.awake && !stayAwake) {
      rb.Sleep();
      rb.sleptResting_ = step.contacts > 0;
    } else if (!step.awake && stayAwake) {
      rb.WakeUp();
    }
  }
}

// ---- which pairs may touch ---------------------------------------------------------------

bool PhysicsWorld::MayTouch(const Collider& a, const Collider& b) const {
  return filter_.MayTouch(a.gameObject().layer(), a.filterKey_, b.gameObject().layer(), b.filterKey_);
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  if (&a == &b) {
    log::Warning("Physics.IgnoreCollision: '" + a.name() + "' given twice; a collider never touches itself");
    return;
  }
  if (!ignore && !GetIgnoreCollision(a, b)) return;
  if (a.filterKey_ == CollisionFilter::kNoKey) a.filterKey_ = filter_.NewKey();
  if (b.filterKey_ == CollisionFilter::kNoKey) b.filterKey_ = filter_.NewKey();
  filter_.SetPairIgnored(a.filterKey_, b.filterKey_, ignore);
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
  return &a != &b && filter_.PairIgnored(a.filterKey_, b.filterKey_);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!CollisionFilter::ValidLayer(a) || !CollisionFilter::ValidLayer(b)) {
    log::Warning("Physics.IgnoreLayerCollision: layers " + std::to_string(a) + " and " + std::to_string(b) +
                 " are not both in 0..31; nothing changes");
    return;
  }
  filter_.SetLayersIgnored(a, b, ignore);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const { return !filter_.LayersCollide(a, b); }

void PhysicsWorld::ForgetIgnores(Collider& c) {
  if (c.filterKey_ == CollisionFilter::kNoKey) return;
  filter_.Forget(c.filterKey_);
  c.filterKey_ = CollisionFilter::kNoKey;
}

// ---- messages ------------------------------------------------------------------------------

void PhysicsWorld::Deliver() {
  for (std::size_t i = 0; i < events_.size(); ++i) {
    const PairEvent e = events_[i];
    Send(e.slotA, e.idA, e.slotB, e.idB, e.kind);
    Send(e.slotB, e.idB, e.slotA, e.idA, e.kind);
  }
}

void PhysicsWorld::Send(std::uint32_t slot, std::uint32_t id, std::uint32_t otherSlot, std::uint32_t otherId,
                        ContactKind kind) {
  Engine& engine = Engine::Get();
  auto still = [&] {  // handlers may have removed or ignored either collider
    return ValidProxy(slot, id) && ValidProxy(otherSlot, otherId) &&
           MayTouch(*proxies_[slot].collider, *proxies_[otherSlot].collider);
  };
  if (!still()) return;
  Collider* self = proxies_[slot].collider;
  engine.SendContact(self->gameObject(), kind, *proxies_[otherSlot].collider);
  if (!still()) return;
  self = proxies_[slot].collider;
  const Rigidbody* body = self->attachedRigidbody();
  if (body && &body->gameObject() != &self->gameObject())
    engine.SendContact(body->gameObject(), kind, *proxies_[otherSlot].collider);
}

void PhysicsWorld::TouchingPairs(std::vector<std::pair<const Collider*, const Collider*>>& out) const {
  out.clear();
  pairs_.ForEach([&](std::uint32_t a, std::uint32_t b) {
    out.emplace_back(proxies_[a].collider, proxies_[b].collider);
  });
}

// ---- queries -------------------------------------------------------------------------------

template <class Fn>
void PhysicsWorld::ForEachCandidate(LayerMask mask, bool queryTriggers, Fn&& fn) const {
  for (std::size_t slot = 0; slot < proxies_.size(); ++slot) {
    Collider* c = proxies_[slot].collider;
    if (!c || (!queryTriggers && c->isTrigger)) continue;
    if (!(mask & LayerBit(c->gameObject().layer()))) continue;  // layers outside 0..31 match no mask
    fn(slot, *c);
  }
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                           LayerMask mask, bool queryTriggers) const {
  const float length = glm::length(direction);
  if (!(length > 1e-9f) || !std::isfinite(length)) {
    log::Warning("Physics.Raycast: the direction has no length; nothing is hit");
    return false;
  }
  if (!(maxDistance > 0.0f)) return false;
  const Vec3 dir = direction / length;
  float best = maxDistance;
  bool found = false;
  ForEachCandidate(mask, queryTriggers, [&](std::size_t, Collider& c) {
    const WorldShape shape = c.worldShape();
    if (ShapeBounds(shape).IntersectRay(origin, dir, best) < 0.0f) return;
    RayHitInfo info;
    if (!RaycastShape(shape, origin, dir, best, info)) return;
    if (found && info.distance >= best) return;
    found = true;
    best = info.distance;
    hit.point = info.point;
    hit.normal = info.normal;
    hit.distance = info.distance;
    hit.collider = &c;
  });
  return found;
}

void PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                              std::vector<RaycastHit>& out, LayerMask mask, bool queryTriggers) const {
  out.clear();
  const float length = glm::length(direction);
  if (!(length > 1e-9f) || !std::isfinite(length)) {
    log::Warning("Physics.RaycastAll: the direction has no length; nothing is hit");
    return;
  }
  if (!(maxDistance > 0.0f)) return;
  const Vec3 dir = direction / length;
  ForEachCandidate(mask, queryTriggers, [&](std::size_t, Collider& c) {
    const WorldShape shape = c.worldShape();
    if (ShapeBounds(shape).IntersectRay(origin, dir, maxDistance) < 0.0f) return;
    RayHitInfo info;
    if (RaycastShape(shape, origin, dir, maxDistance, info))
      out.push_back(RaycastHit{info.point, info.normal, info.distance, &c});
  });
  std::stable_sort(out.begin(), out.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

void PhysicsWorld::OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out,
                                 LayerMask mask, bool queryTriggers) const {
  out.clear();
  if (radius < 0.0f) {
    log::Warning("Physics.OverlapSphere: negative radius " + std::to_string(radius) + "; using 0");
    radius = 0.0f;
  }
  const WorldShape sphere = WorldShape::Sphere(center, radius);
  const Bounds sphereBounds = ShapeBounds(sphere);
  ForEachCandidate(mask, queryTriggers, [&](std::size_t, Collider& c) {
    const WorldShape shape = c.worldShape();
    if (sphereBounds.Intersects(ShapeBounds(shape)) && Overlap(sphere, shape)) out.push_back(&c);
  });
}

int PhysicsWorld::OverlapSphere(const Vec3& center, float radius, std::span<Collider*> out, LayerMask mask,
                                bool queryTriggers) const {
  if (radius < 0.0f) {
    log::Warning("Physics.OverlapSphere: negative radius " + std::to_string(radius) + "; using 0");
    radius = 0.0f;
  }
  const WorldShape sphere = WorldShape::Sphere(center, radius);
  const Bounds sphereBounds = ShapeBounds(sphere);
  std::size_t count = 0;
  ForEachCandidate(mask, queryTriggers, [&](std::size_t, Collider& c) {
    if (count >= out.size()) return;
    const WorldShape shape = c.worldShape();
    if (sphereBounds.Intersects(ShapeBounds(shape)) && Overlap(sphere, shape)) out[count++] = &c;
  });
  return static_cast<int>(count);
}

}  // namespace engine
