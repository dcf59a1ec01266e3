/*
 * Ties a slider, two labels and a callback together. A move of the slider arrives in ValueChange
 * through its event; a value set from code goes through UpdateGivenValue, which moves the slider
 * silently and then calls the same handler itself.
 */
#include "game/ui/slider_binder.hpp"

#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/ui/number_format.hpp"

void SliderBinder::Init(std::string name, float initValue, engine::Vec2 range,
                        std::function<void(float)> callback) {
  // Replaces whatever slider was set before, even with nothing when none is found.
  slider = GetComponentInChildren<engine::Slider>();
  changeValue = std::move(callback);
  if (nameText) nameText->SetText(std::move(name));
  if (slider) {
    // Listen exactly once, and only after the range and value are set, so set-up calls nobody.
    slider->onValueChanged.RemoveAll(this);
    slider->SetMinValue(range.x);
    slider->SetMaxValue(range.y);
    slider->SetValueWithoutNotify(initValue);
    slider->onValueChanged.Add(this, &SliderBinder::ValueChange);
  } else {
    engine::log::Warning("SliderBinder: no slider on " + gameObject().name() + "; only its labels change");
  }
  if (valueText) valueText->SetText(holdline::text::Fixed(initValue, 1));
}

void SliderBinder::ValueChange(float value) {
  if (valueText) valueText->SetText(holdline::text::Padded(value, 2, 2));
  // Calling an empty std::function throws, hence the test.
  if (changeValue) changeValue(value);
}

void SliderBinder::UpdateGivenValue(float value) {
  if (slider) slider->SetValueWithoutNotify(value);
  ValueChange(value);
}
