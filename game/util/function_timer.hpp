// One delayed action without a component or routine of the caller's own: every timer gets a host
// object whose per-frame hook counts it down by the scaled frame step; once the remaining time is
// strictly below zero the action runs, the host object is destroyed and the timer leaves the list.
// The image form also fills a progress image from empty to full over the delay.
//
// Host objects belong to the current scene, so a scene load drops pending timers without running
// them; the next Create finds the root gone and starts a fresh list. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "game/util/fill_image.hpp"

namespace Dovrane::Timers {

class FunctionTimer {
 public:
  using TimerPtr = std::shared_ptr<FunctionTimer>;
  using Name = std::optional<std::string>;  // nullopt: no name

  // The host object's hook: calls onUpdate every frame, nothing else.
  class UpdateHook : public engine::Component {
   public:
    std::function<void()> onUpdate;
    void Update() override {
      if (onUpdate) onUpdate();
    }
  };

  std::function<void()> action;
  holdline::FillImage image;  // absent in the plain form
  float timer = 0.0f;         // seconds remaining
  float totalTime = 0.0f;     // the full delay; the image form only
  Name timerName;
  engine::Ref<engine::GameObject> obj;  // this timer's host object
  bool isDestroySelf = false;           // finished or stopped

  FunctionTimer(std::function<void()> action, float timer, Name timerName, engine::GameObject* obj);
  FunctionTimer(std::function<void()> action, holdline::FillImage image, float timer, Name timerName,
                engine::GameObject* obj);

  // Runs action once, timer seconds of game time from now. Its host sits under the timers' root.
  static TimerPtr Create(std::function<void()> action, float timer, Name timerName = std::nullopt);
  // As Create, and fills image (any pointer FillImage::Of accepts) from 0 to 1 over the delay.
  // The host object stays at the scene root.
  template <class Image>
  static TimerPtr Create(std::function<void()> action, Image* image, float timer,
                         Name timerName = std::nullopt) {
    return CreateWithImage(std::move(action), holdline::FillImage::Of(image), timer, std::move(timerName));
  }
  // Stops every running timer with this name (nullopt stops the unnamed ones); their actions never run.
  static void StopeTimer(const Name& timerName);

  void Update();
  void UpdateImage();

  // The running timers in creation order; may still hold a previous scene's timers until the
  // next Create finds the root gone.
  static const std::vector<TimerPtr>& ActiveTimers() { return activeTimerList; }
  static engine::GameObject* InitObject() { return initObject.Get(); }

 private:
  static TimerPtr CreateWithImage(std::function<void()> action, holdline::FillImage image, float timer,
                                  Name timerName);
  static engine::GameObject* MakeHost(bool underRoot);
  static void InitObjNeeded();
  static void RemoveTmer(const FunctionTimer* function);
  static std::function<void()> Checked(std::function<void()> action);
  // Runs the action; the timer ends even when the action throws (the engine logs it).
  void Finish();
  void DestroySelf();

  inline static std::vector<TimerPtr> activeTimerList;
  inline static engine::Ref<engine::GameObject> initObject;
};

}  // namespace Dovrane::Timers
