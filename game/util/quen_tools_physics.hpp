// The toolkit's operations on colliders, bodies and the camera's view of the world.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"

namespace TarnwickUtils::QuenTools {

// The shared result buffer of Sensor, allocated once; it holds the colliders of the last query.
inline constexpr int kSensorCapacity = 32;
extern std::array<engine::Collider*, kSensorCapacity> cols;

// The box's size times its object's world scale, per axis.
engine::Vec3 BoxSize(const engine::BoxCollider& boxCollider);
// Every collider on the body's object and its active descendants.
std::vector<engine::Collider*> AttachedCollider(const engine::Rigidbody& rigidbody);
// A sphere overlap on layerMask into `cols`: false when nothing is found, else whether the
// parent of the first collider found carries tag (false when it has no parent).
bool Sensor(engine::Vec3 origin, float radius, engine::LayerMask layerMask, std::string_view tag);
bool Sensor(const engine::Transform& from, float radius, engine::LayerMask layerMask, std::string_view tag);
// Where the camera's ray through a screen point first hits a collider; when nothing is hit, the
// screen centre in pixels (integer halves of the size, z 0).
engine::Vec3 ScreenToWorldPosition(const engine::Camera& camera, engine::Vec3 position);
engine::Vec3 CenterScreenToWorldPosition(const engine::Camera& camera);

}  // namespace TarnwickUtils::QuenTools
