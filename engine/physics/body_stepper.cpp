/*
 * Runs the bodies' part of one step on arrays indexed by pool slot. Prepare resets those arrays
 * and fills steps_, states_ and writeOrder_; the contact and joint calls then add solver rows and
 * link islands. Solve works on states_, WriteBodies copies the result to the bodies and their
 * Transforms, and SleepOrWake judges the velocities just written. Extents must be gathered before
 * FinishInertia, and FinishInertia must run before Solve for the solver to use this step's
 * inertia. Only carried_, impulses_ and the step count carry meaning from one step to the next.
 */
#include "engine/physics/body_stepper.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/ball_joint.hpp"
#include "engine/physics/rigidbody.hpp"

namespace engine {

namespace {

constexpr std::size_t kReadAhead = 4;  // bodies

bool IsZero(const Vec3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

Quat Turned(const Quat& q, const Vec3& w, float dt) {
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

// Precondition: dt is above 0, because ReadBody divides a kinematic body's move by it.
void BodyStepper::Prepare(IdPool<Rigidbody*>& bodies, const PhysicsSettings& settings, float dt, bool joints) {
  settings_ = settings;
  // Raised before any slot is marked, so the first step is 1 and a waiting mark of 0 can mean
  // none.
  ++stepCount_;
  contacts_.clear();
  const std::size_t n = bodies.capacity();
  steps_.resize(n);
  states_.resize(n);
  // Unlike steps_ and states_, which are reset slot by slot below, existing entries here keep
  // their values.
  carried_.resize(n);
  writeOrder_.clear();
  waiting_.clear();
  islands_.resize(n);
  // Each body starts as the root of its own island; Join merges them as contacts and joints
  // arrive.
  for (std::size_t i = 0; i < n; ++i) islands_[i] = static_cast<std::uint32_t>(i);
  // A kinematic body that was not asked to move matters to dynamic bodies and joints only; with
  // none of those in the world all it needs is its position noted for the next step's velocity.
  bool needed = joints;
  for (std::size_t slot = 0; slot < n; ++slot) {
    // The bodies lie all over the heap: their memory is asked for a few ahead, so that the
    // waits for it overlap.
    if (slot + kReadAhead < n && bodies.Live(static_cast<std::uint32_t>(slot + kReadAhead)))
      __builtin_prefetch(reinterpret_cast<const char*>(bodies[static_cast<std::uint32_t>(slot + kReadAhead)]) +
                         sizeof(Component));
    steps_[slot] = BodyStep{};
    states_[slot] = BodyState{};
    Rigidbody* rb = bodies.Live(static_cast<std::uint32_t>(slot)) ? bodies[static_cast<std::uint32_t>(slot)] : nullptr;
    steps_[slot].body = rb;
    if (!rb) continue;
    Carried& carried = carried_[slot];
    const std::uint32_t generation = bodies.IdAt(static_cast<std::uint32_t>(slot)).generation;
    // A changed generation means the slot has a new occupant. Clearing hasLast stops it from
    // getting a velocity measured from the previous body's last position.
    if (carried.generation != generation) carried = Carried{generation, false, 0, Vec3(0.0f), &rb->transform()};
    const bool asked = rb->moveToPosition_ || rb->moveToRotation_;
    // A body with an offset centre of mass cannot wait: ReadWaiting notes the Transform's
    // position, which equals the centre of mass only when the offset is zero.
    if (rb->isKinematic && !asked && IsZero(rb->centerOfMass)) {
      waiting_.push_back(static_cast<std::uint32_t>(slot));
    } else {
      needed = needed || asked || !rb->isKinematic;
      ReadBody(static_cast<std::uint32_t>(slot), *rb, dt);
    }
    if (rb->forced_) {  // used up, or ignored by a kinematic body
      rb->acceleration_ = rb->velocityChange_ = Vec3(0.0f);
      rb->torque_ = rb->angularImpulse_ = rb->angularAcceleration_ = rb->angularVelocityChange_ = Vec3(0.0f);
      rb->forced_ = false;
    }
  }
  // All are read before any is placed, as the ones read above were.
  if (needed) {
    for (std::uint32_t slot : waiting_) ReadBody(slot, *steps_[slot].body, dt);
    waiting_.clear();
  } else {
    // The mark holds this step's number, so ReadWaiting acts on it once and ignores slots that
    // were read here.
    for (std::uint32_t slot : waiting_) carried_[slot].waiting = stepCount_;
  }
  // Parents first, so that placing a parent does not carry off a child placed before it.
  std::sort(writeOrder_.begin(), writeOrder_.end(), [&](std::uint32_t a, std::uint32_t b) {
    // Equal depths fall back to the slot number, which makes the order fully determined although
    // std::sort is not stable.
    return steps_[a].depth != steps_[b].depth ? steps_[a].depth < steps_[b].depth : a < b;
  });
  // Awake bodies that were not asked to move are in the list too, but they are written only after
  // the solver, in WriteBodies.
  for (std::uint32_t slot : writeOrder_)
    if (steps_[slot].placed) Place(slot);
}

// Fills the slot's BodyStep and BodyState from the body and its Transform. The state's position is
// the centre of mass, not the Transform's origin, and Place converts it back.
void BodyStepper::ReadBody(std::uint32_t slot, Rigidbody& body, float dt) {
  Rigidbody* rb = &body;
  BodyStep& step = steps_[slot];
  BodyState& state = states_[slot];
  Carried& carried = carried_[slot];
  const float sleepSpeed2 = settings_.sleepSpeed * settings_.sleepSpeed;
  const Transform& t = *carried.transform;
  Vec3 origin = t.position();
  state.rotation = t.rotation();
  // Uses the rotation the Transform has now, so it must come before a MoveRotation target replaces
  // state.rotation below.
  if (!IsZero(rb->centerOfMass))
    step.massOffset = glm::conjugate(state.rotation) * (t.TransformPoint(rb->centerOfMass) - origin);
  if (rb->moveToPosition_) origin = rb->targetPosition_;
  if (rb->moveToRotation_) state.rotation = rb->targetRotation_;
  // With a target of (5, 0, 0), no rotation and a mass offset of (0, 1, 0), the state's position
  // becomes (5, 1, 0).
  state.position = IsZero(step.massOffset) ? origin : origin + state.rotation * step.massOffset;
  step.moved = rb->moveToPosition_ || rb->moveToRotation_;
  const bool asked = step.moved;
  step.placed = asked;
  if (asked) rb->moveToPosition_ = rb->moveToRotation_ = false;
  if (rb->isKinematic) {
    // A move of 0.1 in a step of 0.02 counts as a speed of 5. The first step has no earlier
    // position to compare with, so the velocity is zero.
    state.velocity = carried.hasLast ? (state.position - carried.lastPosition) / dt : Vec3(0.0f);
  } else {
    step.dynamic = true;
    // A sleeping body also wakes when its velocity was set above the sleep speed. This comes
    // before the sleeping_ test below, so that a body woken here can take part in this step.
    if (rb->sleeping_ && (asked || glm::dot(rb->velocity, rb->velocity) > sleepSpeed2 ||
                          glm::dot(rb->angularVelocity, rb->angularVelocity) > sleepSpeed2))
      rb->WakeUp();
    if (!rb->sleeping_) {
      step.awake = true;
      step.moved = true;
      const float inverseMass = 1.0f / rb->SafeMass();
      // Last step's inertia; a new body's is worked out from its colliders now.
      const float inverseInertia = rb->freezeRotation ? 0.0f : rb->inverseInertia();
      const Vec3 gravity = rb->useGravity ? settings_.gravity : Vec3(0.0f);
      // Accelerations are scaled by dt, while velocityChange_ is added whole.
      Vec3 v = rb->velocity + (rb->acceleration_ + gravity) * dt + rb->velocityChange_;
      // Dividing slows the body without ever reversing it, however large drag times dt is: drag 2
      // and dt 0.5 halve the velocity. Negative drag counts as 0.
      v /= 1.0f + std::max(rb->drag, 0.0f) * dt;
      // Torque and angular impulse pass through the inertia; the angular acceleration and velocity
      // change do not, so they act the same on any body.
      Vec3 w = rb->angularVelocity + (rb->torque_ * dt + rb->angularImpulse_) * inverseInertia +
               rb->angularAcceleration_ * dt + rb->angularVelocityChange_;
      w /= 1.0f + std::max(rb->angularDrag, 0.0f) * dt;
      const float spin = glm::length(w);
      // Scales the whole vector, keeping the axis: a spin of 20 under a limit of 10 is halved.
      if (spin > settings_.maxAngularSpeed) w *= settings_.maxAngularSpeed / spin;
      // The zero inverse inertia above stops torques only; a spin already in angularVelocity has
      // to be cleared here.
      if (rb->freezeRotation) w = Vec3(0.0f);
      state.velocity = v;
      state.angularVelocity = w;
      state.inverseMass = inverseMass;
      state.inverseInertia = inverseInertia;
    }
  }
  carried.lastPosition = state.position;
  carried.hasLast = true;
  // Tells ReadWaiting that the position is already noted.
  carried.waiting = 0;
  if (step.moved) {
    step.depth = DepthOf(t);
    writeOrder_.push_back(slot);
  }
}

void BodyStepper::ReadWaiting(std::uint32_t slot) {
  Carried& carried = carried_[slot];
  if (carried.waiting != stepCount_) return;
  carried.lastPosition = carried.transform->position();
  carried.hasLast = true;
  carried.waiting = 0;
}

void BodyStepper::FinishWaiting() {
  for (std::uint32_t slot : waiting_) ReadWaiting(slot);
  waiting_.clear();
}

// Undoes the mass offset added in ReadBody: a centre of mass at (5, 1, 0) with an unturned offset
// of (0, 1, 0) puts the origin at (5, 0, 0).
void BodyStepper::Place(std::uint32_t slot) {
  const BodyState& state = states_[slot];
  carried_[slot].transform->SetPositionAndRotation(
      state.position - state.rotation * steps_[slot].massOffset, state.rotation);
}

// Moves awake bodies by the velocities the solver has just limited, so it must follow
// SolveVelocities. Sleeping and kinematic bodies keep their state.
void BodyStepper::Integrate(float dt) {
  for (std::uint32_t slot : writeOrder_) {
    if (!steps_[slot].awake) continue;
    BodyState& state = states_[slot];
    state.position += state.velocity * dt;
    if (!IsZero(state.angularVelocity)) state.rotation = Turned(state.rotation, state.angularVelocity, dt);
  }
}

Vec3 BodyStepper::Ahead(int body, float dt) const {
  return Awake(body) ? states_[static_cast<std::size_t>(body)].velocity * dt : Vec3(0.0f);
}

void BodyStepper::AddExtent(int body, const Bounds& bounds) {
  if (!Dynamic(body)) return;
  BodyStep& owner = steps_[static_cast<std::size_t>(body)];
  // The first box replaces the default one. Encapsulating into that zero-size box at the world
  // origin would stretch the extent all the way to the origin.
  if (owner.hasExtent)
    owner.extent.Encapsulate(bounds);
  else
    owner.extent = bounds;
  owner.hasExtent = true;
}

void BodyStepper::FinishInertia() {
  // A scalar inertia from the size of each dynamic body's colliders (that of a solid box).
  for (std::size_t slot = 0; slot < steps_.size(); ++slot) {
    BodyStep& step = steps_[slot];
    if (!step.body || !step.dynamic) continue;
    // A body without colliders is treated as a unit cube about its centre of mass. The extents are
    // those of a world-aligned box, so the inertia can change as the body turns.
    const Vec3 e = step.hasExtent ? step.extent.extents : Vec3(0.5f);
    const Vec3 middle = step.hasExtent ? step.extent.center : states_[slot].position;
    // An upper bound on the distance to the furthest corner, by the triangle inequality. With the
    // middle 1 away along x and extents of 1, it gives 2.73 where the corner is 2.45 away.
    step.radius = Distance(middle, states_[slot].position) + glm::length(e);
    step.body->inverseInertia_ = Rigidbody::InverseInertiaOf(step.body->SafeMass(), e);
    step.body->hasInertia_ = true;
    // Replaces the value ReadBody took from the body; a frozen body keeps its 0.
    if (step.awake && !step.body->freezeRotation)
      states_[slot].inverseInertia = step.body->inverseInertia_;
  }
}

void BodyStepper::AddSolidContact(int ba, int bb, std::uint64_t pairKey, const Contact& contact, bool touching) {
  auto dynamic = [&](int b) { return b >= 0 && steps_[static_cast<std::size_t>(b)].dynamic; };
  auto awake = [&](int b) { return dynamic(b) && steps_[static_cast<std::size_t>(b)].awake; };
  if (!dynamic(ba) && !dynamic(bb)) return;  // nothing here is pushed
  // Dynamic bodies that touch sleep and wake together: one resting on another would otherwise
  // wake it every step, its velocity still holding that step's gravity.
  if (touching && dynamic(ba) && dynamic(bb))
    Join(static_cast<std::uint32_t>(ba), static_cast<std::uint32_t>(bb));
  // Sleeping bodies are counted as well, because SleepOrWake takes a count of 0 as lost support
  // for a body that fell asleep resting.
  for (int b : {ba, bb}) {
    if (!dynamic(b) || !touching) continue;
    BodyStep& step = steps_[static_cast<std::size_t>(b)];
    ++step.contacts;
    if (!step.awake && Moving(b == ba ? bb : ba)) step.woken = true;
  }
  // Joining and counting come before this return on purpose of the sleep logic: two sleeping
  // bodies need no solver rows, but still need their shared island and contact counts.
  if (!awake(ba) && !awake(bb)) return;
  for (int k = 0; k < contact.pointCount; ++k) {
    SolverContact c;
    c.a = ba;
    c.b = bb;
    c.normal = contact.normal;
    c.depth = contact.depths[k];
    c.point = contact.points[k];
    // The full depth goes on the first point only: four points of a contact 0.1 deep carry 0.1, 0,
    // 0 and 0, not 0.1 each.
    c.pushOut = k == 0 ? contact.depth : 0.0f;
    c.pair = pairKey;
    contacts_.push_back(c);
  }
}

bool BodyStepper::Moving(int b) const {
  if (b < 0) return false;
  const BodyStep& step = steps_[static_cast<std::size_t>(b)];
  if (step.dynamic && !step.awake) return false;
  const BodyState& state = states_[static_cast<std::size_t>(b)];
  const float limit = settings_.sleepSpeed * settings_.sleepSpeed;
  return glm::dot(state.velocity, state.velocity) > limit ||
         glm::dot(state.angularVelocity, state.angularVelocity) > limit;
}

// Finds the root while halving the path: with 5 under 3 under 1, looking up 5 links it straight to
// 1. Join links larger roots under smaller ones, so a parent is never larger than its child and
// the walk ends.
std::uint32_t BodyStepper::Island(std::uint32_t body) {
  while (islands_[body] != body) {
    islands_[body] = islands_[islands_[body]];
    body = islands_[body];
  }
  return body;
}

void BodyStepper::Join(std::uint32_t a, std::uint32_t b) {
  a = Island(a);
  b = Island(b);
  if (a != b) islands_[std::max(a, b)] = std::min(a, b);
}

void BodyStepper::PrepareJoints(IdPool<BallJoint*>& joints) {
  jointRows_.clear();
  jointOfRow_.clear();
  const std::size_t n = steps_.size();
  auto slotOf = [n](const Rigidbody* body) {
    // A body whose index lies beyond the arrays sized in Prepare has no state this step and is
    // treated as having no slot.
    return body && body->id_ && body->id_.index < n ? static_cast<int>(body->id_.index) : -1;
  };
  for (std::uint32_t slot = 0; slot < joints.capacity(); ++slot) {
    if (!joints.Live(slot)) continue;
    BallJoint* joint = joints[slot];
    const int a = slotOf(joint->body());
    if (a < 0) {
      if (!joint->warned_)
        log::Warning("BallJoint on '" + joint->name() +
                     "': no enabled Rigidbody on its object; it holds nothing");
      // The damping check below shares this flag, so a joint that has logged one warning does not
      // log the other while it is set.
      joint->warned_ = true;
      continue;
    }
    if (!joint->IsWorking()) continue;  // its connected body is gone or switched off
    const Rigidbody* other = joint->ConnectedBodyIfAny();
    const int b = slotOf(other);
    // No connected body leaves b at -1 and ties the joint to the world; a connected body without a
    // slot gives -1 too, and must be skipped rather than mistaken for that.
    if ((other && b < 0) || b == a) continue;
    BodyStep& sa = steps_[static_cast<std::size_t>(a)];
    BodyStep* sb = b >= 0 ? &steps_[static_cast<std::size_t>(b)] : nullptr;
    // Only two dynamic ends are linked; through a shared kinematic body, otherwise unrelated
    // bodies would have to sleep and wake together. Sleeping pairs are linked too, before the
    // return to the loop below.
    if (sa.dynamic && sb && sb->dynamic) Join(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b));
    if (!sa.awake && !(sb && sb->awake)) continue;
    // A sleeping end is held still this step, and woken after it if the other end moves.
    if (sa.dynamic && !sa.awake && Moving(b)) sa.woken = true;
    if (sb && sb->dynamic && !sb->awake && Moving(a)) sb->woken = true;

    SolverJoint row;
    row.a = a;
    row.b = b;
    const BodyState& stateA = states_[static_cast<std::size_t>(a)];
    // Stored relative to the centre of mass and unturned, so that it stays valid while the solver
    // moves and turns the body. Without a second body, localB is a world point instead.
    row.localA = glm::conjugate(stateA.rotation) * (joint->WorldAnchor() - stateA.position);
    if (b >= 0) {
      const BodyState& stateB = states_[static_cast<std::size_t>(b)];
      row.localB = glm::conjugate(stateB.rotation) * (joint->WorldConnectedAnchor() - stateB.position);
    } else {
      row.localB = joint->WorldConnectedAnchor();
    }
    row.impulse = joint->impulse_;
    row.damping = joint->damping;
    // Written as a negated comparison so that NaN is caught as well; a plain test for below 0
    // would let it through.
    if (!(row.damping >= 0.0f)) {
      if (!joint->warned_)
        log::Warning("BallJoint on '" + joint->name() + "': damping " + std::to_string(joint->damping) +
                     " is below 0; using 0");
      joint->warned_ = true;
      row.damping = 0.0f;
    }
    jointRows_.push_back(row);
    jointOfRow_.push_back(slot);
  }
}

// Velocities are settled first, then positions are advanced with them and corrected. ProjectJoints
// runs last, so it works on positions that PushApart has already changed.
void BodyStepper::Solve(IdPool<BallJoint*>& joints, float dt) {
  SolverSettings solver;
  solver.iterations = settings_.solverIterations;
  solver.friction = settings_.friction;
  solver.bounciness = settings_.bounciness;
  solver.slop = settings_.penetrationSlop;
  solver.correction = settings_.positionCorrection;
  impulses_.WarmStart(contacts_);
  SolveVelocities(states_, contacts_, jointRows_, solver, dt);
  impulses_.Store(contacts_);
  // Kept on the joint so that PrepareJoints can start the next step's row from it. Row k belongs
  // to the joint slot in jointOfRow_[k]; a slot no longer live is skipped.
  for (std::size_t k = 0; k < jointRows_.size(); ++k)
    if (joints.Live(jointOfRow_[k])) joints[jointOfRow_[k]]->impulse_ = jointRows_[k].impulse;
  Integrate(dt);
  PushApart(states_, contacts_, solver);
  ProjectJoints(states_, jointRows_, settings_.solverIterations);
}

// ---- after the step ------------------------------------------------------------------------

void BodyStepper::WriteBodies() {
  for (std::uint32_t slot : writeOrder_) {
    const BodyStep& step = steps_[slot];
    // Bodies that were only placed, such as kinematic ones, were already written in Prepare.
    if (!step.awake) continue;
    const BodyState& state = states_[slot];
    Rigidbody& rb = *step.body;
    Place(slot);
    // Replaces the position noted before the solve, so that a body made kinematic afterwards has
    // its velocity measured from where it really ended.
    carried_[slot].lastPosition = state.position;
    rb.velocity = state.velocity;
    rb.angularVelocity = state.angularVelocity;
  }
}

// Bodies joined by joints or touching each other form an island that sleeps when all of its
// awake bodies have been still long enough, and wakes whole when any of it is woken or loses
// its support.
void BodyStepper::SleepOrWake(float dt) {
  const float still2 = settings_.sleepSpeed * settings_.sleepSpeed;
  const std::size_t n = steps_.size();
  // Sized by slot, but only the entries of island roots are used.
  restless_.assign(n, 0);
  wake_.assign(n, 0);
  for (std::size_t slot = 0; slot < n; ++slot) {
    const BodyStep& step = steps_[slot];
    if (!step.body || !step.dynamic) continue;
    Rigidbody& rb = *step.body;
    const std::uint32_t island = Island(static_cast<std::uint32_t>(slot));
    if (step.awake) {
      // Still: no point of it moves faster than the sleep speed, its turning counted at the
      // furthest point of its colliders (a thin limb twisting slowly is still).
      const float turning = glm::length(rb.angularVelocity) * step.radius;
      // With a sleep speed of 0.1 and a radius of 2, a spin of 0.06 moves the furthest point at
      // 0.12, so the body is not still.
      const bool still = glm::dot(rb.velocity, rb.velocity) < still2 && turning * turning < still2;
      rb.stillTime_ = still ? rb.stillTime_ + dt : 0.0f;
      // One body short of the sleep time is enough to keep its whole island awake.
      if (rb.stillTime_ < settings_.sleepTime) restless_[island] = 1;
    } else if (step.woken || (rb.sleptResting_ && step.contacts == 0)) {
      // A body that slept without contacts, say hanging from a joint, is not woken by having none
      // now.
      wake_[island] = 1;
    }
  }
  // A second pass, because an island's verdict is known only after all of its bodies have been
  // looked at.
  for (std::size_t slot = 0; slot < n; ++slot) {
    const BodyStep& step = steps_[slot];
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

}  // namespace engine
