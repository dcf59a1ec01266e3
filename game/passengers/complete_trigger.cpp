#include "game/passengers/complete_trigger.hpp"

#include "engine/physics/collider.hpp"

void CompleteTrigger::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Player")) return;
}
