// The physics facade: gravity, the queries and the collision filter of the running engine's
// physics world. Include this one header for colliders, bodies, joints and queries.
//
//   RaycastHit hit;
//   if (Physics::Raycast(p + Vec3(0, 1, 0), vec3::down, Physics::kInfinity, hit, LayerBit(8))) ...
#pragma once

#include <limits>
#include <span>
#include <vector>

#include "engine/physics/ball_joint.hpp"
#include "engine/physics/bounds.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/raycast_hit.hpp"
#include "engine/physics/rigidbody.hpp"

namespace engine {

class Physics {
 public:
  // Acceleration of every dynamic body that uses gravity, in the running engine's world (a
  // setting of each world: PhysicsSettings::gravity). A value that is not finite is refused.
  static Vec3 gravity() { return World().settings().gravity; }
  static void SetGravity(const Vec3& gravity) { World().SetGravity(gravity); }
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // The nearest collider along the ray within maxDistance. Rays that start inside a collider do
  // not hit it; a direction of zero length hits nothing (and says so in the log).
  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                      LayerMask layerMask = kAllLayers, bool queryTriggers = true);
  // Whether anything is hit, without the details.
  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                      LayerMask layerMask = kAllLayers, bool queryTriggers = true);
  // Every collider along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                            float maxDistance = kInfinity, LayerMask layerMask = kAllLayers,
                                            bool queryTriggers = true);
  // Colliders that overlap the sphere (touching counts), in the order they were enabled.
  static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius,
                                              LayerMask layerMask = kAllLayers, bool queryTriggers = true);
  // The same into a caller's buffer, without allocating; returns how many were written.
  static int OverlapSphereNonAlloc(const Vec3& center, float radius, std::span<Collider*> results,
                                   LayerMask layerMask = kAllLayers, bool queryTriggers = true);

  // Keeps a and b from touching: no contacts push them apart and no messages are sent, until
  // called again with ignore false. It lasts while both exist, whether enabled or not; a pair
  // touching now is dropped without an exit. Raycasts and overlap queries are not affected.
  static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
  static bool GetIgnoreCollision(const Collider& a, const Collider& b);
  // The same for every collider on layer a against every one on layer b (a may equal b), solid
  // and trigger alike. Everything collides until told otherwise; layers outside 0..31 always do.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);

  static PhysicsWorld& World();
};

}  // namespace engine
