#include "game/flow/game_controller.hpp"

void GameController::ChangeGameState(GameState state) {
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
