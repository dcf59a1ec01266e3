// The safe band on the speed gauge: an arc of green marks from the slowest speed a straight allows
// to the fastest a bend or crest allows (the zone rules' limits), with the two numbers at its ends,
// in the gauge's own unit. It follows the dial when the dial grows with the top speed.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/convoy/speedometer.hpp"

namespace content {

class GaugeBand : public engine::Component {
 public:
  engine::Ref<Speedometer> gauge;
  std::vector<engine::Ref<engine::RectTransform>> marks;  // spread evenly from low to high
  engine::Ref<engine::RectTransform> lowLabel, highLabel;
  float low = 0.0f, high = 0.0f;  // speeds, in the gauge's unit
  float radius = 0.0f;            // of the arc, canvas units from the dial's centre
  float labelRadius = 0.0f;

  void Start() override { Layout(); }
  void Update() override {
    if (gauge && gauge->maxSpeed != laidFor_) Layout();
  }

  // The needle's angle (degrees about z, 0 pointing up) at this speed.
  float AngleAt(float speed) const {
    if (!gauge) return 0.0f;
    const float t = gauge->maxSpeed > 0.0f ? std::clamp(speed / gauge->maxSpeed, 0.0f, 1.0f) : 0.0f;
    return gauge->minSpeedArrowAngle + t * (gauge->maxSpeedArrowAngle - gauge->minSpeedArrowAngle);
  }

 private:
  static engine::Vec2 At(float degrees, float r) {
    const float a = degrees * 3.14159265f / 180.0f;
    return {-std::sin(a) * r, std::cos(a) * r};
  }
  void Layout() {
    if (!gauge) return;
    laidFor_ = gauge->maxSpeed;
    const std::size_t n = marks.size();
    for (std::size_t i = 0; i < n; ++i) {
      engine::RectTransform* m = marks[i].Get();
      if (!m) continue;
      const float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.5f;
      const float a = AngleAt(low + t * (high - low));
      m->SetAnchoredPosition(At(a, radius));
      m->transform().SetLocalEulerAngles({0.0f, 0.0f, a});
    }
    if (lowLabel) lowLabel->SetAnchoredPosition(At(AngleAt(low), labelRadius));
    if (highLabel) highLabel->SetAnchoredPosition(At(AngleAt(high), labelRadius));
  }
  float laidFor_ = -1.0f;
};

}  // namespace content
