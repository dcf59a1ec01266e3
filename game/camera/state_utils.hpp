// Helpers of the state machine framework.
#pragma once

#include <string>

#include "game/camera/state_interfaces.hpp"

namespace TarnwickUtils::MVVM {

struct Utils {
  // The simple name of the state's runtime class, without namespaces (not its stateName);
  // empty for a null state.
  static std::string GetStateName(const IState* state);
  static std::string GetStateName(const StatePtr& state) { return GetStateName(state.get()); }
};

}  // namespace TarnwickUtils::MVVM
