// The input timeline: any text is a timeline of bounded, ordered, non-overlapping actions, or one
// line naming the line that is wrong.
#include "content/input_timeline.hpp"
#include "tests/fuzz/fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const content::TimelineParseResult r = content::ParseTimeline(holdline::fuzz::Text(data, size));
  if (!r.timeline) {
    HOLDLINE_FUZZ_CHECK(r.error.starts_with("line "));
    HOLDLINE_FUZZ_CHECK(r.error.find('\n') == std::string::npos);
    HOLDLINE_FUZZ_CHECK(r.error.size() < 300);
    return 0;
  }
  using Kind = content::TimelineAction::Kind;
  double last = -1.0, lastStart = -1.0;
  for (const auto& a : r.timeline->actions) {
    HOLDLINE_FUZZ_CHECK(a.start >= 0.0 && a.end <= content::kMaxTimelineSeconds && a.start >= lastStart);
    lastStart = a.start;
    if (a.kind != Kind::Hold && a.kind != Kind::Tap) continue;
    HOLDLINE_FUZZ_CHECK(a.start >= last);
    last = a.end;
  }
  if (r.timeline->end)
    for (const auto& a : r.timeline->actions) HOLDLINE_FUZZ_CHECK(a.start <= *r.timeline->end);
  return 0;
}
