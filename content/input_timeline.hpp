// A scripted run: a timeline of pointer actions in seconds of the run, read from text lines.
//
//   from start|scene|play   what the times count from (once, before any action; default start):
//                           the run's first frame, the game scene's first frame, or the moment
//                           the home screen's play button becomes usable
//   hold T1 T2              the pointer is held from T1 to T2 (at the screen centre)
//   tap X Y T               a press at pixel (X, Y) from the bottom left at T, released a frame later
//   down X Y T              the pointer goes down at (X, Y) at T
//   move X Y T              the pointer moves to (X, Y) at T
//   up T                    the pointer goes up at T (in the same frame as its down when both fall
//                           between two frames)
//   key L T                 the letter key L (A-Z) is pressed at T (M and S switch the sound)
//   end T                   the run ends at T (without it: a second after the last action)
//
// A recorded run adds what replays it exactly (see input_timeline_recorder.hpp):
//   seed N                  the random draws' seed
//   screen W H [T]          the screen's size in pixels, from the start or from T on
//   profile {...}           the store the run started from, as the store writes it (one line)
//   frames D D*N ...        each frame's length in seconds after the run's first, in order; D*N
//                           is N frames of D (any number of these lines)
//
// Times are seconds of the run as its frames count them (unscaled): while the game is paused (an
// SDK covering it sets the time scale to 0) they go on, so the timeline never stalls. Blank lines and lines starting with '#' are
// skipped. Times are >= 0; holds and taps may not overlap a hold or a press (one finger); nothing
// starts after the end. A bad line is refused with its number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.hpp"

namespace content {

// The largest timeline file read (a recorded run of about half an hour); times up to
// kMaxTimelineSeconds, positions and sizes up to kMaxTimelinePixel.
inline constexpr std::size_t kMaxTimelineBytes = 4u << 20;
inline constexpr double kMaxTimelineSeconds = 1e6;
inline constexpr double kMaxTimelinePixel = 1e5;

struct TimelineAction {
  enum class Kind { Hold, Tap, Down, Move, Up, Screen, Key };
  Kind kind = Kind::Hold;
  double start = 0.0;                    // seconds from the timeline's origin
  double end = 0.0;                      // holds: release time; the rest: equal to start
  std::optional<engine::Vec2> position;  // taps, downs, moves: where; screens: the size
  char letter = 0;                       // keys: 'A' to 'Z'
  int line = 0;                          // the line it came from
};

enum class TimelineOrigin { Start, Scene, Play };

struct InputTimeline {
  TimelineOrigin origin = TimelineOrigin::Start;
  std::vector<TimelineAction> actions;   // sorted by start time (lines of one time in file order)
  std::optional<double> end;             // `end T`
  std::optional<std::uint64_t> seed;     // `seed N`
  std::optional<std::string> profile;    // `profile {...}`, checked to be a store's text
  std::optional<engine::Vec2> screen;    // `screen W H` without a time
  std::vector<float> frameTimes;         // `frames`, in order
};

struct TimelineParseResult {
  std::optional<InputTimeline> timeline;
  std::string error;  // when timeline is empty: "line N: what is wrong"
};

TimelineParseResult ParseTimeline(std::string_view text);

// "scene" for TimelineOrigin::Scene...
const char* OriginName(TimelineOrigin origin);

}  // namespace content
