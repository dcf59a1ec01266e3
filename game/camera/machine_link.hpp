// A state's link back to its machine. The machine is usually a scene component that dies with its
// scene while the state (a data asset) lives on; the link then reads as null instead of dangling.
#pragma once

#include <memory>

#include "engine/core/ref.hpp"
#include "game/camera/state_interfaces.hpp"

namespace TarnwickUtils::MVVM {

class MachineLink {
 public:
  void Set(IStateMachine* machine) {
    machine_ = machine;
    auto* lifetime = dynamic_cast<engine::Lifetime*>(machine);
    life_ = lifetime ? lifetime->Life() : nullptr;
  }
  // The machine, or null when none was set or it has been destroyed.
  IStateMachine* Get() const { return machine_ && (!life_ || life_->alive) ? machine_ : nullptr; }

 private:
  IStateMachine* machine_ = nullptr;
  std::shared_ptr<engine::LifeToken> life_;  // absent for machines that are not engine-owned
};

}  // namespace TarnwickUtils::MVVM
