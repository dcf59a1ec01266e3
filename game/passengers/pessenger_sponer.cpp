/*
 * Plays the riders' way in and out, with the tally giving their number and one index tying a rider
 * to its entry in each list. At a start point, Start spawns the figures and a delayed call runs
 * DelayInJump over them. At an end point, the end-reached event calls Drop, whose routine
 * DelayInDrop lands the riders, lowers the tally and raises Complete once it reads zero. The
 * routines fetch the tally again after their waits, because the scene registry may have gone
 * meanwhile.
 */
#include "game/passengers/pessenger_sponer.hpp"
#include "engine/core/engine.hpp"

#include <string>

#include "engine/anim/animator.hpp"
#include "engine/fx/particle_system.hpp"
#include "engine/tween/tweens.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/pessenger_data.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/passengers/start_ending.hpp"
#include "game/passengers/vehicle_speed.hpp"

namespace {
constexpr float kLoadDelay = 0.5f;  // from the first frame to the jumps into the seats
constexpr float kBeforeFirstJump = 0.2f;
constexpr float kBetweenRiders = 0.1f;
constexpr float kBeforeDrop = 0.5f;      // from the end of the track to the first jump out
constexpr float kBeforeComplete = 1.0f;  // after the last rider has been counted off
constexpr float kJumpHeight = 3.0f;
constexpr float kJumpInTime = 0.7f;
constexpr float kJumpOutTime = 0.8f;

PessengerData* Tally() {
  return ReferenceManager::instance ? ReferenceManager::instance->pessengerData.Get() : nullptr;
}
}  // namespace

void PessengerSponer::OnCreate() {
  // OnDestroy tests the same flag to unsubscribe, so isStartPoint must not change in between.
  if (!isStartPoint) StartEnding::OnEndPointReached.Add(this, &PessengerSponer::Drop);
}

// The event is cleared with its trigger; a spawner that goes on its own takes its handler along.
void PessengerSponer::OnDestroy() {
  if (!isStartPoint) StartEnding::OnEndPointReached.Remove(this, &PessengerSponer::Drop);
}

void PessengerSponer::Start() {
  if (!isStartPoint) return;
  SpawnCharacter();
  // The first jump begins about 0.7 s after the first frame: 0.5 s here and 0.2 s inside the
  // routine.
  Invoke([this] { LoadOnCostar(); }, kLoadDelay);
}

bool PessengerSponer::Fits(std::size_t size, int index, const char* list) {
  if (index >= 0 && static_cast<std::size_t>(index) < size) return true;
  // One flag serves all the lists, so after a short target list has been logged, a short character
  // list stays silent.
  if (!warned_)
    engine::log::Error("PessengerSponer " + name() + ": " + list + " has no entry for rider " +
                       std::to_string(index) + "; that rider gets no figure");
  warned_ = true;
  return false;
}

void PessengerSponer::SpawnCharacter() {
  const PessengerData* tally = Tally();
  if (!tally) return;
  if (!spawnPrefeb) {
    engine::log::Error("PessengerSponer " + name() + ": no figure template; no rider is spawned");
    return;
  }
  for (int i = 0; i < tally->TotalPessenger; ++i) {
    // Stops at the first missing entry: with 5 riders and 3 spots, figures 0 to 2 are made and the
    // loop ends at 3.
    if (!Fits(target.size(), i, "target") || !Fits(SpawnPosition.size(), i, "SpawnPosition")) break;
    const auto at = static_cast<std::size_t>(i);
    // The seated rider stays hidden until its waiting figure has finished the jump.
    if (target[at]) target[at]->gameObject().SetActive(false);
    engine::Transform* spot = SpawnPosition[at].Get();
    engine::GameObject* figure =
        spot ? spawnPrefeb.Instantiate(spot->position(), spot->rotation()) : spawnPrefeb.Instantiate();
    // A null is stored too, so that character[i] keeps belonging to rider i.
    character.emplace_back(figure ? &figure->transform() : nullptr);
  }
}

void PessengerSponer::LoadOnCostar() { StartRoutine(DelayInJump()); }

