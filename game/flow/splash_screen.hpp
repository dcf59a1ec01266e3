// The splash scene's loader: fills the loading bar for at least minTimeToComplete seconds, then
// loads the game scene in the background with its activation held back, shows the full bar for
// one second once the load is ready, and switches to the game scene (unloading the splash).
#pragma once

#include <memory>

#include "engine/core/engine.hpp"
#include "engine/ui/image.hpp"

class SplashScreen : public engine::Component {
 public:
  int sceneToLoad = 0;                                // build index of the scene to load
  engine::Ref<engine::Image> Loading;                 // the bar: its fill amount goes 0..1
  float minTimeToComplete = 2.0f;                     // least seconds the bar takes to fill
  std::shared_ptr<engine::AsyncOperation> operation;  // the running load, set by the sequence
  bool DoneLoading = false;                           // the bar has finished; the load may activate

  // Starts the splash sequence.
  void Start() override;
  // Once DoneLoading: lets the load activate and unloads the splash scene (build index 0).
  void Update() override;

 private:
  engine::Routine LoadingSequence();
  void SetFill(float amount);
  float Fill() const;
};
