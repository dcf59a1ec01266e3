/*
 * Turns a timeline's actions into a time-sorted queue of input steps and feeds them to the
 * headless driver as the engine's unscaled clock reaches them. Each call to FeedDue sets the
 * coming frame's length, looks for the origin, then hands over the due steps from the front of the
 * queue. The steps wait until the origin is known, since their times count from it. StepFrame runs
 * the driver's frame after the feeding, so the input is in place for that frame.
 */
#include "content/timeline_player.hpp"

#include <algorithm>

#include "content/scenes/game_scene.hpp"
#include "engine/ui/button.hpp"
#include "game/ui/ui_manager.hpp"

namespace content {

namespace {

using Kind = TimelineAction::Kind;

// A small allowance so a time that is a whole number of frames is not missed by rounding (and a
// recorded time, written to the microsecond, falls in its own frame).
constexpr double kAllowance = 1e-6;

const UIManager* LiveScreens() {
  for (const auto& o : engine::Engine::Get().objects())
    if (o && o->IsAlive() && o->activeInHierarchy())
      if (const auto* ui = o->GetComponent<UIManager>()) return ui;
  return nullptr;
}

}  // namespace

// The driver's own frame time is read here, before any recorded length replaces it, so that it can
// be restored after the recording.
TimelinePlayer::TimelinePlayer(engine::HeadlessDriver& driver, InputTimeline timeline)
    : driver_(driver), timeline_(std::move(timeline)), defaultFrameTime_(driver.frameTime()) {
  for (const TimelineAction& a : timeline_.actions) {
    switch (a.kind) {
      case Kind::Hold:
        steps_.push_back({.kind = Step::Kind::Press, .time = a.start});
        steps_.push_back({.kind = Step::Kind::Release, .time = a.end, .laterFrame = true});
        break;
      case Kind::Tap:
        steps_.push_back({.kind = Step::Kind::Press, .time = a.start, .position = a.position});
        steps_.push_back({.kind = Step::Kind::Release, .time = a.start, .laterFrame = true});
        break;
      case Kind::Down:
        steps_.push_back({.kind = Step::Kind::Press, .time = a.start, .position = a.position});
        break;
      case Kind::Up:
        steps_.push_back({.kind = Step::Kind::Release, .time = a.start});
        break;
      case Kind::Move:
        steps_.push_back({.kind = Step::Kind::Move, .time = a.start, .position = a.position});
        break;
      case Kind::Screen:
        steps_.push_back({.kind = Step::Kind::Screen, .time = a.start, .position = a.position});
        break;
      case Kind::Key:
        steps_.push_back({.kind = Step::Kind::Letter, .time = a.start, .letter = a.letter});
        break;
    }
  }
  // The sort must be stable: a tap's press and release share one time, and the press has to stay
  // in front.
  std::stable_sort(steps_.begin(), steps_.end(), [](const Step& a, const Step& b) { return a.time < b.time; });
}

double TimelinePlayer::RunTime(engine::Engine& engine) { return engine.time().unscaledTime; }

void TimelinePlayer::FindOrigin() {
  // Keeps looking until both are known: a Start origin is set on the first call, perhaps before
  // the scene has been seen.
  if (sawScene_ && origin_) return;
  // Programs with scenes of their own (tests) have no game scene: their first scene counts.
  const engine::SceneManager& scenes = driver_.engine().scenes();
  const int game = scenes.IndexOf(kGameScene);
  if (game < 0 ? scenes.ActiveSceneIndex() >= 0 : scenes.ActiveSceneIndex() == game) sawScene_ = true;
  const UIManager* ui = timeline_.origin == TimelineOrigin::Play ? LiveScreens() : nullptr;
  const double now = RunTime(driver_.engine());
  switch (timeline_.origin) {
    case TimelineOrigin::Start:
      origin_ = 0.0;
      break;
    case TimelineOrigin::Scene:
      if (sawScene_) origin_ = now;
      break;
    case TimelineOrigin::Play:
      if (ui && ui->tapButton && ui->tapButton->interactable() && ui->tapButton->gameObject().activeInHierarchy())
        origin_ = now;
      break;
  }
}

void TimelinePlayer::FeedDue() {
  // The frame to come has the recorded length; after the recording, the driver's own.
  const std::vector<float>& frames = timeline_.frameTimes;
  // Recorded lengths are used up from the first call, whether or not the origin is known. With
  // three of them, calls one to three set those, the fourth restores the default, and later calls
  // leave the driver's frame time alone.
  if (nextFrameTime_ < frames.size()) driver_.SetFrameTime(frames[nextFrameTime_]);
  if (nextFrameTime_ == frames.size() && !frames.empty()) driver_.SetFrameTime(defaultFrameTime_);
  if (nextFrameTime_ <= frames.size()) ++nextFrameTime_;

  FindOrigin();
  if (!origin_) return;
  const double now = RunTime(driver_.engine()) - *origin_ + kAllowance;
  const std::int64_t frame = driver_.engine().time().frameCount;
  while (next_ < steps_.size() && steps_[next_].time <= now) {
    const Step& step = steps_[next_];
    // A tap at 1.0 s has both steps due at once: the press goes out in frame 60, say, and the
    // release waits for frame 61. Breaking, not skipping, also holds back the steps behind it, so
    // order is kept.
    if (step.kind == Step::Kind::Release && step.laterFrame && pressFrame_ == frame) break;
    switch (step.kind) {
      case Step::Kind::Press:
        // Only a hold's press is built without a position; the centre is asked for when the press
        // is fed.
        driver_.PointerDown(step.position ? *step.position : driver_.ScreenCentre());
        pressFrame_ = frame;
        break;
      case Step::Kind::Release:
        driver_.PointerUp();
        break;
      case Step::Kind::Move:
        driver_.PointerMove(*step.position);
        break;
      case Step::Kind::Screen:
        driver_.SetScreenSize(*step.position);
        break;
      case Step::Kind::Letter:
        if (onLetter) onLetter(step.letter);
        break;
    }
    ++next_;
  }
}

void TimelinePlayer::StepFrame() {
  FeedDue();
  driver_.Step();
}

// With the origin at 0.5, a last action ending at 5 and an allowance of 1, the run ends at 6.5. An
// explicit end ignores the allowance, and with no actions the result is the origin plus the
// allowance.
std::optional<double> TimelinePlayer::endTime(double afterLastAction) const {
  if (!origin_) return std::nullopt;
  if (timeline_.end) return *origin_ + *timeline_.end;
  double last = 0.0;
  for (const TimelineAction& a : timeline_.actions) last = std::max(last, a.end);
  return *origin_ + last + afterLastAction;
}

}  // namespace content
