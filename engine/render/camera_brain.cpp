/*
 * Picks which virtual camera drives the real one and moves between two of them by weight. Each
 * LateUpdate hands a time step to ManualUpdate, which asks PickLive for the winner, starts,
 * advances or ends a blend, then passes one pose to Apply. The pose last applied is kept, because
 * a blend that starts mid-blend or without a previous camera has to begin there. Blend settings go
 * through Checked on their way in, except that the constructor's default blend waits for OnCreate.
 */
#include "engine/render/camera_brain.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_world.hpp"

namespace engine {

namespace {
CameraBlend Checked(const CameraBlend& blend, const std::string& owner) {
  // A NaN time also fails this comparison, so it too becomes a cut.
  if (blend.time >= 0.0f) return blend;
  log::Warning("CameraBrain on '" + owner + "': blend time " + std::to_string(blend.time) +
               " is negative; cutting instead");
  return {BlendCurve::Cut, 0.0f};
}
}  // namespace

float CameraBlend::Weight(float fraction) const {
  const float t = Clamp01(fraction);
  switch (curve) {
    case BlendCurve::Cut:
      return 1.0f;
    case BlendCurve::Linear:
      return t;
    case BlendCurve::EaseInOut:
      // Smoothstep: the slope is zero at both ends, so the camera starts and settles gently; a
      // fraction of 0.25 gives 0.0625 * 2.5 = 0.156.
      return t * t * (3.0f - 2.0f * t);
  }
  return t;
}

CameraBrain::CameraBrain(CameraBrainDesc desc) : desc_(desc) {}

void CameraBrain::OnCreate() { desc_.defaultBlend = Checked(desc_.defaultBlend, name()); }

void CameraBrain::SetDefaultBlend(const CameraBlend& blend) { desc_.defaultBlend = Checked(blend, name()); }

void CameraBrain::SetCustomBlend(std::string from, std::string to, const CameraBlend& blend) {
  const CameraBlend checked = Checked(blend, name());
  for (auto& c : custom_)
    if (c.from == from && c.to == to) {
      c.blend = checked;
      return;
    }
  custom_.push_back({std::move(from), std::move(to), checked});
}

CameraBlend CameraBrain::BlendBetween(const VirtualCamera* from, const VirtualCamera* to) const {
  const std::string_view a = from ? std::string_view(from->name()) : std::string_view();
  const std::string_view b = to ? std::string_view(to->name()) : std::string_view();
  const CustomBlend* best = nullptr;
  int bestScore = 0;
  for (const auto& c : custom_) {
    // A null camera matches only a rule whose name on that side is empty.
    const bool fromOk = c.from.empty() || (from && c.from == a);
    const bool toOk = c.to.empty() || (to && c.to == b);
    if (!fromOk || !toOk) continue;
    // Exact pair 4, any to B 3, A to any 2, any to any 1. SetCustomBlend keeps one entry per pair
    // of names, so two matching rules can't tie and list order doesn't matter.
    const int score = 1 + (c.to.empty() ? 0 : 2) + (c.from.empty() ? 0 : 1);
    if (score > bestScore) {
      best = &c;
      bestScore = score;
    }
  }
  return best ? best->blend : desc_.defaultBlend;
}

VirtualCamera* CameraBrain::PickLive() {
  RenderWorld* world = RenderWorld::Current();
  if (!world) return nullptr;
  VirtualCamera* best = nullptr;
  for (VirtualCamera* v : world->virtualCameras()) {
    if (!best || v->priority() > best->priority() ||
        (v->priority() == best->priority() && v->activationStamp() > best->activationStamp()))
      best = v;
  }
  return best;
}

float CameraBrain::BlendWeight() const {
  if (!blending_) return 1.0f;
  return blend_.time > 0.0f ? blend_.Weight(elapsed_ / blend_.time) : 1.0f;
}

void CameraBrain::LateUpdate() {
  ManualUpdate(desc_.ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void CameraBrain::ManualUpdate(float dt) {
  VirtualCamera* next = PickLive();
  VirtualCamera* previous = live_.Get();
  bool wentLive = false;
  if (next != previous) {
    wentLive = true;
    const CameraBlend blend = BlendBetween(previous, next);
    if ((previous || hasOutput_) && next && blend.curve != BlendCurve::Cut && blend.time > 0.0f) {
      // Mid-blend, or when the previous camera is gone, the blend starts from where the camera is.
      if (blending_ || !previous) {
        from_.Reset();
        fromPose_ = output_;
      } else {
        from_ = previous;
        // Used as it stands if the previous camera has just been disabled; otherwise the update
        // further down replaces it in this same frame.
        fromPose_ = previous->State();
      }
      blend_ = blend;
      elapsed_ = 0.0f;
      blending_ = true;
    } else {
      blending_ = false;
      from_.Reset();
    }
    live_ = next;
  } else if (blending_) {
    elapsed_ += std::max(dt, 0.0f);
    if (elapsed_ >= blend_.time * (1.0f - 1e-5f)) {  // steps that sum to the time may fall a hair short
      blending_ = false;
      from_.Reset();
    }
  }

  VirtualCamera* live = live_.Get();
  if (!live) return;
  const CameraPose to = live->UpdateState(dt, wentLive);
  if (!blending_) {
    Apply(to);
    return;
  }
  // The old camera keeps updating during the blend so its motion doesn't freeze. Once it is
  // disabled or gone, from_ is dropped and the last fromPose_ serves for the rest of this blend.
  if (VirtualCamera* from = from_.Get(); from && from->isActiveAndEnabled())
    fromPose_ = from->UpdateState(dt, false);
  else
    from_.Reset();
  Apply(Lerp(fromPose_, to, BlendWeight()));
}

void CameraBrain::Apply(const CameraPose& pose) {
  output_ = pose;
  hasOutput_ = true;
  transform().SetPositionAndRotation(pose.position, pose.rotation);
  if (Camera* camera = GetComponent<Camera>()) camera->SetFieldOfView(pose.fieldOfView);
}

}  // namespace engine
