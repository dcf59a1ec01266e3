#include "content/autopilot/player_hands.hpp"

#include "engine/core/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/ui/ui_manager.hpp"

namespace content {

void PlayerHands::SetHold(engine::HeadlessDriver& driver, bool hold) {
  if (hold == holding_) return;
  holding_ = hold;
  if (hold)
    driver.PointerDown(driver.ScreenCentre());
  else
    driver.PointerUp();
}

bool PlayerHands::TapButton(engine::HeadlessDriver& driver, const void* button) {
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
  if (screens_ && screens_->gameObject().activeInHierarchy()) return screens_.Get();
  screens_.Reset();
  for (const auto& o : engine::Engine::Get().objects())
    if (o && o->IsAlive() && o->activeInHierarchy())
      if (auto* ui = o->GetComponent<UIManager>()) return (screens_ = ui).Get();
  return nullptr;
}

}  // namespace content
