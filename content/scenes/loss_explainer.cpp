#include "content/scenes/loss_explainer.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/event_log.hpp"
#include "content/scenes/hurdle_arming.hpp"
#include "content/scenes/level_root.hpp"
#include "content/tuning/look_tuning.hpp"
#include "content/tuning/tuning.hpp"
#include "engine/fx/text_label.hpp"
#include "engine/physics/collider.hpp"
#include "engine/spline/spline_follower.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/convoy/bus_base.hpp"
#include "game/flow/pessenger_data.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/passengers/zone_handler.hpp"
#include "game/passengers/zone_rules.hpp"
#include "game/vehicle/bus_controller.hpp"

namespace content {

namespace {

constexpr double kCalloutSeconds = 1.4;
constexpr float kCalloutHeight = 8.5f;  // above the bus and the emoji that pops over it
constexpr float kCalloutSize = 1.6f;    // world height of the line
constexpr double kSweepGrace = 0.25;    // seconds after an arm's sweep its knock-offs may still land

// The fail screen's words for each kind; the colours are those of the zones' strips on the track
// (look_tuning: kFastZone green, kSlowZone red).
const char* CauseLine(ZoneType kind) {
  switch (kind) {
    case ZoneType::TopDown:
      return "Too slow in a green zone";
    case ZoneType::Left:
    case ZoneType::Right:
    case ZoneType::Up:
      return "Too fast in a red zone";
    case ZoneType::GroundHurdle:
      break;
  }
  return "Too fast over a hurdle";
}

// The zone of the active level the bus is in, or null. The bus counts as the ball around its box,
// as the trigger volumes meet it.
const ZoneHandler* ZoneAround(const engine::Vec3& bus) {
  const LevelRoot* root = LevelRoot::active.Get();
  if (!root) return nullptr;
  std::vector<ZoneHandler*> zones;
  root->gameObject().GetComponentsInChildren<ZoneHandler>(zones);
  const float reach = glm::length(tuning::kBusSize) * 0.5f;
  for (const ZoneHandler* z : zones) {
    const auto* box = z->GetComponent<engine::BoxCollider>();
    if (!box || !box->enabled()) continue;
    const engine::Transform& t = z->transform();
    const engine::Vec3 local = engine::Inverse(t.rotation()) * (bus - t.position()) - box->center.value();
    const engine::Vec3 half = box->size.value() * 0.5f + engine::Vec3(reach);
    if (std::abs(local.x) <= half.x && std::abs(local.y) <= half.y + tuning::kBusSize.y &&
        std::abs(local.z) <= half.z)
      return z;
  }
  return nullptr;
}

// Whether a hurdle's arm of the active level is sweeping across the track now: the riders it
// knocks off are behind the bus, which has left the hurdle by then.
bool HurdleSweeping(double now) {
  const LevelRoot* root = LevelRoot::active.Get();
  if (!root) return false;
  std::vector<HurdleArming*> hurdles;
  root->gameObject().GetComponentsInChildren<HurdleArming>(hurdles);
  return std::any_of(hurdles.begin(), hurdles.end(), [now](const HurdleArming* h) {
    return h->sweptAt() >= 0.0 && now - h->sweptAt() <= tuning::kHurdleSweepSeconds + kSweepGrace;
  });
}

}  // namespace

void LossExplainer::Start() {
  if (callout) callout->gameObject().SetActive(false);
}

void LossExplainer::Update() {
  const ReferenceManager* refs = ReferenceManager::instance.Get();
  if (!refs || !refs->pessengerData || !refs->mainBus) return;
  const int riders = refs->pessengerData->currentPessenger;
  const double now = engine::Engine::Get().time().time;
  if (callout && calloutUntil_ >= 0.0 && now >= calloutUntil_) {
    callout->gameObject().SetActive(false);
    calloutUntil_ = -1.0;
  }
  const int before = riders_;
  riders_ = riders;
  if (before < 0 || riders >= before) return;
  ZoneType kind = ZoneType::GroundHurdle;
  if (!HurdleSweeping(now)) {
    const ZoneHandler* zone = ZoneAround(refs->mainBus->transform().position());
    if (!zone) return;
    kind = zone->zoneType;
  }
  const bool slow = zone_rules::PunishesSlow(kind);
  float speed = 0.0f;
  if (refs->busController)
    if (const auto* f = refs->busController->GetComponent<engine::SplineFollower>()) speed = f->followSpeed;
  EventLog::Write("thrown", {{"kind", zone_rules::Name(kind)},
                             {"cause", slow ? "slow" : "fast"},
                             {"lost", before - riders},
                             {"speed", std::round(speed * 10.0f) / 10.0f}});
  if (failCause) failCause->SetText(CauseLine(kind));
  if (callout) {
    callout->SetText(slow ? "Too slow!" : "Too fast!");
    callout->gameObject().SetActive(true);
    calloutUntil_ = now + kCalloutSeconds;
  }
}

void BuildLossExplainer(engine::Transform& bus, engine::GameObject& failPanel) {
  namespace lt = look_tuning;
  engine::GameObject* over = engine::GameObject::Create("LossCallout", &bus);
  over->transform().SetLocalPosition({0.0f, kCalloutHeight, 0.0f});
  auto* label = over->AddComponent<engine::TextLabel>(engine::TextLabelSettings{
      .text = "Too fast!", .color = lt::kFailBanner, .size = kCalloutSize, .faceCamera = true});

  engine::GameObject* line = engine::GameObject::Create("FailCause", &failPanel.transform());
  line->AddComponent<engine::RectTransform>(
      engine::RectTransformDesc{.anchorMin = lt::kResultCoinsAt.anchor,
                                .anchorMax = lt::kResultCoinsAt.anchor,
                                .anchoredPosition = lt::kResultCoinsAt.at,
                                .sizeDelta = {1000.0f, 100.0f}});
  auto* cause = line->AddComponent<engine::Text>(engine::TextDesc{.text = "",
                                                                  .fontSize = lt::kHudFont,
                                                                  .color = lt::kText,
                                                                  .fontStyle = engine::FontStyle::Bold,
                                                                  .raycastTarget = false});

  auto* explainer = engine::GameObject::Create("LossExplainer")->AddComponent<LossExplainer>();
  explainer->callout = label;
  explainer->failCause = cause;
}

}  // namespace content
