/*
 * Works out each collider's world shape on demand from its Transform and settings, and keeps it so
 * that a repeated read costs only a stamp and key comparison. The shape() of each kind packs its
 * settings into a float key and asks CachedShape; on a miss it replaces unusable settings, applies
 * the transform and stores through StoreShape or StoreCenter. bounds() and ClosestPoint() take the
 * same path, so even these const reads may rewrite the mutable cache. Enabling and disabling join
 * and leave the PhysicsWorld, and the destructor clears whatever is still held there.
 */
#include "engine/physics/collider.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"

namespace engine {

namespace {

std::string Format(const Vec3& v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%g, %g, %g)", v.x, v.y, v.z);
  return buf;
}

std::string Format(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

float MaxAbs(float a, float b) { return std::max(std::abs(a), std::abs(b)); }

}  // namespace

Collider::~Collider() {
  // Without a proxy or a filter key the world holds nothing under this collider's name, so the
  // engine need not be looked up at all.
  if (!proxy_ && filterKey_ == 0) return;
  if (Engine* e = Engine::Current())
    if (auto* world = e->FindSystem<PhysicsWorld>()) {
      world->Unregister(*this);
      world->ForgetIgnores(*this);
    }
}

void Collider::OnEnable() { Engine::Get().System<PhysicsWorld>().Register(*this); }

void Collider::OnDisable() {
  if (auto* world = Engine::Get().FindSystem<PhysicsWorld>()) world->Unregister(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  // Looked up again only after a parent changed or a body came or went anywhere.
  const std::uint64_t hierarchy = Transform::HierarchyClock(), attachment = Rigidbody::AttachmentClock();
  if (hierarchy == bodyHierarchy_ && attachment == bodyAttachment_) return body_;
  // Cleared before the walk, so that finding no body is remembered as well: a static collider
  // answers null from the cache until one of the clocks moves.
  body_ = nullptr;
  for (const Transform* t = &transform(); t && !body_; t = t->parent())
    for (const auto& c : t->gameObject().components())
      if (auto* body = ComponentCast<Rigidbody>(c.get()); body && body->isActiveAndEnabled()) {
        body_ = body;
        break;
      }
  bodyHierarchy_ = hierarchy;
  bodyAttachment_ = attachment;
  return body_;
}

const WorldShape* Collider::CachedShape(std::span<const float> key) const {
  if (!hasShape_ || transform().worldChangeStamp() > shapeStamp_) return nullptr;
  // Compares only as many floats as the key has, so slots beyond a kind's own key do not matter. A
  // NaN setting never equals itself and so misses on each read.
  return std::equal(key.begin(), key.end(), shapeKey_.begin()) ? &shape_ : nullptr;
}

const WorldShape& Collider::StoreShape(const WorldShape& shape, std::span<const float> key) const {
  assert(key.size() <= kShapeKeySize);
  shape_ = shape;
  std::copy(key.begin(), key.end(), shapeKey_.begin());
  shapeStamp_ = Transform::ChangeClock();
  ++shapeVersion_;
  hasShape_ = true;
  return shape_;
}

// Rotation and extents in shape_ are left alone, so the caller must have checked that they still
// hold. The key is replaced too, since a changed local centre may be what moved the shape.
const WorldShape& Collider::StoreCenter(const Vec3& center, std::span<const float> key) const {
  assert(hasShape_ && key.size() <= kShapeKeySize);
  shape_.center = center;
  std::copy(key.begin(), key.end(), shapeKey_.begin());
  shapeStamp_ = Transform::ChangeClock();
  ++shapeVersion_;
  return shape_;
}

Bounds Collider::bounds() const { return ShapeBounds(worldShape()); }

Vec3 Collider::ClosestPoint(const Vec3& position) const { return ShapeClosestPoint(worldShape(), position); }

void Collider::WarnOnce(const std::string& what) const {
  // One flag serves all messages of a collider: after a negative size is reported, a different
  // problem on the same collider stays silent.
  if (warned_) return;
  warned_ = true;
  log::Warning(what);
}

std::array<float, 6> BoxCollider::Key() const { return {center.x, center.y, center.z, size.x, size.y, size.z}; }

const WorldShape& BoxCollider::shape() const {
  const auto key = Key();
  if (const WorldShape* cached = CachedShape(key)) return *cached;
  Vec3 s = size;
  if (s.x < 0.0f || s.y < 0.0f || s.z < 0.0f) {
    s = glm::abs(s);
    WarnOnce("BoxCollider on '" + name() + "': negative size " + Format(size) + "; using " + Format(s));
  }
  const Transform& t = transform();
  const Vec3 middle = center == Vec3(0.0f) ? t.position() : t.TransformPoint(center);
  const Quat rotation = t.rotation();
  // The absolute scale keeps a mirrored object's extents positive: size (2, 1, 1) under scale (-3,
  // 1, 1) gives half extents (3, 0.5, 0.5).
  const Vec3 half = glm::abs(t.lossyScale()) * s * 0.5f;
  // A box that only moved keeps its axes: most movers do not turn between steps.
  const WorldShape* last = LastShape();
  if (last && rotation == shapeRotation_ && half == last->halfExtents) return StoreCenter(middle, key);
  shapeRotation_ = rotation;
  return StoreShape(WorldShape::Box(middle, rotation, half), key);
}

std::array<float, 4> SphereCollider::Key() const { return {center.x, center.y, center.z, radius}; }

const WorldShape& SphereCollider::shape() const {
  const auto key = Key();
  if (const WorldShape* cached = CachedShape(key)) return *cached;
  float r = radius;
  if (r < 0.0f) {
    r = -r;
    WarnOnce("SphereCollider on '" + name() + "': negative radius " + Format(radius) + "; using " +
             Format(r));
  }
  const Transform& t = transform();
  const Vec3 scale = t.lossyScale();
  // A sphere cannot become an ellipsoid, so the largest absolute scale wins: radius 0.5 under
  // scale (1, -3, 2) becomes 1.5.
  return StoreShape(
      WorldShape::Sphere(t.TransformPoint(center), r * std::max(MaxAbs(scale.x, scale.y), std::abs(scale.z))), key);
}

std::array<float, 6> CapsuleCollider::Key() const {
  return {center.x, center.y, center.z, radius, height, static_cast<float>(direction)};
}

const WorldShape& CapsuleCollider::shape() const {
  const auto key = Key();
  if (const WorldShape* cached = CachedShape(key)) return *cached;
  int axis = direction;
  if (axis < 0 || axis > 2) {
    axis = 1;
    WarnOnce("CapsuleCollider on '" + name() + "': direction " + std::to_string(direction) +
             " is not 0, 1 or 2; using 1 (y)");
  }
  float r = radius, h = height;
  if (r < 0.0f || h < 0.0f) {
    r = std::abs(r);
    h = std::abs(h);
    WarnOnce("CapsuleCollider on '" + name() + "': negative radius or height; using their absolute values");
  }
  const Transform& t = transform();
  const Vec3 scale = glm::abs(t.lossyScale());
  // The two axes across the capsule: for axis 1 these are 2 and 0. The larger scale is used, which
  // keeps the caps round.
  const float radial = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  const float worldRadius = r * radial;
  // Half the distance between the cap centres. Radius 0.5 and height 2 with scale 2 along the axis
  // and 1 across give 2 - 0.5 = 1.5; a height shorter than the two caps clamps to 0, leaving a
  // sphere.
  const float halfLength = std::max(0.0f, 0.5f * h * scale[axis] - worldRadius);
  Vec3 localAxis{0.0f};
  localAxis[axis] = 1.0f;
  return StoreShape(WorldShape::Capsule(t.TransformPoint(center), t.rotation() * localAxis, worldRadius, halfLength),
                    key);
}

}  // namespace engine
