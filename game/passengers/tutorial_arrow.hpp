// A hint on the track that shrinks away when the vehicle (a collider tagged "Player") passes: its
// scale goes to zero over a second, then this component removes itself and the object stays,
// scaled to nothing.
#pragma once

#include "engine/core/component.hpp"

class TutorialArrow : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  bool shrinking_ = false;  // the train's other colliders find it shrinking already
};
