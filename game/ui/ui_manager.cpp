/*
 * Switches the screen panels when the GameController raises its state events. TapToPlay only
 * requests a state and touches no panel; the gameplay panel appears when onGameplay comes back. A
 * separate routine, begun in Start, makes the tap button usable after a delay.
 */
#include "game/ui/ui_manager.hpp"

#include "engine/prefs/prefs.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/economy/stored_keys.hpp"
#include "game/flow/game_controller.hpp"
#include "game/ui/number_format.hpp"

namespace {

void SetActive(const engine::Ref<engine::GameObject>& panel, bool active) {
  if (panel) panel->SetActive(active);
}

}  // namespace

void UIManager::OnCreate() {
  GameController::onLevelComplete.Add(this, &UIManager::OnLevelComplete);
  GameController::onGameplay.Add(this, &UIManager::Gameplay);
  GameController::onLevelFail.Add(this, &UIManager::LevelFail);
  GameController::onHome.Add(this, &UIManager::Home);
}

void UIManager::Start() { StartRoutine(DelayInStart()); }

// The hub clears its events with the scene; removing ours too keeps a screen destroyed on its own
// from being called afterwards.
void UIManager::OnDestroy() {
  GameController::onLevelComplete.Remove(this, &UIManager::OnLevelComplete);
  GameController::onGameplay.Remove(this, &UIManager::Gameplay);
  GameController::onLevelFail.Remove(this, &UIManager::LevelFail);
  GameController::onHome.Remove(this, &UIManager::Home);
}

engine::Routine UIManager::DelayInStart() {
  // The button is tested after the wait, since it may have gone in the meantime. Without one the
  // routine ends here and playUsable is never raised.
  co_await engine::WaitSeconds{1.0f};
  if (!tapButton) co_return;
  tapButton->SetInteractable(true);
  if (engine::Transform* hint = tapButton->transform().GetChild(0)) hint->gameObject().SetActive(true);
  // Raised last, so that watchers find the button already interactable and its hint switched on.
  playUsable.Raise();
}

void UIManager::Home() { ActivePanel(false, true, false, false); }

void UIManager::Gameplay() {
  const int stored = engine::Prefs::GetInt(Dovrane::StoredKeys::LevelNumber, 0);
  // The stored number counts from zero: 0 shows "Level 01" and 11 shows "Level 12". Widening
  // before the addition keeps the largest int from overflowing.
  if (levelNoText)
    levelNoText->SetText("Level " + holdline::text::Padded(static_cast<long long>(stored) + 1, 2));
  ActivePanel(true, false, false, false);
}

void UIManager::OnLevelComplete() { ActivePanel(false, false, true, false); }

void UIManager::LevelFail() { ActivePanel(false, false, false, true); }

void UIManager::ActivePanel(bool gameplay, bool home, bool complete, bool fail) {
  SetActive(gamplayPanel, gameplay);
  SetActive(homePanel, home);
  SetActive(competePanel, complete);
  SetActive(levelFailPanel, fail);
}

void UIManager::TapToPlay() { GameController::changeGameState.Raise(GameState::Gameplay); }
