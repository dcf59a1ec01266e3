#include "engine/ui/image.hpp"

#include <cmath>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"

namespace engine {

namespace {
int OriginCount(FillMethod m) { return m == FillMethod::Horizontal || m == FillMethod::Vertical ? 2 : 4; }
}  // namespace

Image::Image(ImageDesc desc)
    : Graphic(desc.color, desc.raycastTarget, desc.blocksPointer),
      sprite_(std::move(desc.sprite)),
      fillMethod_(desc.fillMethod),
      fillClockwise_(desc.fillClockwise),
      preserveAspect_(desc.preserveAspect) {
  SetFillAmount(desc.fillAmount);
  fillOrigin_ = desc.fillOrigin;  // checked at creation, when the object's name can be reported
}

void Image::OnCreate() {
  Graphic::OnCreate();
  SetFill(fillMethod_, fillOrigin_);
}

void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : Clamp01(amount); }

void Image::SetFill(FillMethod method, int origin) {
  if (origin < 0 || origin >= OriginCount(method)) {
    log::Warning("Image on '" + gameObject().name() + "': fill origin " + std::to_string(origin) +
                 " does not exist for its fill method; using 0");
    origin = 0;
  }
  fillMethod_ = method;
  fillOrigin_ = origin;
}

Rect Image::FillRegion() const {
  const float f = fillAmount_;
  switch (fillMethod_) {
    case FillMethod::Horizontal:
      return fillOrigin_ != 1 ? Rect{0, 0, f, 1} : Rect{1 - f, 0, f, 1};
    case FillMethod::Vertical:
      return fillOrigin_ != 1 ? Rect{0, 0, 1, f} : Rect{0, 1 - f, 1, f};
    default:
      return {0, 0, 1, 1};
  }
}

RadialFill Image::Radial() const {
  // For the fans: the corner or edge the fan turns about, and the angle where its range begins
  // (the range runs counter-clockwise from there over a quarter or a half turn).
  static constexpr Vec2 kCorner[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  static constexpr float kCornerFrom[4] = {0, -90, 180, 90};
  static constexpr Vec2 kEdge[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
  static constexpr float kEdgeFrom[4] = {0, -90, 180, 90};
  static constexpr float kFullFrom[4] = {-90, 0, 90, 180};
  const int o = fillOrigin_ >= 0 && fillOrigin_ < 4 ? fillOrigin_ : 0;
  RadialFill r;
  float range = 360.0f;
  float from = 0.0f;
  switch (fillMethod_) {
    case FillMethod::Radial90:
      r.centre = kCorner[o];
      range = 90.0f;
      from = kCornerFrom[o];
      break;
    case FillMethod::Radial180:
      r.centre = kEdge[o];
      range = 180.0f;
      from = kEdgeFrom[o];
      break;
    case FillMethod::Radial360:
      // A full turn starts and ends at the origin whichever way it goes.
      r.startDegrees = kFullFrom[o];
      r.sweepDegrees = (fillClockwise_ ? -360.0f : 360.0f) * fillAmount_;
      return r;
    default:
      r.sweepDegrees = 360.0f;
      return r;
  }
  r.startDegrees = fillClockwise_ ? from + range : from;
  r.sweepDegrees = (fillClockwise_ ? -range : range) * fillAmount_;
  return r;
}

}  // namespace engine
