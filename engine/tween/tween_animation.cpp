/*
 * Holds a list of clips and turns each request to play one into a tween. Restart, Play and Start
 * all end in PlayClip, which finds the target, kills tweens that would compete, picks the start
 * value and keeps the new handle. clips_ and playing_ grow together, so one index names a clip and
 * its playback record. A handle goes inactive by itself when its tween ends, so nothing here has
 * to track endings.
 */
#include "engine/tween/tween_animation.hpp"

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/tween/tweens.hpp"

namespace engine {

TweenAnimation::TweenAnimation(std::vector<TweenClip> clips) {
  for (auto& clip : clips) AddClip(std::move(clip));
}

void TweenAnimation::AddClip(TweenClip clip) {
  const std::string where = "TweenAnimation clip '" + clip.id + "': ";
  if (!std::isfinite(clip.duration) || clip.duration < 0.0f) {
    log::Warning(where + "duration " + std::to_string(clip.duration) + " is not valid; using 0");
    clip.duration = 0.0f;
  }
  if (!std::isfinite(clip.delay) || clip.delay < 0.0f) {
    log::Warning(where + "delay " + std::to_string(clip.delay) + " is not valid; using 0");
    clip.delay = 0.0f;
  }
  // The duration was corrected above, so an endless clip with a NaN or negative duration arrives
  // here with 0 and plays once. Endless cycles need a duration above 0, because the system divides
  // the elapsed time by it.
  if (clip.loops == 0 || clip.loops < -1 || (clip.loops == -1 && clip.duration <= 0.0f)) {
    log::Warning(where + std::to_string(clip.loops) + " loops is not valid here; playing once");
    clip.loops = 1;
  }
  if (clip.jumps < 1) {
    log::Warning(where + std::to_string(clip.jumps) + " jumps is not valid; making one");
    clip.jumps = 1;
  }
  // Both vectors must grow in the same call: every loop here uses one index for the two.
  clips_.push_back(std::move(clip));
  playing_.emplace_back();
}

bool TweenAnimation::HasClip(std::string_view id) const {
  for (const auto& clip : clips_)
    if (clip.id == id) return true;
  return false;
}

bool TweenAnimation::Known(std::string_view id, const char* action) const {
  if (HasClip(id)) return true;
  log::Warning("TweenAnimation on '" + gameObject().name() + "': no clip with id '" + std::string(id) +
               "' to " + action + "; nothing plays");
  return false;
}

// Clips sharing the id do not stop each other, since PlayClip only kills clips of other ids on the
// same channel.
void TweenAnimation::Restart(std::string_view id) {
  if (!Known(id, "restart")) return;
  for (std::size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].id == id) PlayClip(i);
}

// A clip still waiting out its delay counts as active, so a second Play does not start that delay
// again.
void TweenAnimation::Play(std::string_view id) {
  if (!Known(id, "play")) return;
  for (std::size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].id == id && !playing_[i].tween.IsActive()) PlayClip(i);
}

// An unknown id matches nothing and is not logged. The kill does not complete the tween, so
// completed is not raised.
void TweenAnimation::Stop(std::string_view id) {
  for (std::size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].id == id) playing_[i].tween.Kill();
}

void TweenAnimation::StopAll() {
  for (auto& p : playing_) p.tween.Kill();
}

bool TweenAnimation::IsPlaying(std::string_view id) const {
  for (std::size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].id == id && playing_[i].tween.IsActive()) return true;
  return false;
}

// Ids are ignored here. When two flagged clips of different ids drive the same channel, the later
// one in the list kills the earlier.
void TweenAnimation::Start() {
  for (std::size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].playOnStart) PlayClip(i);
}

void TweenAnimation::OnDestroy() { StopAll(); }

