/*
 * Switches, searches and places scene objects through their transforms. Hierarchy work walks child
 * lists downwards or parent links upwards, while the single-axis setters read a position, change a
 * copy and write it back whole. GetTransformValues and SetTransformValues form a save and restore
 * pair that must be given the same isLocal, since the stored values do not record their space.
 */
#include "game/util/quen_tools_scene.hpp"

namespace TarnwickUtils::QuenTools {

namespace {

// Works on its by-value copy, so the caller's vector is untouched: (1, 2, 3) with 5 on y returns
// (1, 5, 3).
engine::Vec3 WithAxis(engine::Vec3 v, float value, Axis axis) {
  switch (axis) {
    case Axis::x:
      v.x = value;
      break;
    case Axis::y:
      v.y = value;
      break;
    default:
      v.z = value;
      break;
  }
  return v;
}

float AxisOf(const engine::Vec3& v, Axis axis) {
  switch (axis) {
    case Axis::x:
      return v.x;
    case Axis::y:
      return v.y;
    default:
      return v.z;
  }
}

}  // namespace

void SetActiveOther(engine::GameObject& _obj, engine::GameObject& obj) {
  _obj.SetActive(false);
  obj.SetActive(true);
}
void SetActiveFalse(engine::GameObject& _obj) { _obj.SetActive(false); }
void SetActiveTrue(engine::GameObject& _obj) { _obj.SetActive(true); }
void SetActive(engine::Transform& transform, bool value) { transform.gameObject().SetActive(value); }

void SetActiveChildren(engine::GameObject& gameObject, bool value) {
  const std::vector<engine::Transform*> children = gameObject.transform().children();  // hooks may reparent
  for (engine::Transform* child : children) child->gameObject().SetActive(value);
}

// Sets the parent before descending, so the recursion ends at objects without children.
void SetLayerRecursively(engine::GameObject& obj, int layer) {
  obj.SetLayer(layer);
  for (engine::Transform* child : obj.transform().children()) SetLayerRecursively(child->gameObject(), layer);
}

void DestroyAllChildren(engine::Transform& trans) {
  for (engine::Transform* child : trans.children()) engine::Destroy(&child->gameObject());
}

bool FindTagInParent(engine::Transform& t, std::string_view tagString) {
  // Gives the three-argument form somewhere to put the match, which is dropped here.
  engine::Transform* found = nullptr;
  return FindTagInParent(t, tagString, found);
}

bool FindTagInParent(engine::Transform& t, std::string_view tagString, engine::Transform*& other) {
  // The search begins at t itself, so a tagged t wins over its ancestors.
  for (engine::Transform* at = &t; at; at = at->parent()) {
    if (at->gameObject().CompareTag(tagString)) {
      other = at;
      return true;
    }
  }
  // Overwrites whatever the caller had in other, so a failed search leaves no earlier match
  // behind.
  other = nullptr;
  return false;
}

engine::Transform* FindChildByRecursion(engine::Transform* aParent, std::string_view aName) {
  if (!aParent) return nullptr;
  // This pass checks all direct children before any descent, so a near match beats one below an
  // earlier sibling.
  for (engine::Transform* child : aParent->children())
    if (child->gameObject().name() == aName) return child;
  // Each branch is searched to its full depth before the next. If A holds C, C holds X and sibling
  // B holds X, the X under C is returned.
  for (engine::Transform* child : aParent->children())
    if (engine::Transform* found = FindChildByRecursion(child, aName)) return found;
  return nullptr;
}

void SetPosition(engine::Transform& from, float value, Axis axis) {
  from.SetPosition(WithAxis(from.position(), value, axis));
}

void SetPosition(engine::Transform& trans, engine::Vec3 position, Axis ignoreAxis) {
  // Takes the kept coordinate from the current world position. From (7, 8, 9), a target of (1, 2,
  // 3) ignoring y gives (1, 8, 3).
  trans.SetPosition(WithAxis(position, AxisOf(trans.position(), ignoreAxis), ignoreAxis));
}

void SetPosition(engine::Transform& from, const engine::Transform& target) {
  from.SetPosition(target.position());
}

void SetTransform(engine::Transform& from, const engine::Transform& target) {
  from.SetPositionAndRotation(target.position(), target.rotation());
}

// Mixes spaces: the pose is reset in the world but the scale only locally, so a scaled parent
// still affects the object's size.
void ResetTransformation(engine::Transform& trans) {
  trans.SetPositionAndRotation(engine::vec3::zero, engine::Identity());
  trans.SetLocalScale(engine::vec3::one);
}

// Puts the object exactly on its parent's pose, or at the world origin when it has no parent.
void ResetLocalTransformation(engine::Transform& trans) {
  trans.SetLocalPosition(engine::vec3::zero);
  trans.SetLocalRotation(engine::Identity());
  trans.SetLocalScale(engine::vec3::one);
}

void ResetTransformPosition(engine::Transform& trans) { trans.SetPosition(engine::vec3::zero); }
void ResetTransformScale(engine::Transform& trans) { trans.SetLocalScale(engine::vec3::one); }

void ResetLocalScaleAndPosition(engine::Transform& trans) {
  trans.SetLocalPosition(engine::vec3::zero);
  trans.SetLocalScale(engine::vec3::one);
}

// Scale is not written here and keeps the default of LocationTransform.
LocationTransform GetTransformValues(const engine::Transform& trans, bool isLocal) {
  LocationTransform values;
  values.Position = isLocal ? trans.localPosition() : trans.position();
  values.Rotation = isLocal ? trans.localRotation() : trans.rotation();
  return values;
}

void SetTransformValues(engine::Transform& trans, const LocationTransform& values, bool isLocal) {
  if (isLocal) {
    trans.SetLocalPosition(values.Position);
    trans.SetLocalRotation(values.Rotation);
  } else {
    trans.SetPositionAndRotation(values.Position, values.Rotation);
  }
}

void SetTransformValues(engine::Transform& trans, const engine::Transform& values, bool isLocal) {
  if (isLocal) {
    trans.SetLocalPosition(values.localPosition());
    // Rotation passes through Euler angles here, unlike the LocationTransform form, which hands
    // over the stored rotation directly.
    trans.SetLocalEulerAngles(values.localEulerAngles());
  } else {
    trans.SetPosition(values.position());
    trans.SetEulerAngles(values.eulerAngles());
  }
}

}  // namespace TarnwickUtils::QuenTools
