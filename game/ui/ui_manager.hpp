// The screens of a run: exactly one of four panels shows for the current game state, the
// gameplay HUD carries the level number, and the tap-to-play button wakes up one second after the
// scene starts. The scene binds the button's click to TapToPlay.
#pragma once

#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"

namespace engine {
class Button;
class Text;
}  // namespace engine

class UIManager : public engine::Component {
 public:
  engine::Ref<engine::GameObject> homePanel;
  engine::Ref<engine::GameObject> gamplayPanel;
  engine::Ref<engine::GameObject> competePanel;
  engine::Ref<engine::GameObject> levelFailPanel;
  engine::Ref<engine::Button> tapButton;  // its first child is the visible hint
  // The tap-to-play button has just become usable, for watchers of the run.
  engine::Event<> playUsable;
  engine::Ref<engine::Text> levelNoText;

  // The state handlers: each shows its own panel and hides the other three.
  void Home();
  // Also writes "Level NN" from the stored level number plus one.
  void Gameplay();
  void OnLevelComplete();
  void LevelFail();

  // Sets the active flags of gamplayPanel, homePanel, competePanel and levelFailPanel, in that order.
  void ActivePanel(bool gameplay, bool home, bool complete, bool fail);
  // Requests the Gameplay state.
  void TapToPlay();

  void OnCreate() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine DelayInStart();
};
