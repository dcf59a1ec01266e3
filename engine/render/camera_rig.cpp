/*
 * Turns animator state changes into virtual camera priorities. Listen subscribes to one animator
 * and replays the state it is in, if any; from then on each entry event reaches OnStateEntered,
 * which lowers the mapped cameras and raises the one for that state. States have to be mapped
 * before they are entered, since an unmapped entry is dropped and not retried.
 */
#include "engine/render/camera_rig.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"

namespace engine {

CameraRig::CameraRig(CameraRigDesc desc) : desc_(std::move(desc)) {}

void CameraRig::OnCreate() {
  if (desc_.idlePriority >= desc_.livePriority) {
    log::Warning("CameraRig on '" + gameObject().name() +
                 "': idle priority is not below the live one; using live - 1");
    desc_.idlePriority = desc_.livePriority - 1;
  }
  if (!desc_.initialState.empty()) OnStateEntered(desc_.initialState);
}

void CameraRig::OnEnable() { Listen(); }

// An animator added to the object after the rig is picked up here.
void CameraRig::Start() {
  if (!bound_) Listen();
}

void CameraRig::OnDisable() { StopListening(); }

void CameraRig::BindAnimator(Animator* animator) {
  StopListening();
  chosen_ = animator;
  if (isActiveAndEnabled()) Listen();
}

void CameraRig::Listen() {
  // Drops the old subscription first, so a repeated call leaves one handler, not two. The handler
  // captures this, which is why OnDisable has to remove it.
  StopListening();
  Animator* animator = chosen_ ? chosen_.Get() : GetComponent<Animator>();
  if (!animator) return;
  bound_ = animator;
  handler_ = animator->onStateEntered.Add([this](const std::string& state) { OnStateEntered(state); });
  if (!animator->currentStateName().empty()) OnStateEntered(animator->currentStateName());
}

void CameraRig::StopListening() {
  if (Animator* animator = bound_.Get()) animator->onStateEntered.Remove(handler_);
  bound_.Reset();
  handler_ = 0;
}

void CameraRig::Map(std::string state, VirtualCamera* camera) {
  if (!camera) {
    log::Warning("CameraRig on '" + gameObject().name() + "': no camera given for state '" + state +
                 "'; ignored");
    return;
  }
  for (auto& e : map_)
    if (e.state == state) {
      e.camera = camera;
      return;
    }
  map_.push_back({std::move(state), camera});
}

VirtualCamera* CameraRig::CameraFor(std::string_view state) const {
  for (const auto& e : map_)
    if (e.state == state) return e.camera.Get();
  return nullptr;
}

void CameraRig::OnStateEntered(const std::string& state) {
  VirtualCamera* chosen = CameraFor(state);
  if (!chosen) return;
  // Lower all first, then raise: one camera may serve several states, and lowering it after the
  // raise would leave the live camera idle.
  for (const auto& e : map_)
    if (VirtualCamera* c = e.camera.Get()) c->SetPriority(desc_.idlePriority);
  chosen->SetPriority(desc_.livePriority);
  chosen->Prioritize();
  current_ = state;
}

}  // namespace engine
