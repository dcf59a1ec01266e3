// A slider: a value between minValue and maxValue (a min above the max runs it the other way),
// optionally whole numbers, shown by a fill rectangle stretched from the start to the value and a
// handle rectangle at the value; both are laid out by their anchors along the direction.
//
// Pointer: pressing on it (anywhere on its graphics) and dragging sets the value from where the
// pointer is along the track - the handle's parent rectangle, else the fill's parent, else its own.
// Pressing on the handle keeps the handle's offset from the pointer, so it does not jump.
// onValueChanged is raised with the new value whenever the value changes, except through
// SetValueWithoutNotify.
#pragma once

#include <cstdint>

#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/selectable.hpp"

namespace engine {

class RectTransform;

enum class SliderDirection : std::uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

struct SliderDesc {
  float minValue = 0.0f;
  float maxValue = 1.0f;
  float value = 0.0f;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  bool interactable = true;
};

class Slider : public Selectable {
 public:
  explicit Slider(const SliderDesc& desc = {});

  Event<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;  // 0 at minValue, 1 at maxValue; 0 when they are equal
  void SetNormalizedValue(float t);
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  // Changing the range keeps the value inside it (and notifies if that moves it).
  void SetMinValue(float v);
  void SetMaxValue(float v);
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool on);
  SliderDirection direction() const { return direction_; }
  void SetDirection(SliderDirection d);

  RectTransform* fillRect() const { return fill_.Get(); }
  void SetFillRect(RectTransform* fill);
  RectTransform* handleRect() const { return handle_.Get(); }
  void SetHandleRect(RectTransform* handle);
  // Lays out the fill and handle for the value (done on every change).
  void UpdateVisuals();

  void OnCreate() override;
  void OnPointerDown(Vec2 screen) override;
  void OnDrag(Vec2 screen) override;

 private:
  float ClampValue(float v) const;
  void Set(float v, bool notify);
  RectTransform* Track() const;
  float AlongTrack(Vec2 screen) const;  // 0..1 of the track, in the slider's direction
  int Axis() const;
  bool Reversed() const;

  float min_, max_, value_;
  bool wholeNumbers_;
  SliderDirection direction_;
  Ref<RectTransform> fill_, handle_;
  float grabOffset_ = 0.0f;  // track fraction between the handle's centre and the pointer
};

}  // namespace engine