engine::Routine PessengerSponer::DelayInJump() {
  co_await engine::WaitSeconds{kBeforeFirstJump};
  for (int i = 0;; ++i) {
    // Read on every pass, so a change in the rider count, or the loss of the tally, takes effect
    // between jumps.
    const PessengerData* tally = Tally();
    if (!tally || i >= tally->currentPessenger) co_return;
    if (!Fits(character.size(), i, "character") || !Fits(target.size(), i, "target")) co_return;
    const auto at = static_cast<std::size_t>(i);
    // Copied for the completion callback, which runs 0.7 s later, when the loop has moved on and
    // either object may be gone.
    engine::Ref<engine::Transform> figure = character[at];
    engine::Ref<engine::Transform> seat = target[at];
    if (figure && seat) {
      engine::Tweens::Jump(*figure, seat->position(), kJumpHeight, 1, kJumpInTime).OnComplete([figure, seat] {
        if (figure) figure->gameObject().SetActive(false);
        if (seat) seat->gameObject().SetActive(true);
      });
    }
    // Shorter than a jump, so the jumps overlap: a 0.7 s jump is still under way when the next
    // riders leave at 0.1 s and 0.2 s.
    co_await engine::WaitSeconds{kBetweenRiders};
  }
}

void PessengerSponer::Drop() {
  if (!spawnPrefeb)
    engine::log::Error("PessengerSponer " + name() + ": no figure template; the riders get off unseen");
  StartRoutine(DelayInDrop());
}

engine::Routine PessengerSponer::DelayInDrop() {
  co_await engine::WaitSeconds{kBeforeDrop};
  PessengerData* tally = Tally();
  if (!tally) co_return;
  // Fixed before the loop because each pass lowers currentPessenger. Testing the live value would
  // stop halfway: from 6 riders, index 3 would meet a tally of 3 and end the loop.
  const int count = tally->currentPessenger;
  for (int i = 0; i < count; ++i) {
    tally = Tally();
    if (!tally) co_return;
    const auto at = static_cast<std::size_t>(i);
    engine::GameObject* rider =
        Fits(tally->Pessenger.size(), i, "the tally's Pessenger") ? tally->Pessenger[at].Get() : nullptr;
    if (rider) {
      // Read before the rider is hidden, so that the leaving figure appears where the rider was.
      const engine::Vec3 from = rider->transform().position();
      rider->SetActive(false);
      engine::GameObject* figure = spawnPrefeb ? spawnPrefeb.Instantiate(from, engine::Identity()) : nullptr;
      engine::Ref<engine::GameObject> landed = figure;
      engine::Ref<engine::GameObject> raised =
          Fits(flag.size(), i, "flag") ? flag[at] : engine::Ref<engine::GameObject>{};
      if (figure && Fits(SpawnPosition.size(), i, "SpawnPosition") && SpawnPosition[at]) {
        engine::Tweens::Jump(figure->transform(), SpawnPosition[at]->position(), kJumpHeight, 1, kJumpOutTime)
            .OnComplete([landed, raised] {
              // Raised before the figure is checked, so the flag does not depend on the figure
              // still existing.
              if (raised) raised->SetActive(true);
              if (!landed) return;
              if (auto* effect = landed->GetComponentInChildren<engine::ParticleSystem>()) effect->Play();
              if (auto* animator = landed->GetComponentInChildren<engine::Animator>())
                animator->SetTrigger("Win");
            });
      }
    }
    // Counted off even when no figure was made; otherwise the tally would not reach zero and the
    // level would not complete.
    tally->currentPessenger -= 1;
    tally->UpdateText();
    co_await engine::WaitSeconds{kBetweenRiders};
    tally = Tally();
    if (tally && tally->currentPessenger == 0) {
      // The last jump may still be in the air here. Completion comes 0.1 s + 1.0 s = 1.1 s after
      // that jump began, which covers its 0.8 s and leaves a moment for the landing.
      co_await engine::WaitSeconds{kBeforeComplete};
      holdline::StopVehicle();
      GameController::changeGameState.Raise(GameState::Complete);
      co_return;
    }
  }
}
