/*
 * Turns a destination into a list of corners and moves the object along it a step at a time.
 * SetDestination, and Update after an outside move, run Plan, which fills corners_ and points
 * next_ at the first one to reach; Walk then advances next_ as corners are passed. Paths are made
 * of ground points, so Feet takes baseOffset off and each write to the transform adds it back.
 * lastWritten_ and wrote_ carry the written position to the next update, where a difference means
 * someone else moved the object.
 */
#include "engine/nav/nav_agent.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/nav/nav_mesh.hpp"

namespace engine {

namespace {
constexpr float kArrivalSlack = 1e-4f;
constexpr float kMovedByHand = 1e-4f;
}  // namespace

Vec3 NavAgent::Feet() const { return transform().position() - Vec3(0.0f, baseOffset, 0.0f); }

bool NavAgent::SetDestination(const Vec3& target) {
  if (!isActiveAndEnabled()) {
    if (!warnedDisabled_) {
      warnedDisabled_ = true;
      log::Warning("NavAgent '" + name() + "': SetDestination while disabled is ignored");
    }
    return false;
  }
  destination_ = target;
  Plan();
  return true;
}

void NavAgent::Plan() {
  const Vec3 from = Feet();
  const NavPathStatus status = NavMesh::CalculatePath(from, destination_, corners_);
  if (status == NavPathStatus::None) {
    if (!warnedNoGround_) {
      warnedNoGround_ = true;
      log::Warning("NavAgent '" + name() + "': no walkable area in the scene; walking straight");
    }
    // Same layout as a path from NavMesh, the start first, so that next_ = 1 fits both.
    corners_.assign({from, destination_});
  }
  complete_ = status != NavPathStatus::Partial;
  next_ = 1;
  // Remaining sums from next_ onwards, so next_ has to be set first.
  remaining_ = Remaining(from);
  // With stoppingDistance 2, an arrived agent whose target shifts to 1.5 away stays arrived and
  // raises nothing; at 3 away it walks again.
  if (arrived_ && remaining_ <= std::max(stoppingDistance, 0.0f) + kArrivalSlack) {
    // Still where it arrived: stays arrived, with nothing to walk.
    hasPath_ = false;
    corners_.clear();
    return;
  }
  arrived_ = false;
  hasPath_ = true;
}

void NavAgent::ResetPath() {
  hasPath_ = false;
  arrived_ = false;
  corners_.clear();
  next_ = 0;
  remaining_ = 0.0f;
  currentSpeed_ = 0.0f;
  velocity_ = vec3::zero;
}

bool NavAgent::Warp(const Vec3& position) {
  NavHit hit;
  const bool ground = NavMesh::SamplePosition(position, std::numeric_limits<float>::infinity(), hit);
  transform().SetPosition((ground ? hit.position : position) + Vec3(0.0f, baseOffset, 0.0f));
  ResetPath();
  lastWritten_ = transform().position();
  wrote_ = true;
  return ground;
}

std::vector<Vec3> NavAgent::steeringCorners() const {
  if (!hasPath_ || next_ >= corners_.size()) return {};
  return {corners_.begin() + static_cast<std::ptrdiff_t>(next_), corners_.end()};
}

void NavAgent::OnEnable() {
  warnedDisabled_ = false;
  wrote_ = false;
}

void NavAgent::OnDisable() { ResetPath(); }

float NavAgent::Remaining(const Vec3& from) const {
  float sum = 0.0f;
  Vec3 at = from;
  for (std::size_t i = next_; i < corners_.size(); ++i) {
    sum += Distance(at, corners_[i]);
    at = corners_[i];
  }
  return sum;
}

void NavAgent::Update() {
  // Moved by someone else since the last step: carry on from where it now stands.
  if (wrote_ && Distance(transform().position(), lastWritten_) > kMovedByHand && hasPath_) Plan();
  wrote_ = false;
  // A stopped agent keeps corners_ but loses its speed, so with an acceleration set it starts
  // again from rest.
  if (!hasPath_ || isStopped) {
    velocity_ = vec3::zero;
    currentSpeed_ = 0.0f;
    return;
  }
  Walk(Time::deltaTime());
}

void NavAgent::Walk(float dt) {
  const float stop = std::max(stoppingDistance, 0.0f);
  const Vec3 start = Feet();
  remaining_ = Remaining(start);
  if (remaining_ > stop + kArrivalSlack && dt > 0.0f) {
    if (acceleration > 0.0f) {
      // Speed up at the acceleration; brake in time to stand still at the stopping point.
      const float brake = std::sqrt(2.0f * acceleration * (remaining_ - stop));
      // Braking from v takes v * v / (2 * acceleration), hence the root: at acceleration 2 with 4
      // left the limit is 4 per second, with 1 left it is 2. The outer min holds that limit even
      // when MoveTowards alone would slow too little.
      currentSpeed_ = std::min(MoveTowards(currentSpeed_, std::min(speed, brake), acceleration * dt), brake);
    } else {
      currentSpeed_ = speed;
    }
    float travel = std::min(std::max(currentSpeed_, 0.0f) * dt, remaining_ - stop);
    Vec3 at = start;
    // One step may pass several corners: a travel of 5 over legs of 3 and 4 reaches the first
    // corner, then covers 2/4 of the second leg. A leg of length zero takes the first branch, so
    // nothing is divided by zero.
    while (travel > 0.0f && next_ < corners_.size()) {
      const Vec3 leg = corners_[next_] - at;
      const float length = Magnitude(leg);
      if (length <= travel) {
        at = corners_[next_];
        travel -= length;
        ++next_;
      } else {
        at += leg * (travel / length);
        travel = 0.0f;
      }
    }
    transform().SetPosition(at + Vec3(0.0f, baseOffset, 0.0f));
    lastWritten_ = transform().position();
    wrote_ = true;
    velocity_ = (at - start) / dt;
    Face(next_ < corners_.size() ? corners_[next_] - at : at - start, dt);
    remaining_ = Remaining(at);
  }
  if (remaining_ <= stop + kArrivalSlack) {
    hasPath_ = false;
    corners_.clear();
    currentSpeed_ = 0.0f;
    velocity_ = vec3::zero;
    if (!arrived_) {
      arrived_ = true;
      // Raised after the path is cleared, so that a handler may call SetDestination without its
      // new path being wiped here.
      onArrived.Raise();
    }
  }
}

void NavAgent::Face(const Vec3& direction, float dt) {
  if (!updateRotation) return;
  const Vec3 flat(direction.x, 0.0f, direction.z);
  if (SqrMagnitude(flat) < 1e-10f) return;
  const Quat target = LookRotation(flat);
  transform().SetRotation(angularSpeed > 0.0f ? RotateTowards(transform().rotation(), target, angularSpeed * dt)
                                              : target);
}

}  // namespace engine
