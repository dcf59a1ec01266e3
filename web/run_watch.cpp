/*
 * Keeps a per-frame picture of the run for the page to report. The state arrives by event as the
 * log records it, while the button and speed are polled after each frame. The polling relies on
 * the state: the button is looked up and counted as ready only at "Home".
 */
#include "web/run_watch.hpp"

#include <cmath>

#include "engine/spline/spline_follower.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/vehicle/bus_controller.hpp"

namespace holdline::page {

void RunWatch::Attach(content::EventLog& log) {
  // The listener holds this object's address, so the watch must stay in place while the log can
  // still call it.
  log.recorded.Add([this](const content::LoggedEvent& e) { See(e); });
}

void RunWatch::See(const content::LoggedEvent& e) {
  if (e.kind != "state") return;
  const auto it = e.fields.find("state");
  if (it == e.fields.end() || !it->is_string()) return;
  state_ = it->get<std::string>();
}

void RunWatch::AfterFrame() {
  if (home() && !screens_) {
    // The screens are looked for only while the home screen is up: a walk over the objects.
    for (const auto& object : engine::Engine::Get().objects())
      if (auto* ui = object->GetComponent<UIManager>()) {
        screens_ = ui;
        break;
      }
  }
  const UIManager* ui = screens_.Get();
  playReady_ = home() && ui && ui->tapButton && ui->tapButton->interactable();
  const auto* rect = playReady_ ? ui->tapButton->gameObject().GetComponent<engine::RectTransform>() : nullptr;
  playButton_ = rect ? rect->ScreenRect().center() : engine::Vec2{0.0f, 0.0f};

  const ReferenceManager* refs = ReferenceManager::instance.Get();
  const engine::SplineFollower* follower =
      refs && refs->busController ? refs->busController->GetComponent<engine::SplineFollower>() : nullptr;
  // With no bus the speed reads 0, which counts as coming to rest if the last logged speed was
  // higher.
  speed_ = follower ? follower->followSpeed : 0.0f;
  // Catches a stop too small for kSpeedStep: after 0.5 was logged, 0.02 differs by only 0.48 but
  // is still written.
  const bool cameToRest = speed_ < 0.05f && loggedSpeed_ >= 0.05f;
  if (std::fabs(speed_ - loggedSpeed_) < kSpeedStep && !cameToRest) return;
  loggedSpeed_ = cameToRest ? 0.0f : speed_;
  content::EventLog::Write("speed", {{"speed", std::round(static_cast<double>(speed_) * 100.0) / 100.0}});
}

}  // namespace holdline::page
