// While the home screen shows, the start camera stands higher and farther back, so the bus and its
// riders show above the home screen's button and cards; play brings it back to the level's own
// follow offset, which the level manager set.
#pragma once

#include "engine/core/engine.hpp"
#include "engine/render/virtual_camera.hpp"
#include "game/flow/game_controller.hpp"

namespace content {

class HomeView : public engine::Component {
 public:
  engine::Ref<engine::VirtualCamera> camera;
  engine::Vec3 lift{0.0f};  // added to the level's offset at home

  void OnCreate() override {
    GameController::onHome.Add(this, &HomeView::Home);
    GameController::onGameplay.Add(this, &HomeView::Play);
  }

 private:
  void Home() {
    if (!camera || lifted_) return;
    levelOffset_ = camera->followOffset();
    camera->SetFollowOffset(levelOffset_ + lift);
    lifted_ = true;
  }
  void Play() {
    if (!camera || !lifted_) return;
    camera->SetFollowOffset(levelOffset_);
    lifted_ = false;
  }

  engine::Vec3 levelOffset_{0.0f};
  bool lifted_ = false;
};

}  // namespace content
