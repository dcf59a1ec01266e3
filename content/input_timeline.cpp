#include "content/input_timeline.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/outside_text.hpp"

namespace content {

namespace {

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// Plain decimal numbers only (no hex, no "inf"). strtod rather than from_chars: the web
// toolchain's library has no floating-point from_chars.
std::optional<double> Number(std::string_view word) {
  if (word.empty() || word.find_first_not_of("0123456789+-.eE") != std::string_view::npos) return std::nullopt;
  const std::string text(word);
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

struct LineError {
  std::string message;
};

double ReadNumber(std::string_view word, const char* what, double most) {
  const auto v = Number(word);
  if (!v) throw LineError{std::string(what) + " is not a number: '" + engine::OutsideText(word) + "'"};
  if (*v < 0.0) throw LineError{std::string(what) + " must not be negative"};
  if (*v > most) throw LineError{std::string(what) + " must be at most " + std::to_string(static_cast<long>(most))};
  return *v;
}

TimelineAction ReadAction(const std::vector<std::string_view>& words) {
  TimelineAction a;
  if (words[0] == "hold") {
    if (words.size() != 3) throw LineError{"expected 'hold T1 T2'"};
    a.kind = TimelineAction::Kind::Hold;
    a.start = ReadNumber(words[1], "T1", kMaxTimelineSeconds);
    a.end = ReadNumber(words[2], "T2", kMaxTimelineSeconds);
    if (a.end <= a.start) throw LineError{"a hold must end after it starts"};
    return a;
  }
  if (words[0] == "tap") {
    if (words.size() != 4) throw LineError{"expected 'tap X Y T'"};
    a.kind = TimelineAction::Kind::Tap;
    const double x = ReadNumber(words[1], "X", kMaxTimelinePixel);
    const double y = ReadNumber(words[2], "Y", kMaxTimelinePixel);
    a.position = engine::Vec2(static_cast<float>(x), static_cast<float>(y));
    a.start = a.end = ReadNumber(words[3], "T", kMaxTimelineSeconds);
    return a;
  }
  throw LineError{"unknown action '" + engine::OutsideText(words[0]) + "' (expected hold or tap)"};
}

std::string At(int line, const std::string& message) {
  return "line " + std::to_string(line) + ": " + message;
}

}  // namespace

TimelineParseResult ParseTimeline(std::string_view text) {
  TimelineParseResult result;
  InputTimeline timeline;
  int lineNumber = 0;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    const std::size_t eol = std::min(text.find('\n', pos), text.size());
    const std::string_view line = text.substr(pos, eol - pos);
    pos = eol + 1;
    ++lineNumber;
    const auto words = Words(line);
    if (words.empty() || words[0].front() == '#') continue;
    try {
      TimelineAction action = ReadAction(words);
      action.line = lineNumber;
      timeline.actions.push_back(action);
    } catch (const LineError& e) {
      result.error = At(lineNumber, e.message);
      return result;
    }
  }

  // One finger: nothing may start while a hold is down. The later line is the one refused.
  std::stable_sort(timeline.actions.begin(), timeline.actions.end(),
                   [](const TimelineAction& a, const TimelineAction& b) { return a.start < b.start; });
  for (std::size_t i = 1; i < timeline.actions.size(); ++i) {
    const TimelineAction& before = timeline.actions[i - 1];
    const TimelineAction& after = timeline.actions[i];
    const bool overlaps = after.start < before.end || (after.start == before.start);
    if (overlaps) {
      const TimelineAction& later = after.line > before.line ? after : before;
      const TimelineAction& other = after.line > before.line ? before : after;
      result.error = At(later.line, "overlaps the action of line " + std::to_string(other.line));
      return result;
    }
  }
  result.timeline = std::move(timeline);
  return result;
}

}  // namespace content
