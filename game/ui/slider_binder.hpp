// A labelled slider: shows its name and value and forwards every change to a callback.
// Init finds the slider on its object or below and listens to it; the label shows the initial
// value with one decimal and every later value as "00.00".
#pragma once

#include <functional>
#include <string>

#include "engine/core/engine.hpp"

namespace engine {
class Slider;
class Text;
}  // namespace engine

class SliderBinder : public engine::Component {
 public:
  engine::Ref<engine::Slider> slider;  // found at Init
  engine::Ref<engine::Text> nameText;
  engine::Ref<engine::Text> valueText;
  std::function<void(float)> changeValue;  // may be absent

  // Sets the labels, the slider's range (range.x to range.y) and its value, without calling back.
  void Init(std::string name, float initValue, engine::Vec2 range, std::function<void(float)> changeValue);
  // The slider's change handler: relabels, then calls back when a callback is set.
  void ValueChange(float value);
  // Moves the slider to value, then as ValueChange(value); the callback runs once.
  void UpdateGivenValue(float value);
};
