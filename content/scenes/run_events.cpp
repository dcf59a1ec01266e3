/*
 * Turns signals from the scene's labels, screens and active level into event log lines. OnCreate
 * looks up the speed gauge and then binds listeners in three passes; from there the components
 * drive the writing, and Update adds only the timed speed samples. Object names are copied into
 * the listeners when they are bound, while speeds, rider counts and prices are read when a signal
 * fires. Zone, hurdle and sample speeds all go through GaugeSpeed, so they share one unit.
 */
#include "content/scenes/run_events.hpp"

#include <cmath>
#include <vector>

#include "content/event_log.hpp"
#include "content/scenes/hurdle_arming.hpp"
#include "content/scenes/level_root.hpp"
#include "content/upgrades.hpp"
#include "engine/core/enum_names.hpp"
#include "engine/spline/spline_follower.hpp"
#include "engine/ui/text.hpp"
#include "game/convoy/speedometer.hpp"
#include "game/economy/extended_prefs.hpp"
#include "game/economy/pay_zone.hpp"
#include "game/economy/upgrade_manager.hpp"
#include "game/flow/pessenger_data.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/passengers/bus_stop.hpp"
#include "game/passengers/passenger_base.hpp"
#include "game/passengers/popup_manager.hpp"
#include "game/passengers/vehicle_speed.hpp"
#include "game/passengers/zone_handler.hpp"
#include "game/passengers/zone_rules.hpp"
#include "game/ui/ui_manager.hpp"

