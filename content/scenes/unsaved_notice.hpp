// The home screen's small line that says progress is not being saved: shown whenever the screen
// is, while the player's data folder could not be used and the store keeps nothing between runs.
#pragma once

#include "content/profile_folder.hpp"
#include "engine/core/engine.hpp"

namespace content {

class UnsavedNotice : public engine::Component {
 public:
  engine::Ref<engine::GameObject> notice;  // the pill with its line

  void OnEnable() override {
    if (notice) notice->SetActive(ProgressIsNotSaved());
  }
};

}  // namespace content
