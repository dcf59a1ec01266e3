/*
 * Works out world poses from local ones and edits the tree of parents and children. A read goes
 * through world(), which calls ReadWorld only while the pose is stale, and that reads the parent
 * first, so a stale chain is refreshed from the top down. World setters convert their value into
 * the parent's space and store local values, after which Touch stamps the change and marks the
 * subtree stale. SetParent and DetachFromParent keep parent_ and children_ in step and use
 * TouchHierarchy instead.
 */
#include "engine/core/transform.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"

namespace engine {

namespace {
Vec3 SafeDivide(const Vec3& a, const Vec3& b) {
  // An axis scaled to nothing has no inverse, so it gives 0 rather than infinity: 6 / 2 is 3, 6 /
  // 0 is 0.
  auto d = [](float x, float y) { return std::abs(y) > 1e-12f ? x / y : 0.0f; };
  return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}
}  // namespace

void Transform::ReadWorld() const {
  if (!parent_) {
    world_ = {localPosition_, localRotation_, localScale_, false};
    worldStale_ = false;
    return;
  }
  const World& p = parent_->world();
  world_.position = p.position + p.Linear(localPosition_);
  world_.rotation = glm::normalize(p.rotation * localRotation_);
  world_.scale = p.scale * localScale_;
  // A turn below an uneven scale shears: under a parent scaled (2, 1, 1) a child turned 45 degrees
  // is skewed, under (2, 2, 2) it is not. Below a skewed parent the skew is kept.
  const bool even = p.scale.x == p.scale.y && p.scale.y == p.scale.z;
  world_.skewed = p.skewed || (!even && localRotation_ != Quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (world_.skewed) {
    glm::mat3 local = glm::mat3_cast(localRotation_);
    local[0] *= localScale_.x;
    local[1] *= localScale_.y;
    local[2] *= localScale_.z;
    glm::mat3 above = p.linear;
    if (!p.skewed) {  // the parent kept only its rotation and scale
      above = glm::mat3_cast(p.rotation);
      above[0] *= p.scale.x;
      above[1] *= p.scale.y;
      above[2] *= p.scale.z;
    }
    world_.linear = above * local;
  }
  worldStale_ = false;
}

void Transform::SetPosition(const Vec3& world) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(const Quat& world) {
  SetLocalRotation(parent_ ? Inverse(parent_->rotation()) * world : world);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  // One change for both, as SetPosition then SetRotation would give (neither reads the other).
  const Vec3 local = parent_ ? parent_->InverseTransformPoint(p) : p;
  // Normalised as SetLocalRotation does, so the comparison below sees values of the same form and
  // an unchanged pose takes no stamp.
  const Quat turn = glm::normalize(parent_ ? Inverse(parent_->rotation()) * q : q);
  if (local == localPosition_ && turn == localRotation_) return;
  localPosition_ = local;
  localRotation_ = turn;
  Touch();
}

Mat4 Transform::localToWorldMatrix() const {
  const World& w = world();
  Mat4 m(1.0f);
  // Each column is where a unit axis lands, so skewed and plain poses take the same path.
  for (int axis = 0; axis < 3; ++axis) {
    Vec3 unit(0.0f);
    unit[axis] = 1.0f;
    m[axis] = glm::vec4(w.Linear(unit), 0.0f);
  }
  m[3] = glm::vec4(w.position, 1.0f);
  return m;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  // Undoes the transforms one by one from the root down, so even a skewed chain needs no matrix.
  // With no parent, no turn, position (1, 0, 0) and scale 2, the world point (5, 0, 0) gives (2,
  // 0, 0).
  const Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  return SafeDivide(Inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

void Transform::Translate(const Vec3& delta, bool worldSpace) {
  SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const Vec3& eulerDegrees, bool worldSpace) {
  if (worldSpace)
    SetRotation(Euler(eulerDegrees) * rotation());
  else
    SetLocalRotation(localRotation_ * Euler(eulerDegrees));
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  const Quat q = AngleAxis(degrees, axis);
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& up) {
  const Vec3 dir = worldPoint - position();
  if (SqrMagnitude(dir) > 1e-12f) SetRotation(LookRotation(dir, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // Starting at the new parent itself also catches parent == this. A loop in the chain would make
  // the walks up endless.
  for (Transform* p = parent; p; p = p->parent_) {
    if (p == this) {
      log::Error("SetParent: '" + owner_.name() + "' cannot become a child of its own descendant");
      return;
    }
  }
  const Vec3 pos = position();
  const Quat rot = rotation();
  const Vec3 scale = lossyScale();
  DetachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  TouchHierarchy();
  if (worldPositionStays) {
    SetPosition(pos);
    SetRotation(rot);
    localScale_ = parent_ ? SafeDivide(scale, parent_->lossyScale()) : scale;
    // The scale was written without Touch. TouchHierarchy has already stamped this move, so only
    // the cached pose has to be dropped.
    ForgetWorld();
  }
  if (Engine* e = Engine::Current()) e->OnActiveChanged(owner_);
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  Transform* old = parent_;
  std::erase(old->children_, this);
  parent_ = nullptr;
  // Runs with parent_ already null, so its walk up ends here and the old parent needs its own
  // mark.
  TouchHierarchy();
  old->MarkChanged();  // its subtree lost this one
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform* Transform::GetChild(int index) const {
  return index >= 0 && index < childCount() ? children_[static_cast<std::size_t>(index)] : nullptr;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  std::erase(s, this);
  // Clamped after the removal, so the size is the last place: with three siblings, index 3 becomes
  // 2 and appends.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
  MarkChanged();  // the drawing and hit order below the parent changed
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(parent_->childCount());
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    // With no slash left this is the whole rest. A trailing slash is harmless, as "a/" leaves an
    // empty path after a.
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : at->children_)
      if (c->gameObject().name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return at == this ? nullptr : const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

}  // namespace engine
