// Easing curves: map a tween's linear progress 0..1 to the eased progress. Every curve gives
// exactly 0 at 0 and exactly 1 at 1; Back and Elastic overshoot in between.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// clang-format off
enum class Ease : std::uint8_t {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};
// clang-format on
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// The eased progress at t (clamped to 0..1).
float Evaluate(Ease ease, float t);

// The curve's name as content writes it ("OutBack"), and back; an unknown name gives nothing.
std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace engine
