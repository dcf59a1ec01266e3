// A UI image: a named shape or sprite in a colour, shown in part by its fill.
//
// The fill always applies (1, the default, shows it whole). Methods and their origins:
//   Horizontal  0 left, 1 right              the shown part grows from that side
//   Vertical    0 bottom, 1 top
//   Radial90    0 lower left, 1 upper left, 2 upper right, 3 lower right  (the fan's corner)
//   Radial180   0 bottom, 1 left, 2 top, 3 right                          (the fan's edge)
//   Radial360   0 bottom, 1 right, 2 top, 3 left                          (where the sweep starts)
// Radial fills sweep clockwise unless fillClockwise is off.
#pragma once

#include <cstdint>
#include <string>

#include "engine/math/color.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect.hpp"

namespace engine {

enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial90, Radial180, Radial360 };

struct ImageDesc {
  std::string sprite{};  // a shape ("rect", "circle", "rounded") or a sprite id; empty: a plain rectangle
  Color color = Color::White();
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount = 1.0f;
  bool preserveAspect = false;
  bool raycastTarget = true;
  bool blocksPointer = false;
};

// A radial fill as the renderer draws it: a fan around centre (fractions of the rectangle) from
// startDegrees (counter-clockwise from +x) through sweepDegrees (negative: clockwise).
struct RadialFill {
  Vec2 centre{0.5f, 0.5f};
  float startDegrees = 0.0f;
  float sweepDegrees = 0.0f;
};

class Image : public Graphic {
 public:
  explicit Image(ImageDesc desc = {});

  const std::string& sprite() const { return sprite_; }
  void SetSprite(std::string sprite) { sprite_ = std::move(sprite); }
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool on) { preserveAspect_ = on; }

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);  // kept within 0..1 (not a number: 0)
  FillMethod fillMethod() const { return fillMethod_; }
  int fillOrigin() const { return fillOrigin_; }
  // An origin the method does not have is logged and replaced by 0.
  void SetFill(FillMethod method, int origin);
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool on) { fillClockwise_ = on; }

  // The shown part of the rectangle as fractions of it (0..1 both ways); whole for radial fills.
  Rect FillRegion() const;
  // The fan of a radial fill; a full turn for the linear methods.
  RadialFill Radial() const;

  void OnCreate() override;

 private:
  std::string sprite_;
  FillMethod fillMethod_;
  int fillOrigin_ = 0;
  bool fillClockwise_;
  float fillAmount_ = 1.0f;
  bool preserveAspect_;
};

}  // namespace engine
