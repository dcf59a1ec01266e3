/*
 * Keeps a value within a range and shows it by moving the anchors of the fill and handle. Pointer
 * positions become a track fraction in AlongTrack(), then a value in SetNormalizedValue(), and end
 * in Set(), which clamps, updates the visuals and raises the event.
 */
#include "engine/ui/slider.hpp"

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

Slider::Slider(const SliderDesc& desc)
    : Selectable(desc.interactable),
      min_(desc.minValue),
      max_(desc.maxValue),
      value_(0.0f),
      wholeNumbers_(desc.wholeNumbers),
      direction_(desc.direction) {
  // Done in the body because wholeNumbers_ is declared after value_ and so is not yet set when
  // value_ is initialised.
  value_ = ClampValue(desc.value);
}

void Slider::OnCreate() {
  Selectable::OnCreate();
  UpdateVisuals();
}

float Slider::ClampValue(float v) const {
  const float lo = std::fmin(min_, max_);
  const float hi = std::fmax(min_, max_);
  if (std::isnan(v)) v = lo;
  v = Clamp(v, lo, hi);
  return wholeNumbers_ ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
  v = ClampValue(v);
  // An unchanged value stops here, so listeners are not told; otherwise the visuals are updated
  // before they run.
  if (v == value_) return;
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Raise(v);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
  if (Approximately(min_, max_)) return 0.0f;
  // A reversed range works too: min 10, max 0 and value 4 give -6 / -10 = 0.6.
  return Clamp01((value_ - min_) / (max_ - min_));
}

void Slider::SetNormalizedValue(float t) { SetValue(LerpUnclamped(min_, max_, Clamp01(t))); }

void Slider::SetMinValue(float v) {
  min_ = v;
  SetValue(value_);
  // SetValue() returns early when the value stays, yet its fraction has moved: value 5 in 0..10 is
  // 0.5, but in 4..10 it is about 0.17.
  UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
  max_ = v;
  SetValue(value_);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
  wholeNumbers_ = on;
  SetValue(value_);
}

void Slider::SetDirection(SliderDirection d) {
  direction_ = d;
  UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* fill) {
  fill_ = fill;
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle) {
  handle_ = handle;
  UpdateVisuals();
}

int Slider::Axis() const {
  return direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft ? 0 : 1;
}

bool Slider::Reversed() const {
  return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
}

void Slider::UpdateVisuals() {
  const int axis = Axis();
  // At a normalized value of 0.25, RightToLeft gives n = 0.75: the fill spans 0.75 to 1 and the
  // handle sits at 0.75.
  const float n = Reversed() ? 1.0f - normalizedValue() : normalizedValue();
  if (RectTransform* fill = fill_.Get()) {
    Vec2 lo(0.0f), hi(1.0f);
    (Reversed() ? lo : hi)[axis] = n;
    fill->SetAnchors(lo, hi);
  }
  if (RectTransform* handle = handle_.Get()) {
    Vec2 lo(0.0f), hi(1.0f);
    lo[axis] = hi[axis] = n;
    handle->SetAnchors(lo, hi);
  }
}

RectTransform* Slider::Track() const {
  for (const Ref<RectTransform>* part : {&handle_, &fill_})
    if (const RectTransform* rt = part->Get())
      if (const Transform* parent = rt->transform().parent())
        if (RectTransform* track = parent->gameObject().GetComponent<RectTransform>()) return track;
  return GetComponent<RectTransform>();
}

float Slider::AlongTrack(Vec2 screen) const {
  const RectTransform* track = Track();
  if (!track) return normalizedValue();
  const int axis = Axis();
  const Rect r = track->rect();
  const float length = r.size()[axis];
  // A track without length cannot place the pointer, so the current fraction is returned instead
  // of dividing by zero.
  if (std::abs(length) < kEpsilon) return normalizedValue();
  const float t = Clamp01((track->ScreenToLocalPoint(screen)[axis] - r.min()[axis]) / length);
  return Reversed() ? 1.0f - t : t;
}

void Slider::OnPointerDown(Vec2 screen) {
  grabOffset_ = 0.0f;
  if (const RectTransform* handle = handle_.Get(); handle && handle->ContainsScreenPoint(screen)) {
    const Vec2 centre = handle->LocalToScreenPoint(handle->rect().center());
    // With the handle's centre at 0.5 and a press at 0.53 the offset is 0.03, so the value stays
    // at 0.5; dragging to 0.63 then gives 0.6.
    grabOffset_ = AlongTrack(screen) - AlongTrack(centre);
  }
  SetNormalizedValue(AlongTrack(screen) - grabOffset_);
}

void Slider::OnDrag(Vec2 screen) {
  // Checked on each drag, so a control disabled in mid-drag stops following the pointer.
  if (IsInteractable()) SetNormalizedValue(AlongTrack(screen) - grabOffset_);
}

}  // namespace engine
