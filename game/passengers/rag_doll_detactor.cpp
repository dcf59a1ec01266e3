/*
 * Destroys its object by the same tag test on both paths, so trigger volumes and solid contacts
 * have one outcome.
 */
#include "game/passengers/rag_doll_detactor.hpp"
#include "engine/core/engine.hpp"

#include "engine/physics/collider.hpp"

void RagDollDetactor::OnTriggerEnter(engine::Collider& other) {
  if (other.CompareTag("RagDoll")) engine::Destroy(&gameObject());
}

void RagDollDetactor::OnCollisionEnter(engine::Collider& other) {
  if (other.CompareTag("RagDoll")) engine::Destroy(&gameObject());
}
