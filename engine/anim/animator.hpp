// The animator: a component that plays an animation state machine (animator_controller.hpp).
//
// It holds the values of the controller's parameters (float, int, bool, trigger), reached by name
// or by hash (StringToHash; hashes are stable, compute them once). Every Update it advances the
// current state by game time x speed x the state's own speed, then takes at most one transition
// whose conditions hold; a trigger stays set until a transition that tests it is taken, which
// consumes it. Entering a state runs, in order: the old state's exit hooks, the new state's
// hooks, onStateExited then onStateEntered.
//
// The controller's default state is entered at the animator's first Update (or by an earlier
// Play). An animator without a controller keeps whatever parameters it is given - so tests and
// simple objects can read them back - and does nothing else. With a controller, setting or
// reading a parameter it does not have, or one of another type, logs one line (once per name)
// and does nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"

namespace engine {

class Animator : public Component {
 public:
  Animator() = default;
  explicit Animator(AnimatorControllerPtr controller);

  static constexpr int StringToHash(std::string_view name) { return AnimatorHash(name); }

  // Replaces the controller: parameters go back to its defaults, no state is current until the
  // next Update (or Play). Null leaves a controller-less animator.
  void SetController(AnimatorControllerPtr controller);
  const AnimatorControllerPtr& controller() const { return controller_; }
  // Parameters back to their defaults, triggers cleared; the default state is entered afresh at
  // the next Update.
  void Rebind();

  // Parameters.
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name), name); }
  void SetTrigger(int hash) { SetTrigger(hash, {}); }
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name), name); }
  void ResetTrigger(int hash) { ResetTrigger(hash, {}); }
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value, name); }
  void SetFloat(int hash, float value) { SetFloat(hash, value, {}); }
  void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value, name); }
  void SetInteger(int hash, int value) { SetInteger(hash, value, {}); }
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value, name); }
  void SetBool(int hash, bool value) { SetBool(hash, value, {}); }
  // Reads return 0 / false for a parameter that is missing or of another type.
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name), name); }
  float GetFloat(int hash) const { return GetFloat(hash, {}); }
  int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name), name); }
  int GetInteger(int hash) const { return GetInteger(hash, {}); }
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name), name); }
  bool GetBool(int hash) const { return GetBool(hash, {}); }
  // Whether the trigger is set and not yet consumed.
  bool IsTriggerSet(std::string_view name) const { return IsTriggerSet(StringToHash(name)); }
  bool IsTriggerSet(int hash) const;
  // How many times SetTrigger was called for it since the animator (or its controller) began.
  int TriggerCount(std::string_view name) const { return TriggerCount(StringToHash(name)); }
  int TriggerCount(int hash) const;
  bool HasParameter(std::string_view name) const { return FindSlot(StringToHash(name)) >= 0; }

  // Playback speed, multiplies game time; 0 freezes the animator (transitions still follow
  // parameters, exit times wait).
  float speed = 1.0f;

  // Makes the state current at once (running the hooks), at this normalised time. An unknown
  // state logs once and is ignored. Called from inside a hook, it takes effect when the hooks of
  // the current change are done.
  void Play(std::string_view stateName, float normalizedTime = 0.0f);

  // The current state; empty / 0 before the first state is entered.
  const std::string& currentStateName() const;
  int currentStateHash() const;
  bool IsInState(std::string_view name) const {
    return current_ >= 0 && currentStateHash() == StringToHash(name);
  }
  // Seconds in the current state (scaled by speed), and the same over the state's length: the
  // integer part counts loops; a non-looping state stops at 1.
  float stateTime() const { return stateTime_; }
  float normalizedTime() const;
  // How many states have been entered since the animator began (re-entries count).
  int stateEntryCount() const { return entries_; }

  // Raised with the state's name after its controller hooks have run.
  Event<const std::string&> onStateEntered;
  Event<const std::string&> onStateExited;

  void Update() override;
  // Advances the state machine by dt seconds of game time (what Update does with the frame time).
  void Advance(float dt);

 private:
  struct Slot {
    int hash;
    AnimatorParameterType type;
    float f = 0.0f;
    int i = 0;
    bool b = false;  // also a trigger's "set"
    int fired = 0;
  };

  void SetTrigger(int hash, std::string_view name);
  void ResetTrigger(int hash, std::string_view name);
  void SetFloat(int hash, float value, std::string_view name);
  void SetInteger(int hash, int value, std::string_view name);
  void SetBool(int hash, bool value, std::string_view name);
  float GetFloat(int hash, std::string_view name) const;
  int GetInteger(int hash, std::string_view name) const;
  bool GetBool(int hash, std::string_view name) const;

  int FindSlot(int hash) const;
  // The slot for writing a value of this type: found, made (no controller) or null (logged).
  Slot* Writable(int hash, AnimatorParameterType type, std::string_view name);
  const Slot* Readable(int hash, AnimatorParameterType type, std::string_view name) const;
  void WarnOnce(int hash, std::string_view name, std::string_view what) const;

  void ResetSlots();
  bool ConditionsHold(const AnimatorController::Transition& t) const;
  void TakeTransition(const AnimatorController::Transition& t);
  void Enter(int state, float normalizedTime);

  AnimatorControllerPtr controller_;
  std::vector<Slot> slots_;  // with a controller: one per parameter, in its order
  mutable std::vector<int> warned_;
  int current_ = -1;
  float stateTime_ = 0.0f;
  int entries_ = 0;
  int entering_ = 0;      // depth of hook dispatch
  int pendingPlay_ = -1;  // a Play made from inside a hook
  float pendingTime_ = 0.0f;
  bool warnedNoController_ = false;
  // No transition of the current state held at the last pass, and none waits for a time: until a
  // parameter is written or a state entered, none will.
  bool settled_ = false;
};

}  // namespace engine
