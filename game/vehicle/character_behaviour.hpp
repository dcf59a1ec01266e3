// A pluggable behaviour: a data asset that outlives the scene and is attached to a host each time
// a controller is created. Its per-frame and per-step code runs whether or not CanControl is set;
// each behaviour decides what CanControl gates.
#pragma once

#include "engine/core/component.hpp"
#include "game/vehicle/tarnwick_behaviour.hpp"

namespace Kestrova::CharacterController3 {

class CharacterBehaviour {
 public:
  engine::Ref<TarnwickUtils::TarnwickBehaviour> behaviour;  // the host, set by Init(host)
  bool isTesting = false;  // authored: use authored values instead of stored ones

  virtual ~CharacterBehaviour() = default;
  virtual bool CanControl() const { return canControl_; }
  virtual void SetCanControl(bool value) { canControl_ = value; }
  // Stores the host and adds Init(), DoFixedUpdate() and DoUpdate() to its events, in that order.
  virtual void Init(TarnwickUtils::TarnwickBehaviour* host);
  // Per-run set-up; the base switches CanControl off.
  virtual void Init() { SetCanControl(false); }
  virtual void DoUpdate() = 0;
  virtual void DoFixedUpdate() = 0;

 private:
  bool canControl_ = false;
};

}  // namespace Kestrova::CharacterController3
