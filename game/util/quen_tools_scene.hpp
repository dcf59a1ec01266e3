// The toolkit's operations on scene objects, the hierarchy, transforms and components.
// "Axis" arguments name one coordinate: x, y, and any other value means z.
#pragma once

#include <string_view>

#include "engine/core/game_object.hpp"
#include "game/camera/axis_mask.hpp"
#include "game/util/location_transform.hpp"

namespace TarnwickUtils::QuenTools {

// ---- objects and hierarchy ------------------------------------------------------------------

void SetActiveOther(engine::GameObject& _obj, engine::GameObject& obj);  // _obj off, then obj on
void SetActiveFalse(engine::GameObject& _obj);
void SetActiveTrue(engine::GameObject& _obj);
void SetActive(engine::Transform& transform, bool value);
// Direct children only: neither the object itself nor grandchildren.
void SetActiveChildren(engine::GameObject& gameObject, bool value);
// The object and every descendant, depth first.
void SetLayerRecursively(engine::GameObject& obj, int layer);
void DestroyAllChildren(engine::Transform& trans);
// Whether t or an ancestor carries the tag; other receives the first tagged one (or null).
bool FindTagInParent(engine::Transform& t, std::string_view tagString);
bool FindTagInParent(engine::Transform& t, std::string_view tagString, engine::Transform*& other);
// The direct child named aName, else the first depth-first match below; null for a null parent.
engine::Transform* FindChildByRecursion(engine::Transform* aParent, std::string_view aName);
// A plain pointer test, not the destroyed-object test.
inline bool NotNull(const engine::Transform* trans) { return trans != nullptr; }

// ---- transforms -------------------------------------------------------------------------------

// World position with one coordinate replaced.
void SetPosition(engine::Transform& from, float value, Axis axis);
// World position = position, except that the coordinate ignoreAxis keeps its value.
void SetPosition(engine::Transform& trans, engine::Vec3 position, Axis ignoreAxis);
void SetPosition(engine::Transform& from, const engine::Transform& target);
void SetTransform(engine::Transform& from, const engine::Transform& target);  // world position and rotation
void ResetTransformation(engine::Transform& trans);       // world pose zero, local scale one
void ResetLocalTransformation(engine::Transform& trans);  // local pose zero, local scale one
void ResetTransformPosition(engine::Transform& trans);
void ResetTransformScale(engine::Transform& trans);
void ResetLocalScaleAndPosition(engine::Transform& trans);
// Local or world position and rotation; Scale stays one.
LocationTransform GetTransformValues(const engine::Transform& trans, bool isLocal);
// Applies Position and Rotation as local or world values; Scale is not applied.
void SetTransformValues(engine::Transform& trans, const LocationTransform& values, bool isLocal);
// Copies the other transform's position and Euler angles, local or world.
void SetTransformValues(engine::Transform& trans, const engine::Transform& values, bool isLocal);

// ---- components -------------------------------------------------------------------------------

template <class T>
T* AddComponent(engine::Component& component) {
  return component.gameObject().AddComponent<T>();
}
template <class T>
T* GetOrAddComponent(engine::Component& component) {
  if (T* found = component.GetComponent<T>()) return found;
  return component.gameObject().AddComponent<T>();
}
template <class T>
bool HasComponent(const engine::Component& component) {
  return component.GetComponent<T>() != nullptr;
}
// The object's own component of type T, else the first on it or its active descendants.
template <class T>
T* GetComponentFirst(const engine::Component& component) {
  if (T* own = component.GetComponent<T>()) return own;
  return component.GetComponentInChildren<T>();
}

}  // namespace TarnwickUtils::QuenTools
