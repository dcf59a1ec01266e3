// The bodies' side of a physics step: what moves them, what holds them together and when they
// sleep. The physics world (physics_world.hpp) finds the contacts between; this part
//   1. reads every body (Prepare): kinematic ones go where MovePosition asked or where their
//      Transform was put, their move counting as their velocity; awake dynamic ones gain the
//      step's gravity, forces and drag; bodies asked to move are placed, parents first;
//   2. takes the solid contacts the world finds (AddSolidContact) and the ball joints
//      (PrepareJoints), limits the awake dynamic bodies' velocities so that no contact closes
//      more than its gap and no joint comes apart, moves them, pushes them out of overlaps and
//      pulls their joints together (Solve), and writes them back to their Transforms;
//   3. puts islands to sleep or wakes them (SleepOrWake): bodies joined by joints or touching
//      each other sleep and wake together.
// Body indices are the bodies' slots in the world's pool; -1 means no body (a static collider).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/bounds.hpp"
#include "engine/physics/contact_solver.hpp"
#include "engine/physics/id_pool.hpp"
#include "engine/physics/joint_solver.hpp"
#include "engine/physics/narrow_phase.hpp"
#include "engine/physics/physics_settings.hpp"

namespace engine {

class BallJoint;
class Rigidbody;
class Transform;

class BodyStepper {
 public:
  // joints: the world holds ball joints.
  void Prepare(IdPool<Rigidbody*>& bodies, const PhysicsSettings& settings, float dt, bool joints);
  // A kinematic body Prepare left unread (nothing this step needs its move) has its position
  // noted once the colliders have been read: ReadWaiting when one of its colliders is read,
  // FinishWaiting for the rest. Nothing moves between Prepare and then.
  void ReadWaiting(std::uint32_t body);
  void FinishWaiting();

  bool Dynamic(int body) const { return body >= 0 && steps_[static_cast<std::size_t>(body)].dynamic; }
  bool Awake(int body) const { return Dynamic(body) && steps_[static_cast<std::size_t>(body)].awake; }
  bool Known(int body) const { return body >= 0 && static_cast<std::size_t>(body) < steps_.size(); }
  // Where the body's velocity takes it this step (zero unless awake and dynamic).
  Vec3 Ahead(int body, float dt) const;
  // A collider of a dynamic body: its bounds make up the body's inertia.
  void AddExtent(int body, const Bounds& bounds);
  // The scalar inertias from the extents gathered this step.
  void FinishInertia();

  // A solid contact (or near miss) between the bodies of two colliders; pairKey names the
  // collider pair, to start from last step's impulses.
  void AddSolidContact(int a, int b, std::uint64_t pairKey, const Contact& contact, bool touching);
  void PrepareJoints(IdPool<BallJoint*>& joints);
  void Solve(IdPool<BallJoint*>& joints, float dt);
  void WriteBodies();
  void SleepOrWake(float dt);

 private:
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

  // Per body slot, kept from step to step for the body that held it: its Transform and where
  // it was at the last step (a kinematic body's move is its velocity). Dense, so that a step
  // over kinematic bodies reads each body's object once and writes nothing to it.
  struct Carried {
    std::uint32_t generation = 0;  // of the body these are for; 0: none yet
    bool hasLast = false;
    std::uint32_t waiting = 0;  // the step whose position is still to be noted; 0: none
    Vec3 lastPosition{0.0f};
    Transform* transform = nullptr;
  };

  void ReadBody(std::uint32_t slot, Rigidbody& body, float dt);
  bool Moving(int body) const;
  void Place(std::uint32_t body);  // writes a body's state to its Transform
  void Integrate(float dt);
  std::uint32_t Island(std::uint32_t body);
  void Join(std::uint32_t a, std::uint32_t b);

  PhysicsSettings settings_;
  std::vector<BodyStep> steps_;
  std::vector<BodyState> states_;
  std::vector<Carried> carried_;
  std::vector<std::uint32_t> waiting_;  // slots of the kinematic bodies left for ReadWaiting
  std::uint32_t stepCount_ = 0;
  std::vector<std::uint32_t> writeOrder_;
  std::vector<SolverContact> contacts_;
  std::vector<SolverJoint> jointRows_;
  std::vector<std::uint32_t> jointOfRow_;      // the joint slot of each row
  std::vector<std::uint32_t> islands_;         // per body: union-find parent over joints and contacts
  std::vector<std::uint8_t> restless_, wake_;  // per island root, while deciding sleep
  ImpulseCache impulses_;
};

}  // namespace engine
