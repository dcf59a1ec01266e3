// A scripted run: a timeline of pointer actions in seconds of game time, read from text lines
//   hold T1 T2     the pointer is held from T1 to T2 (at the screen centre)
//   tap X Y T      a press and release at pixel (X, Y) from the bottom left, at T
// Blank lines and lines starting with '#' are skipped. Times are >= 0; a hold ends after it starts;
// holds and taps may not overlap a hold (one finger). A bad line is refused with its number.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.hpp"

namespace content {

// The largest timeline file read (about 40,000 lines); times up to kMaxTimelineSeconds, tap
// positions up to kMaxTimelinePixel.
inline constexpr std::size_t kMaxTimelineBytes = 1u << 20;
inline constexpr double kMaxTimelineSeconds = 1e6;
inline constexpr double kMaxTimelinePixel = 1e5;

struct TimelineAction {
  enum class Kind { Hold, Tap };
  Kind kind = Kind::Hold;
  double start = 0.0;                    // seconds of game time
  double end = 0.0;                      // holds: release time; taps: equal to start
  std::optional<engine::Vec2> position;  // taps: where; holds: wherever the pointer is
  int line = 0;                          // the line it came from
};

struct InputTimeline {
  std::vector<TimelineAction> actions;  // sorted by start time
};

struct TimelineParseResult {
  std::optional<InputTimeline> timeline;
  std::string error;  // when timeline is empty: "line N: what is wrong"
};

TimelineParseResult ParseTimeline(std::string_view text);

}  // namespace content
