#include "content/autopilot/autopilot.hpp"

#include <algorithm>

#include "content/scenes/level_root.hpp"
#include "content/tuning/tuning.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/spline/spline_follower.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/convoy/bus_base.hpp"
#include "game/economy/stored_keys.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/vehicle/bus_controller.hpp"

namespace content {

namespace keys = Dovrane::StoredKeys;

namespace {

constexpr double kTapGap = 1.5;        // seconds between taps on screens
constexpr double kStationPatience = 8.0;
constexpr double kPayPatience = 20.0;
constexpr double kMargin = 2.0;        // units of slack before a zone

UIManager* FindScreens() {
  for (const auto& o : engine::Engine::Get().objects())
    if (o && o->IsAlive() && o->activeInHierarchy())
      if (auto* ui = o->GetComponent<UIManager>()) return ui;
  return nullptr;
}

engine::Button* FirstButton(engine::GameObject* panel) {
  return panel ? panel->GetComponentInChildren<engine::Button>() : nullptr;
}

// The cheapest upgrade the stored balance covers, or null.
engine::Button* AffordableUpgrade(engine::GameObject& home) {
  std::vector<engine::Button*> buttons;
  home.GetComponentsInChildren<engine::Button>(buttons);
  const int coins = engine::Prefs::GetInt(keys::Coins, 0);
  const std::pair<const char*, std::string_view> slots[] = {
      {"Speed", keys::SpeedPrice}, {"Capacity", keys::CapacityPrice}, {"Income", keys::IncomePrice}};
  engine::Button* best = nullptr;
  int bestPrice = coins + 1;
  for (auto* b : buttons)
    for (auto [name, key] : slots)
      if (b->gameObject().name() == name) {
        const int price = engine::Prefs::GetInt(key, 0);
        // Past the curve limit the speed is wasted: the autopilot must brake anyway.
        if (std::string_view(name) == "Speed" && engine::Prefs::GetFloat(keys::CurrentSpeed, 0.0f) >= 28.0f) continue;
        if (price > 0 && price < bestPrice) best = b, bestPrice = price;
      }
  return best;
}

}  // namespace

void Autopilot::SetHold(engine::HeadlessDriver& driver, bool hold) {
  if (hold == holding_) return;
  holding_ = hold;
  if (hold)
    driver.PointerDown(driver.ScreenCentre());
  else
    driver.PointerUp();
}

bool Autopilot::TapButton(engine::HeadlessDriver& driver, const void* button) {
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

void Autopilot::Prepare() {
  features_.clear();
  const LevelRoot* root = LevelRoot::active.Get();
  level_ = root;
  waitSince_ = -1.0;
  if (!root || !root->track) return;
  const auto& track = *root->track;
  const double length = track.length();
  const bool backwards = root->index >= 8;
  auto along = [&](const engine::Vec3& p) {
    const double d = track.spline().PercentToDistance(track.Project(p));
    return backwards ? length - d : d;
  };
  const LevelLayout& l = *root->layout;
  for (const auto& z : l.zones) {
    const double c = along(z.at.position);
    features_.push_back({z.kind == SpeedZoneKind::TopDown ? Feature::Fast : Feature::Slow, c - z.length / 2, c + z.length / 2});
  }
  for (const auto& h : l.hurdles) {
    const double c = along(h.at.position);
    features_.push_back({Feature::Slow, c - 2.0, c + 2.0});
  }
  for (const auto& s : l.busStops) {
    const double c = along(s.at.position);
    features_.push_back({Feature::Stop, c, c});
  }
  for (const auto& s : l.dropStations) {
    const double c = along(s.at.position);
    features_.push_back({Feature::Drop, c, c});
  }
  for (std::size_t i = 0; i < l.payZones.size(); ++i) {
    const double c = along(l.payZones[i].at.position);
    features_.push_back({Feature::Pay, c, c, static_cast<int>(i)});
  }
  done_.assign(features_.size(), false);
}

void Autopilot::operator()(engine::HeadlessDriver& driver) {
  UIManager* ui = FindScreens();
  if (!ui) return SetHold(driver, false);
  if (ui->homePanel && ui->homePanel->activeSelf()) {
    if (!boughtThisVisit_) {
      if (engine::Button* upgrade = AffordableUpgrade(*ui->homePanel)) {
        if (TapButton(driver, upgrade)) boughtThisVisit_ = AffordableUpgrade(*ui->homePanel) == nullptr;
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
  if (ui->gamplayPanel && ui->gamplayPanel->activeSelf()) Drive(driver);
}

void Autopilot::Drive(engine::HeadlessDriver& driver) {
  if (LevelRoot::active.Get() != level_) Prepare();
  const LevelRoot* root = LevelRoot::active.Get();
  const ReferenceManager* refs = ReferenceManager::instance.Get();
  if (!root || !refs || !refs->busController || !refs->mainBus) return SetHold(driver, true);
  auto* follower = refs->busController->GetComponent<engine::SplineFollower>();
  if (!follower || follower->spline() != root->track.Get()) return SetHold(driver, follower && follower->followSpeed < kCurveSpeed - 2);
  const double length = root->track->length();
  const double p = root->index >= 8 ? length - follower->distance() : follower->distance();
  const float v = follower->followSpeed;
  const double coast = v / tuning::kSlowDownFactor;
  const double now = engine::Engine::Get().time().time;
  const BusBase& bus = *refs->mainBus;
  const int coins = engine::Prefs::GetInt(keys::Coins, 0);

  bool hold = true;
  for (std::size_t i = 0; i < features_.size(); ++i) {
    const Feature& f = features_[i];
    switch (f.kind) {
      case Feature::Slow: {
        const double brake = std::max(0.0, static_cast<double>((v - kCurveSpeed) / tuning::kSlowDownFactor)) + kMargin;
        if (p >= f.start - brake && p <= f.end && v >= kCurveSpeed - 2.0f) hold = false;
        break;
      }
      case Feature::Fast:
        break;
      case Feature::Stop:
      case Feature::Drop:
      case Feature::Pay: {
        if (done_[i] || p > f.start + tuning::kStationLength / 2) break;
        bool wanted = true;
        if (f.kind == Feature::Stop) wanted = bus.currentPessenger < bus.pessengerCapacity;
        if (f.kind == Feature::Drop) wanted = bus.currentPessenger > 0 || waitSince_ >= 0.0;
        if (f.kind == Feature::Pay) {
          const auto& zone = root->layout->payZones[static_cast<std::size_t>(f.payIndex)];
          wanted = coins > 0 && engine::Prefs::GetInt(keys::PayZoneUnlocked(zone.save), 0) == 0;
        }
        // Not wanted yet is not done: riders picked up or coins earned before it can still make it
        // worth a stop. Passing it is what ends its chance (the test above).
        if (!wanted && waitSince_ < 0.0) break;
        if (p + coast < f.start - 1.0) break;  // not yet: coasting from here stops short
        hold = false;
        if (v > 0.3f) break;
        if (waitSince_ < 0.0) waitSince_ = now;
        const double waited = now - waitSince_;
        bool finished = waited > kStationPatience;
        if (f.kind == Feature::Stop) finished = finished || (waited > 2.0 && bus.currentPessenger >= bus.pessengerCapacity);
        if (f.kind == Feature::Drop) finished = finished || (waited > 2.0 && bus.currentPessenger == 0);
        if (f.kind == Feature::Pay) finished = waited > kPayPatience || (waited > 1.0 && !wanted);
        if (finished) {
          done_[i] = true;
          waitSince_ = -1.0;
          hold = true;
        }
        break;
      }
    }
    if (!hold) break;
  }
  SetHold(driver, hold);
}

}  // namespace content
