// Animator controllers: the state-machine data that many animators share.
//
// A controller lists typed parameters with defaults, named states (length in seconds, loop flag,
// playback speed, entry hooks) and transitions between them. A transition leaves one state - or
// any state - when all its conditions hold and, when it has one, once the state's normalised time
// has reached its exit time. Built once through AnimatorController::Create, then shared read-only
// (std::shared_ptr<const AnimatorController>) by every animator that plays it.
//
//   auto controller = AnimatorController::Create({
//       .parameters = {AnimatorParameter::Trigger("Walk"), AnimatorParameter::Int("index")},
//       .states = {{.name = "Idle"}, {.name = "Walk", .length = 0.8f}},
//       .transitions = {{.from = "Idle", .to = "Walk", .conditions = {AnimatorCondition::If("Walk")}}},
//   });
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Animator;

// The stable hash of a parameter or state name (32-bit FNV-1a of its UTF-8 bytes): the same on
// every platform and in every build, so hashes may be computed once and kept.
constexpr int AnimatorHash(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (char c : name) {
    h ^= static_cast<std::uint8_t>(c);
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

enum class AnimatorParameterType : std::uint8_t { Float, Int, Bool, Trigger };

const char* AnimatorParameterTypeName(AnimatorParameterType type);

struct AnimatorParameter {
  std::string name{};
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;

  static AnimatorParameter Float(std::string name, float value = 0.0f);
  static AnimatorParameter Int(std::string name, int value = 0);
  static AnimatorParameter Bool(std::string name, bool value = false);
  static AnimatorParameter Trigger(std::string name);
};

// If: a trigger is set or a bool is true. IfNot: a bool is false. Equals / NotEqual: an int.
// Greater / Less: an int or a float, strictly.
enum class AnimatorConditionMode : std::uint8_t { If, IfNot, Equals, NotEqual, Greater, Less };

struct AnimatorCondition {
  std::string parameter{};
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0.0f;  // ints compare against the rounded threshold

  static AnimatorCondition If(std::string parameter) {
    return {std::move(parameter), AnimatorConditionMode::If, 0.0f};
  }
  static AnimatorCondition IfNot(std::string parameter) {
    return {std::move(parameter), AnimatorConditionMode::IfNot, 0.0f};
  }
  static AnimatorCondition BoolIs(std::string parameter, bool value) {
    return value ? If(std::move(parameter)) : IfNot(std::move(parameter));
  }
  static AnimatorCondition Equals(std::string parameter, int value) {
    return {std::move(parameter), AnimatorConditionMode::Equals, static_cast<float>(value)};
  }
  static AnimatorCondition NotEqual(std::string parameter, int value) {
    return {std::move(parameter), AnimatorConditionMode::NotEqual, static_cast<float>(value)};
  }
  static AnimatorCondition Greater(std::string parameter, float value) {
    return {std::move(parameter), AnimatorConditionMode::Greater, value};
  }
  static AnimatorCondition Less(std::string parameter, float value) {
    return {std::move(parameter), AnimatorConditionMode::Less, value};
  }
};

// What a hook is told about the state it runs for.
struct AnimatorStateInfo {
  const std::string& name;
  int hash;
  float length;  // seconds
  bool loop;
};

// Code attached to a controller state, shared by every animator playing it: keep per-animator
// data on the animator's object, not in the hook.
class AnimatorStateHook {
 public:
  virtual ~AnimatorStateHook() = default;
  // After the state became current (its normalised time is 0 unless Play asked otherwise).
  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
  // Just before another state takes over.
  virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
};

struct AnimatorStateDesc {
  std::string name{};
  float length = 1.0f;  // seconds at speed 1; 0 means the state is complete at once
  bool loop = true;
  float speed = 1.0f;                                       // multiplies the animator's speed
  std::vector<std::shared_ptr<AnimatorStateHook>> hooks{};  // entry/exit hooks, run in this order
};

struct AnimatorTransition {
  std::string from{};  // empty: from any state
  std::string to{};
  std::vector<AnimatorCondition> conditions{};  // all must hold
  std::optional<float> exitTime{};              // normalised time of the source state to wait for
  // Any-state transitions only: whether one may re-enter the state that is already current.
  bool canTransitionToSelf = false;
};

struct AnimatorControllerDesc {
  std::string name = "Controller";
  std::vector<AnimatorParameter> parameters{};
  std::vector<AnimatorStateDesc> states{};
  std::vector<AnimatorTransition> transitions{};  // any-state ones are tried first, then in order
  std::string defaultState{};                     // empty: the first state
};

class AnimatorController {
 public:
  struct Parameter {
    std::string name;
    int hash;
    AnimatorParameterType type;
    float defaultFloat;
    int defaultInt;
    bool defaultBool;
  };
  struct Condition {
    int parameter;  // index into parameters()
    AnimatorConditionMode mode;
    float threshold;
  };
  struct Transition {
    int from;  // state index, -1 for any state
    int to;
    std::vector<Condition> conditions;
    std::optional<float> exitTime;
    bool canTransitionToSelf;
  };
  struct State {
    std::string name;
    int hash;
    float length;
    bool loop;
    float speed;
    std::vector<std::shared_ptr<AnimatorStateHook>> hooks;
    std::vector<int> transitions;  // indices into transitions(): any-state ones first
    bool waitsForTime = false;     // one of them has an exit time
  };

  // Checks the description. Bad entries are logged and left out (a duplicate name keeps the
  // first, a transition naming an unknown state or parameter or a condition that does not fit its
  // parameter's type is dropped, an unknown default state falls back to the first); never null.
  static std::shared_ptr<const AnimatorController> Create(AnimatorControllerDesc desc);

  const std::string& name() const { return name_; }
  const std::vector<Parameter>& parameters() const { return parameters_; }
  const std::vector<State>& states() const { return states_; }
  const std::vector<Transition>& transitions() const { return transitions_; }
  int defaultState() const { return defaultState_; }  // -1 when there are no states

  int FindParameter(int hash) const;  // index or -1
  int FindState(int hash) const;      // index or -1
  int FindState(std::string_view name) const { return FindState(AnimatorHash(name)); }

 private:
  AnimatorController() = default;

  std::string name_;
  std::vector<Parameter> parameters_;
  std::vector<State> states_;
  std::vector<Transition> transitions_;
  int defaultState_ = -1;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace engine
