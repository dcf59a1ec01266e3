/*
 * Compiles a description with names into a controller that animators read by index. Create handles
 * parameters, then states, then transitions, because a transition's names are looked up in the two
 * lists before it. A bad entry is logged and then left out or given a fallback, so the rest still
 * works. At the end each state gets its ordered transition list and the default state is chosen.
 */
#include "engine/anim/animator_controller.hpp"

#include <cmath>
#include <string>

#include "engine/core/enum_names.hpp"
#include "engine/core/log.hpp"

namespace engine {

constexpr std::array<const char*, 4> kParameterTypeNames = {"float", "int", "bool", "trigger"};
// The names are looked up by enum value, so they must keep the enum's order. The assertion catches
// a missing name, not two that are swapped.
static_assert(kParameterTypeNames.size() == static_cast<std::size_t>(AnimatorParameterType::Trigger) + 1);

const char* AnimatorParameterTypeName(AnimatorParameterType type) {
  return EnumName(type, kParameterTypeNames);
}

AnimatorParameter AnimatorParameter::Float(std::string name, float value) {
  return {.name = std::move(name), .type = AnimatorParameterType::Float, .defaultFloat = value};
}
AnimatorParameter AnimatorParameter::Int(std::string name, int value) {
  return {.name = std::move(name), .type = AnimatorParameterType::Int, .defaultInt = value};
}
AnimatorParameter AnimatorParameter::Bool(std::string name, bool value) {
  return {.name = std::move(name), .type = AnimatorParameterType::Bool, .defaultBool = value};
}
AnimatorParameter AnimatorParameter::Trigger(std::string name) {
  return {.name = std::move(name), .type = AnimatorParameterType::Trigger};
}

namespace {

// The animator's ConditionsHold reads a slot field by mode without checking the type, so a pair
// let through here must match the field it reads there. A trigger can be tested only for being
// set.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
  using M = AnimatorConditionMode;
  using T = AnimatorParameterType;
  switch (mode) {
    case M::If:
      return type == T::Trigger || type == T::Bool;
    case M::IfNot:
      return type == T::Bool;
    case M::Equals:
    case M::NotEqual:
      return type == T::Int;
    case M::Greater:
    case M::Less:
      return type == T::Int || type == T::Float;
  }
  return false;
}

constexpr std::array<const char*, 6> kConditionModeNames = {"If",       "IfNot",   "Equals",
                                                            "NotEqual", "Greater", "Less"};
static_assert(kConditionModeNames.size() == static_cast<std::size_t>(AnimatorConditionMode::Less) + 1);

const char* ModeName(AnimatorConditionMode mode) { return EnumName(mode, kConditionModeNames); }

std::string Describe(const AnimatorTransition& t) {
  return "transition " + (t.from.empty() ? std::string("(any state)") : "'" + t.from + "'") + " -> '" + t.to +
         "'";
}

}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::Create(AnimatorControllerDesc desc) {
  std::shared_ptr<AnimatorController> c(new AnimatorController());
  c->name_ = std::move(desc.name);
  const std::string where = "Animator controller '" + c->name_ + "': ";

  for (auto& p : desc.parameters) {
    const int hash = AnimatorHash(p.name);
    // Entries are told apart by hash. Skipping a repeat before the push keeps one index per hash,
    // which conditions and the animator's slots share.
    if (c->FindParameter(hash) >= 0) {
      log::Warning(where + "parameter '" + p.name + "' is declared twice; the first one is kept");
      continue;
    }
    c->parameters_.push_back({std::move(p.name), hash, p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
  }

  for (auto& s : desc.states) {
    const int hash = AnimatorHash(s.name);
    if (c->FindState(hash) >= 0) {
      log::Warning(where + "state '" + s.name + "' is declared twice; the first one is kept");
      continue;
    }
    float length = s.length;
    // The negated comparison also catches NaN, which fails every comparison; isfinite adds
    // infinity.
    if (!(length >= 0.0f) || !std::isfinite(length)) {
      log::Warning(where + "state '" + s.name + "' has an invalid length; it uses 0 (complete at once)");
      length = 0.0f;
    }
    float speed = s.speed;
    // Zero and negative speeds are finite and pass.
    if (!std::isfinite(speed)) {
      log::Warning(where + "state '" + s.name + "' has an invalid speed; it uses 1");
      speed = 1.0f;
    }
    // The animator calls each hook without a null check.
    std::erase(s.hooks, nullptr);
    c->states_.push_back({std::move(s.name), hash, length, s.loop, speed, std::move(s.hooks), {}});
  }

  for (auto& t : desc.transitions) {
    const int from = t.from.empty() ? -1 : c->FindState(t.from);
    const int to = c->FindState(t.to);
    // FindState also returns -1 for an unknown name, the same value that stands for "any state",
    // so the empty name has to be tested separately.
    if ((!t.from.empty() && from < 0) || to < 0) {
      log::Warning(where + Describe(t) + " names an unknown state; it is left out");
      continue;
    }
    // Nothing would hold such a transition back: it would be taken on the first pass that reached
    // it.
    if (t.conditions.empty() && !t.exitTime) {
      log::Warning(where + Describe(t) + " has neither conditions nor an exit time; it is left out");
      continue;
    }
    Transition compiled{from, to, {}, t.exitTime, t.canTransitionToSelf};
    bool ok = true;
    for (const auto& cond : t.conditions) {
      const int p = c->FindParameter(AnimatorHash(cond.parameter));
      if (p < 0) {
        log::Warning(where + Describe(t) + " tests unknown parameter '" + cond.parameter +
                     "'; it is left out");
        ok = false;
        break;
      }
      // Checked once here so that the per-frame test need not look at types.
      if (!ModeFits(cond.mode, c->parameters_[p].type)) {
        log::Warning(where + Describe(t) + " tests " + AnimatorParameterTypeName(c->parameters_[p].type) +
                     " '" + cond.parameter + "' with " + ModeName(cond.mode) + "; it is left out");
        ok = false;
        break;
      }
      compiled.conditions.push_back({p, cond.mode, cond.threshold});
    }
    // One bad condition drops the whole transition; leaving out just that condition would let it
    // fire more easily than declared.
    if (ok) c->transitions_.push_back(std::move(compiled));
  }

  // Each state's list: every any-state transition first, then its own, each in declared order.
  for (int s = 0; s < static_cast<int>(c->states_.size()); ++s) {
    // The animator takes the first transition that holds, so this order is the priority. With 0: A
    // -> B, 1: any -> C and 2: A -> C, state A gets 1, 0, 2.
    for (int pass = 0; pass < 2; ++pass)
      for (int i = 0; i < static_cast<int>(c->transitions_.size()); ++i) {
        const int from = c->transitions_[i].from;
        if ((pass == 0 && from == -1) || (pass == 1 && from == s)) {
          c->states_[s].transitions.push_back(i);
          // One exit time in the list, even on an any-state transition, keeps the animator
          // scanning, since it can come due without a parameter write.
          if (c->transitions_[i].exitTime) c->states_[s].waitsForTime = true;
        }
      }
  }

  // Without states there is no default to choose, and Advance returns before it would ask for one.
  if (!c->states_.empty()) {
    c->defaultState_ = 0;
    if (!desc.defaultState.empty()) {
      const int d = c->FindState(desc.defaultState);
      if (d >= 0)
        c->defaultState_ = d;
      else
        log::Warning(where + "default state '" + desc.defaultState + "' is unknown; '" + c->states_[0].name +
                     "' is used instead");
    }
  }
  return c;
}

int AnimatorController::FindParameter(int hash) const {
  for (int i = 0; i < static_cast<int>(parameters_.size()); ++i)
    if (parameters_[i].hash == hash) return i;
  return -1;
}

int AnimatorController::FindState(int hash) const {
  for (int i = 0; i < static_cast<int>(states_.size()); ++i)
    if (states_[i].hash == hash) return i;
  return -1;
}

}  // namespace engine
