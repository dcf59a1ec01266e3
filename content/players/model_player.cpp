#include "content/players/model_player.hpp"

#include "content/autopilot/ad_closer.hpp"
#include "content/autopilot/autopilot.hpp"
#include "content/players/reader.hpp"
#include "content/players/simple_models.hpp"
#include "content/players/upgrade_shop.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/ui/ui_manager.hpp"

namespace content::players {

namespace {


engine::Button* FirstButton(engine::GameObject* panel) {
  return panel ? panel->GetComponentInChildren<engine::Button>() : nullptr;
}

}  // namespace

void ModelPlayer::SetHold(engine::HeadlessDriver& driver, bool hold) { hands_.SetHold(driver, hold); }
bool ModelPlayer::TapButton(engine::HeadlessDriver& driver, const void* button) {
  return hands_.TapButton(driver, button);
}
UIManager* ModelPlayer::Screens() { return hands_.Screens(); }

void ModelPlayer::operator()(engine::HeadlessDriver& driver) {
  if (CloseShownAd(driver)) {
    hands_.Forget();
    return;
  }
  UIManager* ui = Screens();
  const double now = engine::Engine::Get().time().time;
  const bool inRun = ui && ui->gamplayPanel && ui->gamplayPanel->activeSelf();
  if (!inRun) runSince_ = -1.0;
  if (!ui) return SetHold(driver, false);
  if (ui->homePanel && ui->homePanel->activeSelf()) {
    if (Shops() && !boughtThisVisit_) {
      if (engine::Button* upgrade = CheapestAffordableUpgrade(*ui->homePanel)) {
        if (TapButton(driver, upgrade))
          boughtThisVisit_ = CheapestAffordableUpgrade(*ui->homePanel) == nullptr;
        return;
      }
      boughtThisVisit_ = true;
    }
    if (TapButton(driver, ui->tapButton.Get())) boughtThisVisit_ = false;
    return;
  }
  if (ui->competePanel && ui->competePanel->activeSelf()) {
    TapButton(driver, FirstButton(ui->competePanel.Get()));
    return;
  }
  if (ui->levelFailPanel && ui->levelFailPanel->activeSelf()) {
    TapButton(driver, FirstButton(ui->levelFailPanel.Get()));
    return;
  }
  if (inRun) {
    if (runSince_ < 0.0) runSince_ = now;
    Drive(driver, now, runSince_);
  }
}

const std::vector<std::string>& ModelNames() {
  static const std::vector<std::string> names{"holder", "rhythm", "reader", "skipper", "autopilot"};
  return names;
}

std::function<void(engine::HeadlessDriver&)> MakePlayer(std::string_view name, std::uint64_t seed) {
  std::shared_ptr<ModelPlayer> model;
  if (name == "holder") model = std::make_shared<Holder>(seed);
  if (name == "rhythm") model = std::make_shared<Rhythm>(seed);
  if (name == "reader") model = std::make_shared<Reader>(seed, Reader::Stops::AtEveryStation);
  if (name == "skipper") model = std::make_shared<Reader>(seed, Reader::Stops::NeverAtBusStops);
  if (model) return [model](engine::HeadlessDriver& d) { (*model)(d); };
  if (name == "autopilot")
    return [pilot = std::make_shared<Autopilot>()](engine::HeadlessDriver& d) { (*pilot)(d); };
  return {};
}

}  // namespace content::players
