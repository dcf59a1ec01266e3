#include "game/passengers/complete_trigger.hpp"

#include "engine/physics/collider.hpp"

// Only tells the vehicle from other colliders; the end-point spawner raises Complete.
void CompleteTrigger::OnTriggerEnter(engine::Collider& other) {
  static_cast<void>(other.CompareTag("Player"));
}
