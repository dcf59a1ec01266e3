#include "content/timeline_player.hpp"

namespace content {

TimelinePlayer::TimelinePlayer(engine::HeadlessDriver& driver, InputTimeline timeline)
    : driver_(driver), timeline_(std::move(timeline)) {}

void TimelinePlayer::FeedDue() {
  // A small allowance so a time that is a whole number of frames is not missed by rounding.
  const double now = driver_.engine().time().time + 1e-6;
  if (down_) {
    const TimelineAction& held = timeline_.actions[next_ - 1];
    const bool tap = held.kind == TimelineAction::Kind::Tap;
    if (tap || held.end <= now) {  // a tap is released one frame after its press
      driver_.PointerUp();
      down_ = false;
    }
  }
  if (!down_ && next_ < timeline_.actions.size() && timeline_.actions[next_].start <= now) {
    const TimelineAction& action = timeline_.actions[next_++];
    driver_.PointerDown(action.position ? *action.position : driver_.ScreenCentre());
    down_ = true;
  }
}

void TimelinePlayer::StepFrame() {
  FeedDue();
  driver_.Step();
}

double TimelinePlayer::endTime() const {
  return timeline_.actions.empty() ? 0.0 : timeline_.actions.back().end;
}

}  // namespace content