namespace content {

namespace {

// To a fixed number of decimals: round(value * scale) / scale is the double nearest the decimal.
double Rounded(double value, double scale) { return std::round(value * scale) / scale; }
double Tenths(double value) { return Rounded(value, 10.0); }

// Reads the tally at the moment of the call and gives 0 while the reference manager or its tally
// is absent.
int RidersAboard() {
  const ReferenceManager* refs = ReferenceManager::instance.Get();
  return refs && refs->pessengerData ? refs->pessengerData->currentPessenger : 0;
}

// Takes the first live object, in the engine's list order, that itself carries a T. Null means
// none does, so callers test the result.
template <class T>
T* FindInScene() {
  for (const auto& object : engine::Engine::Get().objects())
    if (T* found = object && object->IsAlive() ? object->GetComponent<T>() : nullptr) return found;
  return nullptr;
}

// A hurdle's beam is a ground-hurdle zone deep under the hurdle's own object: the hurdle's name
// says which one it was.
std::string ThrowerName(const ZoneHandler& zone) {
  if (!zone.groundHurdle) return zone.name();
  // The climb starts at the zone's own object and stops at the nearest one with a HurdleArming; a
  // beam with none above it keeps its own name.
  for (const engine::Transform* t = &zone.transform(); t; t = t->parent())
    if (t->gameObject().GetComponent<HurdleArming>()) return t->gameObject().name();
  return zone.name();
}

// Ties the shop's enum to rows of kUpgrades by fixed index: Speed 0, Capacity 1, Income 2.
// Reordering the table means changing these too, or a refusal would log another upgrade's item and
// price.
const UpgradeRow& RowOf(UpgradeManager::Upgrade which) {
  switch (which) {
    case UpgradeManager::Upgrade::Capacity: return kUpgrades[1];
    case UpgradeManager::Upgrade::Income: return kUpgrades[2];
    case UpgradeManager::Upgrade::Speed: break;
  }
  return kUpgrades[0];
}

// The stop's name is captured by value, since the listener can run long after the caller's string
// has gone.
void WatchPassenger(engine::Component& owner, PassengerBase& passenger, const std::string& stop) {
  passenger.boarded.Add(&owner, [stop] { EventLog::Write("passenger_boarded", {{"stop", stop}}); });
}

}  // namespace

void RunEvents::OnCreate() {
  // Must come before WatchLabels, which needs the gauge to leave its number out.
  gauge_ = FindInScene<Speedometer>();
  WatchLabels();
  WatchScreens();
  WatchLevel();
}

void RunEvents::WatchLabels() {
  const engine::Text* speedLabel = gauge_ ? gauge_->speedLabel.Get() : nullptr;
  for (const auto& object : engine::Engine::Get().objects()) {
    engine::Text* text = object && object->IsAlive() ? object->GetComponent<engine::Text>() : nullptr;
    // The gauge's number follows the speed every frame; the speed samples tell it instead.
    if (!text || text == speedLabel) continue;
    const std::string label = object->name();
    if (text->revision() > 0) EventLog::Write("label", {{"label", label}, {"text", text->text()}});
    text->changed.Add(this, [label](const std::string& now) {
      EventLog::Write("label", {{"label", label}, {"text", now}});
    });
  }
}

void RunEvents::WatchScreens() {
  if (UIManager* ui = FindInScene<UIManager>()) ui->playUsable.Add(this, [] { EventLog::Write("play_ready"); });
  if (const auto& popups = Olvesta::PopupManager::Instance)
    popups->shown.Add(this, [](PopupType type) { EventLog::Write("popup", {{"kind", engine::EnumName(type, kPopupTypeNames)}}); });
  if (UpgradeManager* shop = FindInScene<UpgradeManager>()) {
    // Price and balance are looked up when the refusal happens, so they match the store at that
    // moment rather than at binding.
    shop->refused.Add(this, [](UpgradeManager::Upgrade which, UpgradeManager::Refusal why) {
      const UpgradeRow& row = RowOf(which);
      EventLog::Write("purchase_refused",
                      {{"item", row.item},
                       {"reason", why == UpgradeManager::Refusal::AtMax ? "max" : "coins"},
                       {"price", engine::Prefs::GetInt(row.priceKey, 0)},
                       {"balance", Dovrane::ExtendedPrefs::Coins()}});
    });
  }
}

void RunEvents::WatchLevel() {
  const LevelRoot* root = LevelRoot::active.Get();
  if (!root) return;
  const engine::GameObject& level = root->gameObject();

  std::vector<ZoneHandler*> zones;
  level.GetComponentsInChildren<ZoneHandler>(zones, true);
  for (ZoneHandler* zone : zones) {
    const engine::Ref<ZoneHandler> z = zone;
    const std::string name = ThrowerName(*zone);
    const std::string by = zone->groundHurdle ? "Hurdle" : zone_rules::Name(zone->zoneType);
    zone->riderThrown.Add(this, [name, by] {
      EventLog::Write("rider_thrown", {{"by", by}, {"name", name}, {"left", RidersAboard()}});
    });
    // A hurdle's beam logs the riders it throws but no entering or leaving; being hit is logged
    // from its HurdleArming below.
    if (zone->groundHurdle) continue;
    // Shared by the entry and exit listeners, which outlive this loop pass. Entry notes the zone's
    // running total and exit subtracts it: 3 thrown at entry and 5 at exit gives a "lost" of 2.
    auto thrownAtEntry = std::make_shared<int>(0);
    zone->vehicleEntered.Add(this, [this, z, name, thrownAtEntry] {
      *thrownAtEntry = z->ridersThrown;
      EventLog::Write("zone_entered",
                      {{"kind", zone_rules::Name(z->zoneType)}, {"name", name}, {"speed", Tenths(GaugeSpeed())}});
    });
    zone->vehicleLeft.Add(this, [this, z, name, thrownAtEntry] {
      EventLog::Write("zone_left", {{"kind", zone_rules::Name(z->zoneType)},
                                    {"name", name},
                                    {"speed", Tenths(GaugeSpeed())},
                                    {"lost", z->ridersThrown - *thrownAtEntry}});
    });
  }

  std::vector<HurdleArming*> hurdles;
  level.GetComponentsInChildren<HurdleArming>(hurdles, true);
  for (HurdleArming* hurdle : hurdles) {
    const std::string name = hurdle->name();
    hurdle->hitTooFast.Add(this, [this, name](float) {
      EventLog::Write("hurdle_hit", {{"name", name}, {"speed", Tenths(GaugeSpeed())}});
    });
  }

  std::vector<BusStop*> stops;
  level.GetComponentsInChildren<BusStop>(stops, true);
  for (BusStop* stop : stops) {
    const std::string name = stop->name();
    stop->passengerSent.Add(this, [name](PassengerBase&) { EventLog::Write("passenger_sent", {{"stop", name}}); });
    stop->passengerTurnedBack.Add(
        this, [name](PassengerBase&) { EventLog::Write("passenger_turned_back", {{"stop", name}}); });
    stop->passengerSpawned.Add(this, [this, name](PassengerBase& passenger, bool respawned) {
      WatchPassenger(*this, passenger, name);
      if (respawned) EventLog::Write("passenger_respawned", {{"stop", name}});
    });
    // Passengers already waiting were spawned before the listener above was bound, so they are
    // hooked up here; later ones come through passengerSpawned.
    for (const auto& waiting : stop->availablePessengers)
      if (waiting) WatchPassenger(*this, *waiting, name);
  }

  std::vector<PayZone*> payZones;
  level.GetComponentsInChildren<PayZone>(payZones, true);
  for (PayZone* zone : payZones) {
    const engine::Ref<PayZone> p = zone;
    zone->coinTaken.Add(this, [p] {
      EventLog::Write("pay_zone_paid", {{"name", p->name()}, {"save", p->save}, {"owed", p->requiredCash}});
    });
    zone->nothingToTake.Add(this, [p] {
      EventLog::Write("pay_zone_refused",
                      {{"name", p->name()}, {"save", p->save}, {"owed", p->requiredCash}, {"reason", "coins"}});
    });
  }
}

// Scales the vehicle's speed by the gauge's own factor so the log agrees with the gauge; without a
// gauge the speed stays unscaled.
float RunEvents::GaugeSpeed() const {
  return holdline::VehicleSpeed() * (gauge_ ? gauge_->unitScale : 1.0f);
}

void RunEvents::Update() {
  const double every = EventLog::Get().speedSampleSeconds;
  // Zero or less turns sampling off, and also keeps the divisions by the interval below valid.
  if (every <= 0.0) return;
  const double now = engine::Engine::Get().time().time;
  // At each multiple of the interval (the first frame at or after it), whenever the scene began.
  if (nextSample_ < 0.0) nextSample_ = std::ceil(now / every - 1e-9) * every;
  if (now + 1e-9 < nextSample_) return;
  // Moves to the first multiple after now, so a long frame yields one sample instead of a burst:
  // with an interval of 0.5 and now at 2.7, the next is 3.0. The small tolerance covers quotients
  // that land just under a whole number: 0.3 / 0.1 comes out below 3, and a bare floor would pick
  // 0.3 again and sample twice.
  nextSample_ = (std::floor(now / every + 1e-9) + 1.0) * every;
  const engine::SplineFollower* follower = holdline::VehicleFollower();
  EventLog::Write("speed_sample",
                  {{"speed", Rounded(GaugeSpeed(), 100.0)}, {"distance", follower ? Tenths(follower->distance()) : 0.0}});
}

}  // namespace content
