// A reaction popup's show: it pops in with a little overshoot and drifts up from where it was
// placed, for as long as it is on screen. Runs while the popup is active; allocates nothing.
#pragma once

#include "engine/core/component.hpp"
#include "engine/math/math.hpp"

namespace content::look {

class PopupShow : public engine::Component {
 public:
  float seconds = 0.8f;   // how long the popup shows
  float rise = 90.0f;     // canvas units drifted up over that time
  float popTime = 0.22f;  // the pop-in

  void OnEnable() override;
  void Update() override;

 private:
  float age_ = 0.0f;
  bool placed_ = false;  // the base position is read on the first frame, after the popup is placed
  engine::Vec3 base_{0.0f};
};

}  // namespace content::look
