// Colliders: the shapes objects have for the physics. A collider is solid or a trigger, lives
// on its object's layer and takes part while it is enabled and its object active (it joins the
// physics world in OnEnable and leaves it in OnDisable). Its world shape is read every physics
// step, so objects moved straight through their Transform are seen where they are; it is worked
// out again only when the Transform chain or the collider's own values have changed.
// Pairs of colliders, and whole layers, can be kept from touching (Physics::IgnoreCollision).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "engine/core/component.hpp"
#include "engine/math/math.hpp"
#include "engine/physics/bounds.hpp"
#include "engine/physics/collider_value.hpp"
#include "engine/physics/id_pool.hpp"
#include "engine/physics/shapes.hpp"

namespace engine {

class Rigidbody;
class PhysicsWorld;

class Collider : public Component {
 public:
  // Settings are changed by assigning whole values (collider_value.hpp).
  ColliderValue<Vec3> center{Vec3(0.0f)};  // in the object's local space
  ColliderValue<bool> isTrigger = false;

  ~Collider() override;

  // The body that moves this collider: the nearest enabled Rigidbody on its object or an
  // ancestor; null for a static collider.
  Rigidbody* attachedRigidbody() const;
  // World axis-aligned bounds of the current shape.
  Bounds bounds() const;
  // The point of the collider nearest to position; position itself when it is inside.
  Vec3 ClosestPoint(const Vec3& position) const;
  // The current world shape: the object's world position, rotation and lossy scale applied.
  WorldShape worldShape() const { return shape(); }
  // The same without a copy; valid until the shape is next worked out.
  virtual const WorldShape& shape() const = 0;
  // True while the values the last shape was worked out from (center and the kind's own) are
  // the ones the collider has now: a physics step asks it of colliders it otherwise skips.
  virtual bool ValuesUnchanged() const = 0;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Logs a content problem once per collider.
  void WarnOnce(const std::string& what) const;
  // The shape worked out last, when neither the Transform chain nor the values in key (at most
  // kShapeKeySize) changed since; null otherwise.
  static constexpr std::size_t kShapeKeySize = 8;
  const WorldShape* CachedShape(std::span<const float> key) const;
  bool KeyUnchanged(std::span<const float> key) const {
    return hasShape_ && std::equal(key.begin(), key.end(), shapeKey_.begin());
  }
  // The shape worked out last, whatever has changed since; null before the first.
  const WorldShape* LastShape() const { return hasShape_ ? &shape_ : nullptr; }
  // Keeps shape as the one for key and returns it.
  const WorldShape& StoreShape(const WorldShape& shape, std::span<const float> key) const;
  // The same for the last shape moved to center (there is a last shape).
  const WorldShape& StoreCenter(const Vec3& center, std::span<const float> key) const;

 private:
  friend class PhysicsWorld;
  PoolId proxy_;                 // in the physics world while registered
  std::uint32_t filterKey_ = 0;  // names it among ignored pairs; 0 until it is in one
  mutable bool warned_ = false;
  mutable bool hasShape_ = false;
  mutable std::uint64_t shapeStamp_ = 0;    // the Transform clock when shape_ was worked out
  mutable std::uint64_t shapeVersion_ = 0;  // counts the times it was: the clock need not move
  mutable std::array<float, kShapeKeySize> shapeKey_{};
  mutable WorldShape shape_{};
  mutable Rigidbody* body_ = nullptr;
  mutable std::uint64_t bodyHierarchy_ = ~std::uint64_t{0}, bodyAttachment_ = ~std::uint64_t{0};
};

class BoxCollider final : public Collider {
 public:
  ColliderValue<Vec3> size{Vec3(1.0f)};
  const WorldShape& shape() const override;
  bool ValuesUnchanged() const override { return KeyUnchanged(Key()); }

 private:
  std::array<float, 6> Key() const;
  mutable Quat shapeRotation_{1.0f, 0.0f, 0.0f, 0.0f};  // the world rotation the last shape was turned by
};

class SphereCollider final : public Collider {
 public:
  ColliderValue<float> radius = 0.5f;
  const WorldShape& shape() const override;
  bool ValuesUnchanged() const override { return KeyUnchanged(Key()); }

 private:
  std::array<float, 4> Key() const;
};

// A cylinder with round caps along one local axis; height includes the caps.
class CapsuleCollider final : public Collider {
 public:
  ColliderValue<float> radius = 0.5f;
  ColliderValue<float> height = 2.0f;
  ColliderValue<int> direction = 1;  // 0, 1, 2: along local x, y, z
  const WorldShape& shape() const override;
  bool ValuesUnchanged() const override { return KeyUnchanged(Key()); }

 private:
  std::array<float, 6> Key() const;
};

}  // namespace engine
