// The two transition kinds: a plain one made in code, and the camera rig's asset whose three
// values are authored with the scene.
#pragma once

#include <string>
#include <utility>

#include "game/camera/state_interfaces.hpp"

namespace TarnwickUtils::MVVM {

class Transition : public ITransition {
 public:
  Transition(std::string to, float exitTime) : toState_(std::move(to)), exitTime_(exitTime) {}

  const std::string& toState() const override { return toState_; }
  bool condition() const override { return condition_; }
  void SetCondition(bool value) override { condition_ = value; }
  float exitTime() const override { return exitTime_; }

 private:
  std::string toState_;
  bool condition_ = false;
  float exitTime_;
};

// Data asset; shared by every state that lists it, so a condition set on it is seen by all.
class CameraTransition : public ITransition {
 public:
  std::string m_ToState;
  bool m_condition = false;
  float m_exitTime = 0.0f;

  CameraTransition() = default;
  CameraTransition(std::string toState, float exitTime, bool condition = false)
      : m_ToState(std::move(toState)), m_condition(condition), m_exitTime(exitTime) {}

  const std::string& toState() const override { return m_ToState; }
  bool condition() const override { return m_condition; }
  void SetCondition(bool value) override { m_condition = value; }
  float exitTime() const override { return m_exitTime; }
};

}  // namespace TarnwickUtils::MVVM
