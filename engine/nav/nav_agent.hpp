// Walks its object over the walkable ground (NavMesh) to a destination, at its speed, turning to
// face where it walks; game time, in Update.
//
// SetDestination plans at once: straight when the line stays on the ground, else round the
// areas' corners; a destination off the ground is replaced by the ground point nearest to it, and
// one out of reach by the nearest reachable corner. An agent standing off the ground first walks
// onto it. Re-aiming every frame at a slowly moving target is cheap and keeps an arrival standing.
//
// The agent moves its object's transform and follows it: moving the object by hand (or by
// reparenting) is noticed on the next update and the path re-planned from there.
//
// Arrival: when the walk ends - within stoppingDistance of the destination, or as near as the
// ground allows - the path is finished, HasArrived() turns true and onArrived is raised, once; a
// new destination further away starts a new walk. A disabled agent does not move; disabling drops its path, and SetDestination on a
// disabled agent is ignored (one log line).
//
// With no walkable area in the scene at all the agent walks straight (one log line).
#pragma once

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/math/math.hpp"

namespace engine {

class NavAgent : public Component {
 public:
  float speed = 3.5f;             // units per second
  float angularSpeed = 360.0f;    // degrees per second; 0 or less turns at once
  float acceleration = 0.0f;      // units per second squared; 0 or less: full speed at once, no braking
  float stoppingDistance = 0.0f;  // arrives this near the destination
  float baseOffset = 0.0f;        // height of the object above the ground it walks on
  bool isStopped = false;         // holds still, keeping its path
  bool updateRotation = true;     // turn the object to face where it walks

  Event<> onArrived;

  // Plans a path; returns whether it could (false when disabled).
  bool SetDestination(const Vec3& target);
  void ResetPath();
  // Puts the object at the ground point nearest to position, dropping any path; false when there is
  // no ground (the object is put at position as given).
  bool Warp(const Vec3& position);

  bool hasPath() const { return hasPath_; }
  bool HasArrived() const { return arrived_; }
  // Along the path still to walk (0 without a path).
  float remainingDistance() const { return hasPath_ ? remaining_ : 0.0f; }
  const Vec3& destination() const { return destination_; }
  Vec3 velocity() const { return velocity_; }
  // The corners still ahead, the next one first.
  std::vector<Vec3> steeringCorners() const;
  // Whether the last plan reached its target's ground (false for a partial path).
  bool pathComplete() const { return complete_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  Vec3 Feet() const;
  void Plan();
  void Walk(float dt);
  void Face(const Vec3& direction, float dt);
  float Remaining(const Vec3& from) const;

  std::vector<Vec3> corners_;
  std::size_t next_ = 0;  // index in corners_ of the corner walked towards
  Vec3 destination_{0.0f};
  Vec3 lastWritten_{0.0f};
  Vec3 velocity_{0.0f};
  float currentSpeed_ = 0.0f;
  float remaining_ = 0.0f;
  bool hasPath_ = false;
  bool arrived_ = false;
  bool complete_ = false;
  bool wrote_ = false;
  bool warnedDisabled_ = false;
  bool warnedNoGround_ = false;
};

}  // namespace engine
