/*
 * Forwards physics queries and ignore settings to the engine's PhysicsWorld, which is looked up
 * again on each call, so no state or reference is kept here. Queries that return a vector build a
 * new one per call, while the span version writes into the caller's storage. The RaycastHit
 * accessors at the end work from the hit's collider alone.
 */
#include "engine/physics/physics.hpp"

#include "engine/core/engine.hpp"

namespace engine {

PhysicsWorld& Physics::World() { return Engine::Get().System<PhysicsWorld>(); }

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                      LayerMask layerMask, bool queryTriggers) {
  return World().Raycast(origin, direction, maxDistance, hit, layerMask, queryTriggers);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask layerMask,
                      bool queryTriggers) {
  // The world's query needs somewhere to write its hit; this one is dropped and only the yes or no
  // is returned.
  RaycastHit hit;
  return World().Raycast(origin, direction, maxDistance, hit, layerMask, queryTriggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            LayerMask layerMask, bool queryTriggers) {
  std::vector<RaycastHit> hits;
  World().RaycastAll(origin, direction, maxDistance, hits, layerMask, queryTriggers);
  return hits;
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, LayerMask layerMask,
                                              bool queryTriggers) {
  // Holds plain pointers, so the returned list does not keep the colliders alive.
  std::vector<Collider*> found;
  World().OverlapSphere(center, radius, found, layerMask, queryTriggers);
  return found;
}

int Physics::OverlapSphereNonAlloc(const Vec3& center, float radius, std::span<Collider*> results,
                                   LayerMask layerMask, bool queryTriggers) {
  // Passing a span instead of a vector picks the world's other overload, whose int result is
  // handed back unchanged.
  return World().OverlapSphere(center, radius, results, layerMask, queryTriggers);
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  World().IgnoreCollision(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
  return World().GetIgnoreCollision(a, b);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  World().IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
  return World().GetIgnoreLayerCollision(layerA, layerB);
}

// A hit without a collider, such as one never filled in, gives null here and in transform(), so
// callers must check before using the result.
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

}  // namespace engine
