// The hub of the run's state. Every state change is requested by raising the static
// `changeGameState`; the controller stores it and raises the matching event. When the controller
// is destroyed (scene unload or reload) it clears all five static events, so no handler of a
// destroyed scene survives into the next one.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "game/flow/game_state.hpp"

class GameController : public engine::Component {
 public:
  GameState gameState = GameState::Home;  // written only

  // Any code may raise this to request a state change.
  inline static engine::Event<GameState> changeGameState;
  inline static engine::Event<> onHome;
  inline static engine::Event<> onGameplay;
  inline static engine::Event<> onLevelComplete;
  inline static engine::Event<> onLevelFail;

  // Stores the state and raises its event; a value outside 0..3 is stored and raises nothing.
  // The same state requested twice is raised twice, except that a run ends once: after Complete
  // or Fail, a later Complete or Fail of the same scene is ignored (with a log line), so a level
  // is never reported, paid for or advanced twice.
  void ChangeGameState(GameState state);

  void OnCreate() override;
  void Start() override;
  void OnDestroy() override;

 private:
  bool runEnded_ = false;
};
