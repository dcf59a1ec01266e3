/*
 * Teaches the controls on the very first level with one line of text at a time. When the level
 * changes, Prepare lists the lessons in the order the bus will meet them; Update then walks that
 * list each frame, marks lessons done from the bus's speed and position, and passes the current
 * one, or null, to Show. A done step stays done until the next Prepare. The two Build functions
 * create the objects: the pill and line these prompts drive, and an arrow over the first bus stop.
 */
#include "content/scenes/tutorial_prompts.hpp"

#include <algorithm>

#include "content/event_log.hpp"
#include "content/level_data.hpp"
#include "content/look/mesh_ids.hpp"
#include "content/scenes/level_root.hpp"
#include "content/tuning/look_tuning.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/spline/spline_follower.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/economy/stored_keys.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/passengers/tutorial_arrow.hpp"
#include "game/passengers/zone_handler.hpp"
#include "game/passengers/zone_rules.hpp"
#include "game/vehicle/bus_controller.hpp"

namespace content {

namespace {

namespace lt = look_tuning;

constexpr double kZoneWarning = 45.0;     // units ahead of a zone its line shows
constexpr double kStationWarning = 40.0;  // units ahead of a station
constexpr double kMoving = 3.0;           // the bus has set off above this speed
// Below this speed the bus counts as stopped, which completes a station lesson.
constexpr double kStanding = 0.5;
constexpr double kReadingSeconds = 1.5;  // a line shows at least this long before letting go ends it

// The text is also how Update recognises a lesson already learnt, so two kinds with the same rule
// and limit must give identical lines. The cast drops the fraction: a limit of 12.5 reads "12".
std::string ZoneLine(ZoneType kind) {
  const zone_rules::Rule rule = zone_rules::RuleOf(kind);
  const std::string limit = std::to_string(static_cast<int>(rule.limit));
  // The colours are the zone strips' and boards' (look_tuning: kFastZone, kSlowZone).
  if (rule.punishesSlow) return "Green zone: keep holding, stay over " + limit;
  return "Red zone: let go, stay under " + limit;
}

// With no input object this reports false, the same as a released pointer.
bool Held() {
  const engine::Input* input = engine::Input::Current();
  return input && input->PointerHeld();
}

}  // namespace

void TutorialPrompts::OnEnable() { Show(nullptr); }

// Rebuilds the lessons from nothing. showing_ points into steps_, so it is cleared along with it,
// and Update calls Show only after the list is complete, because a later push_back could move the
// steps.
void TutorialPrompts::Prepare() {
  const LevelRoot* root = LevelRoot::active.Get();
  level_.See(root);
  steps_.clear();
  showing_ = nullptr;
  course_.Clear();
  // Needs both the first layout and a stored level number of 0, which is also the default when
  // nothing is stored. Meeting the first layout again with a higher stored number teaches nothing.
  teaching_ = root && root->index == 0 && engine::Prefs::GetInt(Dovrane::StoredKeys::LevelNumber, 0) == 0;
  if (!teaching_) return;
  course_.Read(root->gameObject());
  steps_.push_back({Lesson::Hold, nullptr, "Hold to go"});
  const std::vector<Stretch>* on = root->track ? course_.StretchesOn(*root->track) : nullptr;
  if (!on) return;
  // Along the level's own track, from the start: the first zone of each kind, the first stop and
  // the first drop station.
  std::vector<const Stretch*> order;
  for (const Stretch& s : *on) order.push_back(&s);
  const auto* follower =
      ReferenceManager::instance && ReferenceManager::instance->busController
          ? ReferenceManager::instance->busController->GetComponent<engine::SplineFollower>()
          : nullptr;
  // A bus driving backward meets the stretches in reverse, so A, B, C is taught as C, B, A. Update
  // stops at the first lesson that is still too far off, so this order has to match the drive.
  if (follower && follower->direction == engine::Spline::Backward) std::reverse(order.begin(), order.end());
  std::vector<int> kindsTaught;
  bool stopTaught = false, dropTaught = false;
  for (const Stretch* s : order) {
    const engine::Component* owner = s->owner.Get();
    if (const auto* zone = dynamic_cast<const ZoneHandler*>(owner)) {
      const int kind = static_cast<int>(zone->zoneType);
      // Ground hurdles get no line, and each zone kind is taught once, at its first zone along the
      // way.
      if (zone->groundHurdle || zone->zoneType == ZoneType::GroundHurdle ||
          std::find(kindsTaught.begin(), kindsTaught.end(), kind) != kindsTaught.end())
        continue;
      kindsTaught.push_back(kind);
      steps_.push_back({zone_rules::PunishesSlow(zone->zoneType) ? Lesson::FastZone : Lesson::SlowZone, owner,
                        ZoneLine(zone->zoneType)});
    } else if ((s->kind == StretchKind::Stop && !stopTaught) ||
               (s->kind == StretchKind::Drop && !dropTaught)) {
      (s->kind == StretchKind::Stop ? stopTaught : dropTaught) = true;
      steps_.push_back({Lesson::Station, owner, "Let go to stop here"});
    }
  }
}

void TutorialPrompts::Show(const Step* step) {
  // Repeating the current step does nothing, so the text is set and the event logged once per
  // change. Null is the exception: if the label is still active it is hidden even though showing_
  // is already null, as happens after OnEnable or a fresh Prepare.
  if (step == showing_ && (step || !label || !label->gameObject().activeSelf())) return;
  showing_ = step;
  if (pill) pill->SetActive(step != nullptr);
  if (label) {
    label->gameObject().SetActive(step != nullptr);
    if (step) label->SetText(step->text);
  }
  if (step) EventLog::Write("prompt", {{"text", step->text}});
}

void TutorialPrompts::Update() {
  const LevelRoot* root = LevelRoot::active.Get();
  if (level_.Changed(root)) Prepare();
  if (!teaching_) return Show(nullptr);
  const ReferenceManager* refs = ReferenceManager::instance.Get();
  const auto* follower =
      refs && refs->busController ? refs->busController->GetComponent<engine::SplineFollower>() : nullptr;
  if (!follower || !follower->spline()) return Show(nullptr);
  const double v = follower->followSpeed;
  course_.Ahead(*follower->spline(), follower->distance(), follower->direction, 400.0, ahead_);

  const Step* now = nullptr;
  for (Step& step : steps_) {
    if (step.done) continue;
    // This step blocks all the others until the bus passes speed 3: at 2.5 the line still shows
    // and the loop stops here. Once done it does not return, even if the bus stops again.
    if (step.lesson == Lesson::Hold) {
      if (v > kMoving)
        step.done = step.learnt = true;
      else
        now = &step;
      if (now) break;
      continue;
    }
    const auto it = std::find_if(ahead_.begin(), ahead_.end(),
                                 [&](const StretchAhead& a) { return a.stretch->owner.Get() == step.owner; });
    if (it == ahead_.end()) {  // behind the bus (or off its way)
      step.done = true;
      continue;
    }
    const double warning = step.lesson == Lesson::Station ? kStationWarning : kZoneWarning;
    // The steps are in driving order, so nothing after this one can be due either. A station 60
    // units ahead ends the search; at 38 its line shows.
    if (it->from > warning) break;  // the next lesson is still ahead; nothing to say yet
    const double time = engine::Engine::Get().time().time;
    // Letting go counts only after the line has been up for the reading time. Shown at 10.0
    // seconds, a release at 10.8 ends it at 11.5 if the pointer is still up.
    if (step.shown && step.lesson == Lesson::SlowZone && !Held() && time - step.shownAt >= kReadingSeconds)
      step.done = step.learnt = true;  // they let go
    if (step.lesson == Lesson::Station && it->from <= 0.0 && v < kStanding) step.done = step.learnt = true;
    // A zone whose line an earlier zone already taught, and the player got right, needs none.
    if (step.lesson != Lesson::Station && !step.shown)
      for (const Step& earlier : steps_)
        if (&earlier != &step && earlier.learnt && earlier.text == step.text) step.done = true;
    if (step.done) continue;
    // Stamped on the first frame only; renewing it every frame would keep the reading time from
    // ever running out.
    if (!step.shown) step.shownAt = time;
    step.shown = true;
    now = &step;
    break;
  }
  Show(now);
}

void BuildTutorialPrompts(engine::GameObject& gameplayPanel) {
  const lt::UiSpot spot{lt::kTopEdge, {0.0f, -420.0f}};
  const engine::Vec2 size{980.0f, 130.0f};
  engine::GameObject* pill = engine::GameObject::Create("PromptPill", &gameplayPanel.transform());
  pill->AddComponent<engine::RectTransform>(engine::RectTransformDesc{
      .anchorMin = spot.anchor, .anchorMax = spot.anchor, .anchoredPosition = spot.at, .sizeDelta = size});
  pill->AddComponent<engine::Image>(
      engine::ImageDesc{.sprite = "rounded", .color = lt::kPill, .raycastTarget = false});
  engine::GameObject* line = engine::GameObject::Create("Prompt", &gameplayPanel.transform());
  line->AddComponent<engine::RectTransform>(engine::RectTransformDesc{
      .anchorMin = spot.anchor, .anchorMax = spot.anchor, .anchoredPosition = spot.at, .sizeDelta = size});
  auto* text = line->AddComponent<engine::Text>(engine::TextDesc{.text = "",
                                                                 .fontSize = lt::kSmallFont,
                                                                 .color = lt::kText,
                                                                 .fontStyle = engine::FontStyle::Bold,
                                                                 .raycastTarget = false});
  // Both start hidden, while the component sits on the panel itself and so keeps updating when
  // they are inactive. The pill and the line are siblings, which is why Show switches each of
  // them.
  pill->SetActive(false);
  line->SetActive(false);
  auto* prompts = gameplayPanel.AddComponent<TutorialPrompts>();
  prompts->pill = pill;
  prompts->label = text;
}

// Does nothing for a layout without bus stops. The trigger box, 8 units a side, sits at the stop
// itself, and the visible arrow is a child raised 7 units, so the mesh can be moved or scaled
// without shifting the trigger.
void BuildTutorialArrow(engine::Transform& levelContent, const LevelLayout& layout) {
  if (layout.busStops.empty()) return;
  const Placement& stop = layout.busStops.front().at;
  engine::GameObject* o = engine::GameObject::Create("TutorialArrow", &levelContent);
  o->transform().SetPosition(stop.position);
  auto* box = o->AddComponent<engine::BoxCollider>();
  box->isTrigger = true;
  box->size = {8.0f, 8.0f, 8.0f};
  o->AddComponent<TutorialArrow>();
  engine::GameObject* arrow = engine::GameObject::Create("TutorialArrowMesh", &o->transform());
  arrow->transform().SetLocalPosition({0.0f, 7.0f, 0.0f});
  arrow->transform().SetLocalScale(engine::Vec3{2.2f});
  arrow->AddComponent<engine::MeshRenderer>(
      engine::MeshRendererDesc{.mesh = look::mesh::kArrowDown, .color = lt::kFastZone});
}

}  // namespace content
