/*
 * Turns timeline text into a sorted, checked list of actions and settings. ParseTimeline cuts the
 * text into lines and words and hands them to one Reader, which fills the timeline and remembers
 * which once-only lines it has met. The helpers throw LineError without knowing the line;
 * ParseTimeline catches it and adds the number. The checks that need the whole file, one finger
 * and nothing after the end, come after the sort by start time, because lines may stand in any
 * time order.
 */
#include "content/input_timeline.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/outside_text.hpp"
#include "engine/prefs/prefs_codec.hpp"

namespace content {

namespace {

using Kind = TimelineAction::Kind;

// The most frames one `D*N` may stand for, and in all (a day at 1000 frames a second).
constexpr long kMaxFrameRepeat = 100'000'000;
constexpr std::size_t kMaxFrames = 100'000'000;

// The words are views into the line, so they last only as long as the text behind it. '\r' counts
// as a blank, which lets files with CRLF line ends read the same.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    // With blanks at the line's end the first inner loop runs to the end and start equals i: no
    // word to add.
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// Plain decimal numbers only (no hex, no "inf"). strtod rather than from_chars: the web
// toolchain's library has no floating-point from_chars.
std::optional<double> Number(std::string_view word) {
  // The character test also stops leading blanks, which strtod would skip without a word.
  if (word.empty() || word.find_first_not_of("0123456789+-.eE") != std::string_view::npos) return std::nullopt;
  // strtod needs a terminating null, which a view doesn't promise, hence the copy.
  const std::string text(word);
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // "1-2" passes the character test but strtod stops after the 1, so end falls short; "1e999" is
  // read whole but comes out infinite.
  if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

struct LineError {
  std::string message;
};

// Accepts 0 to most, both included; what names the value in the message.
double ReadNumber(std::string_view word, const char* what, double most) {
  const auto v = Number(word);
  if (!v) throw LineError{std::string(what) + " is not a number: '" + engine::OutsideText(word) + "'"};
  if (*v < 0.0) throw LineError{std::string(what) + " must not be negative"};
  if (*v > most) throw LineError{std::string(what) + " must be at most " + std::to_string(static_cast<long>(most))};
  return *v;
}

engine::Vec2 ReadPoint(std::string_view x, std::string_view y, const char* xName, const char* yName) {
  return {static_cast<float>(ReadNumber(x, xName, kMaxTimelinePixel)),
          static_cast<float>(ReadNumber(y, yName, kMaxTimelinePixel))};
}

// The count includes the keyword itself: "up T" is 2.
void Expect(const std::vector<std::string_view>& words, std::size_t count, const char* form) {
  if (words.size() != count) throw LineError{std::string("expected '") + form + "'"};
}

// One `frames` word: a frame time in seconds, optionally "*N" for N frames of it.
void ReadFrames(std::string_view word, std::vector<float>& out) {
  // "0.02*3" appends 0.02 three times; a word without a star appends one frame.
  long repeat = 1;
  if (const auto star = word.find('*'); star != std::string_view::npos) {
    const auto count = Number(word.substr(star + 1));
    // The range is tested before the cast to long below, which would be undefined for a value long
    // can't hold. "1e3" is a valid count, "2.5" is not.
    if (!count || *count < 1 || *count > kMaxFrameRepeat || std::floor(*count) != *count)
      throw LineError{"a frame count must be a whole number from 1 to 100000000: '" + engine::OutsideText(word) +
                      "'"};
    repeat = static_cast<long>(*count);
    word = word.substr(0, star);
  }
  const auto seconds = Number(word);
  if (!seconds || *seconds <= 0.0 || *seconds > 10.0)
    throw LineError{"a frame time must be seconds above 0 and at most 10: '" + engine::OutsideText(word) + "'"};
  // Counts the frames of earlier words and lines too, and comes before the insert so that no
  // memory is taken for a refused word.
  if (out.size() + static_cast<std::size_t>(repeat) > kMaxFrames) throw LineError{"too many frames"};
  // strtof, not a cast of the double: the recorded text is the float's own shortest form.
  const float value = std::strtof(std::string(word).c_str(), nullptr);
  out.insert(out.end(), static_cast<std::size_t>(repeat), value);
}

// What has to be remembered from line to line. endLine is 0 until an 'end' line is read, so it
// doubles as the "seen" flag.
struct Reader {
  InputTimeline timeline;
  bool originSeen = false, seedSeen = false, profileSeen = false, screenSeen = false;
  int endLine = 0;

  void Once(bool& seen, const char* what) {
    if (seen) throw LineError{std::string("a second '") + what + "' line"};
    seen = true;
  }

  // Reads one line that has at least one word. Settings store their value and return; actions fill
  // `a` and fall through to the push at the bottom.
  void Read(const std::vector<std::string_view>& words, std::string_view line, int number) {
    const std::string_view word = words[0];
    if (word == "from") {
      Expect(words, 2, "from start|scene|play");
      // Settings such as seed may stand before 'from', since they add no action.
      if (!timeline.actions.empty() || endLine) throw LineError{"'from' must come before the actions"};
      Once(originSeen, "from");
      if (words[1] == "start")
        timeline.origin = TimelineOrigin::Start;
      else if (words[1] == "scene")
        timeline.origin = TimelineOrigin::Scene;
      else if (words[1] == "play")
        timeline.origin = TimelineOrigin::Play;
      else
        throw LineError{"unknown origin '" + engine::OutsideText(words[1]) + "' (expected start, scene or play)"};
      return;
    }
    if (word == "seed") {
      Expect(words, 2, "seed N");
      Once(seedSeen, "seed");
      // Digits alone are allowed on top of the number test: strtoull below would read "1e3" as 1,
      // stopping at the 'e'.
      const auto v = Number(words[1]);
      // 53 bits: what a JSON reader of any language reads back exactly.
      if (!v || *v < 0 || *v > 9007199254740991.0 || std::floor(*v) != *v ||
          words[1].find_first_not_of("0123456789") != std::string_view::npos)
        throw LineError{"the seed must be a whole number below 2^53: '" + engine::OutsideText(words[1]) + "'"};
      timeline.seed = std::strtoull(std::string(words[1]).c_str(), nullptr, 10);
      return;
    }
    if (word == "profile") {
      Once(profileSeen, "profile");
      // Cut from the raw line, not the words, because the JSON may hold blanks. Only blanks can
      // precede the keyword, so find hits the keyword itself; 7 is its length.
      const std::string_view text = line.substr(line.find("profile") + 7);
      const auto first = text.find_first_not_of(" \t");
      const std::string_view json =
          first == std::string_view::npos ? std::string_view{} : text.substr(first, text.find_last_not_of(" \t\r") + 1 - first);
      engine::PrefsMap values;
      std::string error;
      // Decoded just to check it: the values are dropped and the text is kept as written.
      if (!engine::DecodePrefs(json, values, error))
        throw LineError{"the profile is not a store's text (" + engine::OutsideText(error) + ")"};
      timeline.profile = std::string(json);
      return;
    }
    if (word == "frames") {
      if (words.size() < 2) throw LineError{"expected 'frames D D*N ...'"};
      for (std::size_t i = 1; i < words.size(); ++i) ReadFrames(words[i], timeline.frameTimes);
      return;
    }
    if (word == "end") {
      Expect(words, 2, "end T");
      if (endLine) throw LineError{"a second 'end' line"};
      timeline.end = ReadNumber(words[1], "T", kMaxTimelineSeconds);
      endLine = number;
      return;
    }
    TimelineAction a;
    // Kept because the sort later loses the file order, and the errors found after it still name a
    // line.
    a.line = number;
    if (word == "hold") {
      Expect(words, 3, "hold T1 T2");
      a.kind = Kind::Hold;
      a.start = ReadNumber(words[1], "T1", kMaxTimelineSeconds);
      a.end = ReadNumber(words[2], "T2", kMaxTimelineSeconds);
      if (a.end <= a.start) throw LineError{"a hold must end after it starts"};
    } else if (word == "tap" || word == "down" || word == "move") {
      const std::string form = std::string(word) + " X Y T";
      Expect(words, 4, form.c_str());
      a.kind = word == "tap" ? Kind::Tap : word == "down" ? Kind::Down : Kind::Move;
      a.position = ReadPoint(words[1], words[2], "X", "Y");
      // An action of one moment has end equal to start; CheckOneFinger relies on this to tell when
      // a tap is over.
      a.start = a.end = ReadNumber(words[3], "T", kMaxTimelineSeconds);
    } else if (word == "up") {
      Expect(words, 2, "up T");
      a.kind = Kind::Up;
      a.start = a.end = ReadNumber(words[1], "T", kMaxTimelineSeconds);
    } else if (word == "key") {
      Expect(words, 3, "key L T");
      if (words[1].size() != 1 || words[1][0] < 'A' || words[1][0] > 'Z')
        throw LineError{"a key is one capital letter: '" + engine::OutsideText(words[1]) + "'"};
      a.kind = Kind::Key;
      a.letter = words[1][0];
      a.start = a.end = ReadNumber(words[2], "T", kMaxTimelineSeconds);
    } else if (word == "screen") {
      // Without a time it is the starting size, a setting allowed once; with one it is an action
      // like the others and may repeat.
      if (words.size() != 3 && words.size() != 4) throw LineError{"expected 'screen W H' or 'screen W H T'"};
      const engine::Vec2 size = ReadPoint(words[1], words[2], "W", "H");
      if (size.x < 1.0f || size.y < 1.0f) throw LineError{"a screen must be at least 1 pixel each way"};
      if (words.size() == 3) {
        Once(screenSeen, "screen W H");
        timeline.screen = size;
        return;
      }
      a.kind = Kind::Screen;
      a.position = size;
      a.start = a.end = ReadNumber(words[3], "T", kMaxTimelineSeconds);
    } else {
      throw LineError{"unknown line '" + engine::OutsideText(word) +
                      "' (expected from, hold, tap, down, move, up, key, end, seed, screen, profile or frames)"};
    }
    timeline.actions.push_back(a);
  }
};

std::string At(int line, const std::string& message) {
  return "line " + std::to_string(line) + ": " + message;
}

bool Presses(Kind k) { return k == Kind::Hold || k == Kind::Tap || k == Kind::Down; }

// One finger: nothing presses while the pointer is down, and an up needs a down. Returns the
// error, or empty. actions are sorted by start.
std::string CheckOneFinger(const std::vector<TimelineAction>& actions) {
  // Points into actions, which must not change during the loop.
  const TimelineAction* down = nullptr;  // the action holding the pointer, if any
  for (const TimelineAction& a : actions) {
    if (down && down->kind != Kind::Down) {
      // A hold or a tap holds the pointer until its end; a tap also owns the moment it starts.
      const bool over = a.start > down->end || (a.start == down->end && down->kind == Kind::Hold);
      // After "hold 1 2" a tap at 2 is fine, since the hold is over by then. After a tap at 2 a
      // down at 2 still overlaps, and one at 2.1 does not.
      if (over) down = nullptr;
    }
    if (a.kind == Kind::Up) {
      if (!down || down->kind != Kind::Down) {
        if (down) {
          // The blame goes to the line further down in the file, whichever of the two starts first
          // in time.
          const TimelineAction& later = a.line > down->line ? a : *down;
          const TimelineAction& other = a.line > down->line ? *down : a;
          return At(later.line, "overlaps the action of line " + std::to_string(other.line));
        }
        return At(a.line, "an 'up' with no 'down' before it");
      }
      down = nullptr;
      continue;
    }
    // Moves, keys and screen changes may fall inside a press.
    if (!Presses(a.kind)) continue;
    if (down) {
      const TimelineAction& later = a.line > down->line ? a : *down;
      const TimelineAction& other = a.line > down->line ? *down : a;
      return At(later.line, "overlaps the action of line " + std::to_string(other.line));
    }
    down = &a;
  }
  // A 'down' still open here is accepted: the run may finish with the pointer held.
  return {};
}

}  // namespace

const char* OriginName(TimelineOrigin origin) {
  switch (origin) {
    case TimelineOrigin::Scene:
      return "scene";
    case TimelineOrigin::Play:
      return "play";
    case TimelineOrigin::Start:
      break;
  }
  return "start";
}

TimelineParseResult ParseTimeline(std::string_view text) {
  TimelineParseResult result;
  Reader reader;
  int lineNumber = 0;
  std::size_t pos = 0;
  // "<=" gives the empty piece after a final newline its turn, which is skipped as blank. The loop
  // ends because pos goes one past the size. Empty text yields an empty timeline, not an error.
  while (pos <= text.size()) {
    // min turns "not found" into the end of the text, for a last line without a newline.
    const std::size_t eol = std::min(text.find('\n', pos), text.size());
    const std::string_view line = text.substr(pos, eol - pos);
    pos = eol + 1;
    ++lineNumber;
    const auto words = Words(line);
    if (words.empty() || words[0].front() == '#') continue;
    try {
      reader.Read(words, line, lineNumber);
    } catch (const LineError& e) {
      result.error = At(lineNumber, e.message);
      return result;
    }
  }

  InputTimeline& timeline = reader.timeline;
  // Stable, so a 'down' and an 'up' both at 2 keep their file order; swapped, the 'up' would be
  // refused for having no 'down'.
  std::stable_sort(timeline.actions.begin(), timeline.actions.end(),
                   [](const TimelineAction& a, const TimelineAction& b) { return a.start < b.start; });
  if (std::string error = CheckOneFinger(timeline.actions); !error.empty()) {
    result.error = std::move(error);
    return result;
  }
  // Only starts are compared: an action exactly at the end passes, and a hold may run past it.
  if (timeline.end)
    for (const TimelineAction& a : timeline.actions)
      if (a.start > *timeline.end) {
        result.error = At(a.line, "comes after the end (line " + std::to_string(reader.endLine) + ")");
        return result;
      }
  result.timeline = std::move(timeline);
  return result;
}

}  // namespace content
