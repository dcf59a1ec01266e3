// The camera rig: maps the states of a state machine (by name) to virtual cameras. Entering a
// mapped state makes its camera live: it gets the rig's live priority and becomes the most
// recently activated, while the rig's other cameras drop to the idle priority. Entering a state
// that has no camera changes nothing.
//
// While enabled the rig listens to the Animator on its own object (or the one given to
// BindAnimator): each state the animator enters is passed to OnStateEntered. When it is enabled
// again it catches up with the animator's current state.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/virtual_camera.hpp"

namespace engine {

class Animator;

struct CameraRigDesc {
  int livePriority = 100;
  int idlePriority = 0;
  std::string initialState{};  // entered when the rig is created; empty: none
};

class CameraRig : public Component {
 public:
  explicit CameraRig(CameraRigDesc desc = {});

  // Maps a state to a camera; mapping a state again replaces its camera.
  void Map(std::string state, VirtualCamera* camera);
  VirtualCamera* CameraFor(std::string_view state) const;

  // Listens to this animator instead of the one on the rig's object (null: back to that one).
  void BindAnimator(Animator* animator);
  Animator* boundAnimator() const { return bound_.Get(); }

  // Hook for a state machine's state-entry event.
  void OnStateEntered(const std::string& state);
  // The last entered state that has a camera; empty before any.
  const std::string& currentState() const { return current_; }

  void OnCreate() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  void Listen();
  void StopListening();

  struct Entry {
    std::string state;
    Ref<VirtualCamera> camera;
  };
  CameraRigDesc desc_;
  std::vector<Entry> map_;
  std::string current_;
  Ref<Animator> chosen_;  // set by BindAnimator
  Ref<Animator> bound_;   // the animator listened to
  HandlerId handler_ = 0;
};

}  // namespace engine