// World and local kinds share a channel because they write the same part of the transform; the
// default covers both moves and both jumps.
TweenAnimation::Channel TweenAnimation::ChannelOf(TweenClipKind kind) {
  switch (kind) {
    case TweenClipKind::Rotate:
    case TweenClipKind::LocalRotate:
      return Channel::Rotation;
    case TweenClipKind::Scale:
      return Channel::Scale;
    default:
      return Channel::Position;
  }
}

// A reference that was set keeps its token after its object is gone, so it gives null here and
// does not fall back to the component's own transform.
Transform* TweenAnimation::TargetOf(const TweenClip& clip) const {
  return clip.target.Token() ? clip.target.Get() : &transform();
}

Vec3 TweenAnimation::CurrentValue(const TweenClip& clip, const Transform& target) const {
  switch (clip.kind) {
    case TweenClipKind::Move:
    case TweenClipKind::Jump:
      return target.position();
    case TweenClipKind::LocalMove:
    case TweenClipKind::LocalJump:
      return target.localPosition();
    case TweenClipKind::Rotate:
      return target.eulerAngles();
    case TweenClipKind::LocalRotate:
      return target.localEulerAngles();
    case TweenClipKind::Scale:
      return target.localScale();
  }
  return Vec3(0.0f);
}

void TweenAnimation::PlayClip(std::size_t index) {
  const TweenClip& clip = clips_[index];
  Transform* target = TargetOf(clip);
  if (!target) return;  // its target was destroyed

  // Another id driving the same thing would fight this one.
  for (std::size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].id != clip.id && TargetOf(clips_[i]) == target &&
        ChannelOf(clips_[i].kind) == ChannelOf(clip.kind))
      playing_[i].tween.Kill();

  Playing& playing = playing_[index];
  // Kill the old run before making the new one, or both would write the target each frame.
  playing.tween.Kill();
  std::optional<Vec3> from;
  if (clip.start == ClipStart::Authored) {
    from = clip.from;
  } else if (clip.start == ClipStart::FirstPlay) {
    // Captured once and kept for later plays. A scale clip from 1 to 1.2 that is restarted at 1.1
    // starts from 1 again, so repeated restarts do not drift.
    if (!playing.firstStart) playing.firstStart = CurrentValue(clip, *target);
    from = playing.firstStart;
  }

  Tween t;
  switch (clip.kind) {
    case TweenClipKind::Move:
      t = Tweens::Move(*target, clip.to, clip.duration);
      break;
    case TweenClipKind::LocalMove:
      t = Tweens::LocalMove(*target, clip.to, clip.duration);
      break;
    case TweenClipKind::Jump:
      t = Tweens::Jump(*target, clip.to, clip.jumpHeight, clip.jumps, clip.duration);
      break;
    case TweenClipKind::LocalJump:
      t = Tweens::LocalJump(*target, clip.to, clip.jumpHeight, clip.jumps, clip.duration);
      break;
    case TweenClipKind::Rotate:
      t = Tweens::Rotate(*target, clip.to, clip.duration);
      break;
    case TweenClipKind::LocalRotate:
      t = Tweens::LocalRotate(*target, clip.to, clip.duration);
      break;
    case TweenClipKind::Scale:
      t = Tweens::Scale(*target, clip.to, clip.duration);
      break;
  }
  t.SetEase(clip.ease).SetDelay(clip.delay).SetRelative(clip.relative).SetSnapping(clip.snapping);
  if (clip.loops != 1) t.SetLoops(clip.loops, clip.loopType);
  // With ClipStart::Current no value is given, and the system reads the target when the delay has
  // run out.
  if (from) t.From(*from);
  // The target may belong to another object; the link ends the tween when this component's object
  // goes.
  t.SetLink(gameObject());
  Ref<TweenAnimation> self(this);
  // Copied because clip refers into clips_, which a later AddClip may reallocate before the tween
  // ends.
  const std::string id = clip.id;
  t.OnComplete([self, id] {
    if (TweenAnimation* a = self.Get()) a->completed.Raise(id);
  });
  playing.tween = t;
}

}  // namespace engine
