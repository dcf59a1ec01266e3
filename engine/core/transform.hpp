// Position, rotation and scale of an object, relative to its parent, and the hierarchy itself.
// World values are derived from the chain of parents and kept until the transform or an ancestor
// changes: siblings share their parent's pose, and a second read costs nothing.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/math/math.hpp"

namespace engine {

class GameObject;

class Transform : public Lifetime {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  GameObject& gameObject() const { return owner_; }

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  // Setting the value it already has is no change: caches keyed on the stamps stay good (a
  // needle held at one speed, a pose written every frame).
  void SetLocalPosition(const Vec3& p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    Touch();
  }
  void SetLocalRotation(const Quat& q) {
    const Quat n = glm::normalize(q);
    if (n == localRotation_) return;
    localRotation_ = n;
    Touch();
  }
  void SetLocalScale(const Vec3& s) {
    if (s == localScale_) return;
    localScale_ = s;
    Touch();
  }
  Vec3 localEulerAngles() const { return ToEuler(localRotation_); }
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(Euler(degrees)); }

  Vec3 position() const { return world().position; }
  Quat rotation() const { return world().rotation; }
  Vec3 lossyScale() const { return world().scale; }  // world scale, ignoring skew
  void SetPosition(const Vec3& world);
  void SetRotation(const Quat& world);
  void SetPositionAndRotation(const Vec3& p, const Quat& q);
  Vec3 eulerAngles() const { return ToEuler(rotation()); }
  void SetEulerAngles(const Vec3& degrees) { SetRotation(Euler(degrees)); }

  Vec3 forward() const { return rotation() * vec3::forward; }
  Vec3 right() const { return rotation() * vec3::right; }
  Vec3 up() const { return rotation() * vec3::up; }
  void SetForward(const Vec3& direction) { SetRotation(LookRotation(direction)); }

  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;
  Vec3 TransformPoint(const Vec3& local) const {
    const World& w = world();
    return w.position + w.Linear(local);
  }
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(const Vec3& world) const { return Inverse(rotation()) * world; }
  Vec3 TransformVector(const Vec3& local) const { return world().Linear(local); }

  void Translate(const Vec3& delta, bool worldSpace = false);
  // Rotates by Euler degrees, about the local axes unless worldSpace.
  void Rotate(const Vec3& eulerDegrees, bool worldSpace = false);
  void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
  void LookAt(const Vec3& worldPoint, const Vec3& up = vec3::up);
  void LookAt(const Transform& target, const Vec3& up = vec3::up) { LookAt(target.position(), up); }

  // Hierarchy. SetParent keeps the world position, rotation and scale unless told otherwise.
  Transform* parent() const { return parent_; }
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;  // null when out of range
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // A direct child by name, or a descendant by a "a/b/c" path.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;

  // Change stamps, for caches of derived world values. Every change to a Transform (its local
  // values or its parent) takes a new, larger stamp from one process-wide clock.
  static std::uint64_t ChangeClock() { return changeClock_; }
  // The latest stamp on this Transform or any ancestor: the world values are unchanged while it
  // stays at or below a clock value read after they were worked out.
  std::uint64_t worldChangeStamp() const {
    std::uint64_t stamp = version_;
    for (const Transform* t = parent_; t; t = t->parent_) stamp = stamp > t->version_ ? stamp : t->version_;
    return stamp;
  }
  // Bumped whenever any Transform's parent changes: caches of who is above whom compare it.
  static std::uint64_t HierarchyClock() { return hierarchyClock_; }
  // The latest stamp on this Transform or anything below it, counting the changes MarkChanged
  // notes as well as the transforms' own: a cache of a whole subtree (a canvas's layout and hits)
  // is current while this stays at or below a clock value read after the cache was built.
  std::uint64_t subtreeChangeStamp() const { return subtreeStamp_; }
  // The same for the changes MarkChanged notes and for parents changing below, but not for moves:
  // a cache of what a subtree holds (not where) compares this one.
  std::uint64_t structureChangeStamp() const { return structureStamp_; }
  // Notes a change to this object that its transform does not show: it was activated, a
  // component came, went or was enabled, or a setting a subtree cache reads was changed.
  void MarkChanged() { StructureUp(++changeClock_); }

 private:
  friend class GameObject;
  friend class Engine;
  void DetachFromParent();
  void Touch() {
    version_ = ++changeClock_;
    StampUp(version_);
    ForgetWorld();
  }
  // The world pose of this transform and everything below it is worked out again when next read.
  // A forgotten transform's subtree is forgotten too, so the walk stops at the first one.
  void ForgetWorld() {
    if (worldStale_) return;
    worldStale_ = true;
    for (Transform* c : children_) c->ForgetWorld();
  }
  // Most chains are a rotation times a scale along its axes: then the rotation and the scale are
  // the whole linear part. Below an uneven scale with a turn under it, the world is skewed and the
  // full matrix is kept.
  struct World {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
    bool skewed = false;
    glm::mat3 linear{1.0f};  // rotation and scale, the parents' included; read only when skewed
    Vec3 Linear(const Vec3& v) const { return skewed ? linear * v : rotation * (scale * v); }
  };
  const World& world() const {
    if (worldStale_) ReadWorld();
    return world_;
  }
  void ReadWorld() const;
  void StampUp(std::uint64_t stamp) {
    for (Transform* t = this; t; t = t->parent_) t->subtreeStamp_ = stamp;
  }
  void StructureUp(std::uint64_t stamp) {
    for (Transform* t = this; t; t = t->parent_) t->subtreeStamp_ = t->structureStamp_ = stamp;
  }
  void TouchHierarchy() {  // a move that also changes what the chains above hold: one walk up
    version_ = ++changeClock_;
    StructureUp(version_);
    ForgetWorld();
    ++hierarchyClock_;
  }

  inline static std::uint64_t changeClock_ = 0;
  inline static std::uint64_t hierarchyClock_ = 0;

  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};
  std::uint64_t version_ = 0;
  std::uint64_t subtreeStamp_ = 0;
  std::uint64_t structureStamp_ = 0;
  mutable World world_;
  mutable bool worldStale_ = true;
};

}  // namespace engine
