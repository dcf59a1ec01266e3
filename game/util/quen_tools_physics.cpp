/*
 * Answers spatial questions through the engine's physics: box extents, colliders under a body,
 * tagged neighbours and the point under the screen. Both Sensor forms end in one overlap query
 * that overwrites the shared buffer `cols`, so its contents last only until the next call. The
 * screen functions share ScreenCentre, both as the ray's starting pixel and as the result of a
 * miss.
 */
#include "game/util/quen_tools_physics.hpp"

#include "engine/core/game_object.hpp"

namespace TarnwickUtils::QuenTools {

std::array<engine::Collider*, kSensorCapacity> cols{};

namespace {

engine::Vec3 ScreenCentre(const engine::Camera& camera) {
  // The integer halving drops fractions: a 1921 by 1081 screen gives (960, 540, 0).
  const engine::Vec2 screen = camera.ScreenSize();
  return {static_cast<float>(static_cast<int>(screen.x) / 2),
          static_cast<float>(static_cast<int>(screen.y) / 2), 0.0f};
}

}  // namespace

engine::Vec3 BoxSize(const engine::BoxCollider& boxCollider) {
  return boxCollider.size.value() * boxCollider.transform().lossyScale();
}

std::vector<engine::Collider*> AttachedCollider(const engine::Rigidbody& rigidbody) {
  std::vector<engine::Collider*> colliders;
  rigidbody.gameObject().GetComponentsInChildren(colliders);
  return colliders;
}

bool Sensor(engine::Vec3 origin, float radius, engine::LayerMask layerMask, std::string_view tag) {
  // Clearing first leaves null in the slots past this query's hits instead of colliders from an
  // earlier one.
  cols.fill(nullptr);
  const int found = engine::Physics::OverlapSphereNonAlloc(origin, radius, cols, layerMask);
  if (found <= 0) return false;
  // Only the first hit decides; a tagged parent of a later hit is not looked at.
  const engine::Transform* parent = cols[0]->transform().parent();
  return parent && parent->gameObject().CompareTag(tag);
}

bool Sensor(const engine::Transform& from, float radius, engine::LayerMask layerMask, std::string_view tag) {
  return Sensor(from.position(), radius, layerMask, tag);
}

engine::Vec3 ScreenToWorldPosition(const engine::Camera& camera, engine::Vec3 position) {
  const engine::Ray ray = camera.ScreenPointToRay(position);
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(ray.origin, ray.direction, engine::Physics::kInfinity, hit)) return hit.point;
  return ScreenCentre(camera);
}

engine::Vec3 CenterScreenToWorldPosition(const engine::Camera& camera) {
  return ScreenToWorldPosition(camera, ScreenCentre(camera));
}

}  // namespace TarnwickUtils::QuenTools
