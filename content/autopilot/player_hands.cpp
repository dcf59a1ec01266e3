/*
 * Plays the part of a person's finger on the menus. WorkScreens runs once a frame, takes the first
 * case that applies (ad, home, complete, fail) and does at most one tap, leaving the rest to later
 * frames. Taps go through TapButton, which shares the hold state and the time of the last tap.
 */
#include "content/autopilot/player_hands.hpp"

#include <vector>

#include "content/autopilot/ad_closer.hpp"
#include "engine/core/engine.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/economy/stored_keys.hpp"
#include "game/ui/ui_manager.hpp"

namespace content {

namespace {

engine::Button* FirstButton(engine::GameObject* panel) {
  return panel ? panel->GetComponentInChildren<engine::Button>() : nullptr;
}

}  // namespace

engine::Button* CheapestAffordableUpgrade(engine::GameObject& home, bool (*wanted)(const UpgradeRow&)) {
  std::vector<engine::Button*> buttons;
  home.GetComponentsInChildren<engine::Button>(buttons);
  const int coins = engine::Prefs::GetInt(Dovrane::StoredKeys::Coins, 0);
  engine::Button* best = nullptr;
  // One above the balance, so a price equal to it still passes: with 120 coins the limit is 121.
  // Among equal prices the first found stays.
  int bestPrice = coins + 1;
  for (auto* b : buttons)
    for (const UpgradeRow& row : kUpgrades)
      if (b->gameObject().name() == row.button && (!wanted || wanted(row))) {
        const int price = engine::Prefs::GetInt(row.priceKey, 0);
        // A price of 0, which is also what a missing key reads as, is no offer.
        if (price > 0 && price < bestPrice) best = b, bestPrice = price;
      }
  return best;
}

void PlayerHands::SetHold(engine::HeadlessDriver& driver, bool hold) {
  // Callers may repeat the same wish every frame; only a change reaches the pointer.
  if (hold == holding_) return;
  holding_ = hold;
  if (hold)
    driver.PointerDown(driver.ScreenCentre());
  else
    driver.PointerUp();
}

bool PlayerHands::TapButton(engine::HeadlessDriver& driver, const void* button) {
  // The cast checks nothing, so the pointer passed must be that of an engine::Button itself.
  const auto* b = static_cast<const engine::Button*>(button);
  const double now = engine::Engine::Get().time().time;
  if (!b || !b->interactable() || now - lastTap_ < kTapGap) return false;
  const auto* rect = b->gameObject().GetComponent<engine::RectTransform>();
  if (!rect) return false;
  SetHold(driver, false);
  driver.Tap(rect->ScreenRect().center());
  lastTap_ = now;
  return true;
}

UIManager* PlayerHands::Screens() {
  // The search through all objects runs only when the remembered manager is gone or inactive.
  if (screens_ && screens_->gameObject().activeInHierarchy()) return screens_.Get();
  screens_.Reset();
  for (const auto& o : engine::Engine::Get().objects())
    if (o && o->IsAlive() && o->activeInHierarchy())
      if (auto* ui = o->GetComponent<UIManager>()) return (screens_ = ui).Get();
  return nullptr;
}

bool PlayerHands::WorkScreens(engine::HeadlessDriver& driver, UpgradePicker picker) {
  // A full-screen ad takes the pointer until it is closed; the screen is held no longer.
  if (CloseShownAd(driver)) {
    Forget();
    return false;
  }
  UIManager* ui = Screens();
  if (!ui) {
    SetHold(driver, false);
    return false;
  }
  if (ui->homePanel && ui->homePanel->activeSelf()) {
    if (picker && !boughtThisVisit_) {
      if (engine::Button* upgrade = picker(*ui->homePanel)) {
        // Asks the picker again after a tap that went through: null ends the shopping, otherwise a
        // later frame buys the next card.
        if (TapButton(driver, upgrade)) boughtThisVisit_ = picker(*ui->homePanel) == nullptr;
        // Returns even when the tap was refused, so play is not tapped while a card is still
        // wanted.
        return false;
      }
      boughtThisVisit_ = true;
    }
    // Cleared only once play was really tapped, so the next visit shops afresh.
    if (TapButton(driver, ui->tapButton.Get())) boughtThisVisit_ = false;
    return false;
  }
  if (ui->competePanel && ui->competePanel->activeSelf()) {
    TapButton(driver, FirstButton(ui->competePanel.Get()));
    return false;
  }
  if (ui->levelFailPanel && ui->levelFailPanel->activeSelf()) {
    TapButton(driver, FirstButton(ui->levelFailPanel.Get()));
    return false;
  }
  return ui->gamplayPanel && ui->gamplayPanel->activeSelf();
}

}  // namespace content
