/*
 * Turns state requests into events: OnCreate subscribes the controller to the request event, Start
 * raises Home through it, and each accepted request is stored before its own event is raised.
 */
#include "game/flow/game_controller.hpp"

#include <string>

#include "engine/core/log.hpp"

void GameController::ChangeGameState(GameState state) {
  const bool ending = state == GameState::Complete || state == GameState::Fail;
  if (ending && runEnded_) {
    engine::log::Info("GameController: the run is already over; state " + std::to_string(static_cast<int>(state)) +
                      " ignored");
    return;
  }
  // Set before the event goes out, so a handler that requests another ending is already ignored; a
  // later Home or Gameplay does not reset it.
  runEnded_ = runEnded_ || ending;
  gameState = state;
  switch (state) {
    case GameState::Home: onHome.Raise(); break;
    case GameState::Gameplay: onGameplay.Raise(); break;
    case GameState::Complete: onLevelComplete.Raise(); break;
    case GameState::Fail: onLevelFail.Raise(); break;
  }
}

void GameController::OnCreate() { changeGameState.Add(this, &GameController::ChangeGameState); }

void GameController::Start() {
  if (changeGameState) changeGameState.Raise(GameState::Home);
}

void GameController::OnDestroy() {
  changeGameState.Clear();
  onHome.Clear();
  onGameplay.Clear();
  onLevelComplete.Clear();
  onLevelFail.Clear();
}
