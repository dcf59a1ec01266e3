// A reaction popup's show: it pops in with a little overshoot and drifts up from where it was
// placed, for as long as it is on screen. A newer popup placed near one still showing takes its
// place: the older one shrinks away, so reactions over the bus never pile into a stack and a
// cheer and a sad face never show for the same moment. Runs while the popup is active.
#pragma once

#include "engine/core/component.hpp"
#include "engine/math/math.hpp"

namespace content::look {

class PopupShow : public engine::Component {
 public:
  float seconds = 0.8f;   // how long the popup shows
  float rise = 90.0f;     // canvas units drifted up over that time
  float popTime = 0.22f;  // the pop-in
  float crowd = 150.0f;   // canvas units: a newer popup this close to an older one replaces it
  float fadeTime = 0.1f;  // how fast a replaced popup shrinks away

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  bool replaced() const { return replaced_; }

 private:
  float age_ = 0.0f;
  bool placed_ = false;  // the base position is read on the first frame, after the popup is placed
  bool replaced_ = false;
  float replacedAt_ = 0.0f;
  engine::Vec3 base_{0.0f};
};

}  // namespace content::look
