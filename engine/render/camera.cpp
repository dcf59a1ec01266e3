/*
 * Turns lens settings and the object's transform into view and projection matrices, and converts
 * points between world, viewport (0..1) and screen space. The setters replace unusable lens
 * values, so the matrices can rely on them once OnCreate has passed the constructor's raw values
 * through. Screen conversions go by way of the viewport, and the z of a converted point is its
 * distance along the camera's forward axis. Matrices are rebuilt on every call, so nothing cached
 * can go stale.
 */
#include "engine/render/camera.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/render/render_world.hpp"

namespace engine {

namespace {
constexpr float kMinFov = 1e-3f;
constexpr float kMaxFov = 179.0f;
constexpr float kDefaultFov = 60.0f;
constexpr float kDefaultNear = 0.3f;
constexpr float kDefaultFar = 1000.0f;
constexpr float kDefaultOrthoSize = 5.0f;

// Trims the six decimals of to_string for log lines: 0.300000 gives 0.3 and 5.000000 gives 5.
std::string Num(float v) {
  std::string s = std::to_string(v);
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}
}  // namespace

Camera::Camera(const CameraDesc& desc)
    : fieldOfView_(desc.fieldOfView),
      orthographic_(desc.orthographic),
      orthographicSize_(desc.orthographicSize),
      near_(desc.nearClipPlane),
      far_(desc.farClipPlane),
      clearFlags_(desc.clearFlags),
      backgroundColor_(desc.backgroundColor),
      depth_(desc.depth),
      cullingMask_(desc.cullingMask) {}

Camera* Camera::main() {
  RenderWorld* world = RenderWorld::Current();
  if (!world) return nullptr;
  // With several cameras tagged, the first in the world's list wins.
  for (Camera* c : world->cameras())
    if (c->CompareTag("MainCamera")) return c;
  return nullptr;
}

void Camera::OnCreate() {
  // Settle the values given at construction, now that the object has a name to report.
  SetFieldOfView(fieldOfView_);
  SetOrthographicSize(orthographicSize_);
  SetClipPlanes(near_, far_);
}

void Camera::OnEnable() { RenderWorld::Current()->Add(this); }

void Camera::OnDisable() { RenderWorld::Current()->Remove(this); }

void Camera::SetFieldOfView(float degrees) {
  // Written as a negated range so that NaN, which fails every comparison, is caught too. 200
  // becomes 179, while NaN and infinity become 60.
  if (!(degrees >= kMinFov && degrees <= kMaxFov)) {
    const float use = std::isfinite(degrees) ? Clamp(degrees, kMinFov, kMaxFov) : kDefaultFov;
    log::Warning("Camera on '" + gameObject().name() + "': field of view " + Num(degrees) +
                 " is outside 0.001..179; using " + Num(use));
    degrees = use;
  }
  fieldOfView_ = degrees;
}

void Camera::SetOrthographicSize(float size) {
  if (!(size > 0.0f) || !std::isfinite(size)) {
    log::Warning("Camera on '" + gameObject().name() + "': orthographic size " + Num(size) +
                 " is not positive; using 5");
    size = kDefaultOrthoSize;
  }
  orthographicSize_ = size;
}

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
  // Both planes are replaced together, even if only one is wrong: 0.5..0.2 becomes 0.3..1000. An
  // infinite near plane fails as well, since no far plane exceeds it.
  if (!(nearPlane > 0.0f && farPlane > nearPlane && std::isfinite(farPlane))) {
    log::Warning("Camera on '" + gameObject().name() + "': clip planes " + Num(nearPlane) + ".." +
                 Num(farPlane) + " are not 0 < near < far; using 0.3..1000");
    nearPlane = kDefaultNear;
    farPlane = kDefaultFar;
  }
  near_ = nearPlane;
  far_ = farPlane;
}

Vec2 Camera::ScreenSize() const {
  const Input* input = Input::Current();
  const Vec2 size = input ? input->ScreenSize() : Vec2(1080.0f, 1920.0f);
  // At least one pixel each way, so that aspect() and ScreenToViewportPoint never divide by zero.
  return {std::max(size.x, 1.0f), std::max(size.y, 1.0f)};
}

float Camera::aspect() const {
  const Vec2 s = ScreenSize();
  return s.x / s.y;
}

Mat4 Camera::cameraToWorldMatrix() const {
  // Scale is left at one, so scaling the object does not stretch what the camera sees.
  return TRS(transform().position(), transform().rotation(), vec3::one);
}

Mat4 Camera::worldToCameraMatrix() const { return glm::inverse(cameraToWorldMatrix()); }

Mat4 Camera::projectionMatrix() const {
  if (orthographic_) {
    // The size is half the visible height: 5 at an aspect of 2 shows -10..10 across and -5..5 up.
    const float h = orthographicSize_;
    const float w = h * aspect();
    return glm::orthoLH_NO(-w, w, -h, h, near_, far_);
  }
  return glm::perspectiveLH_NO(fieldOfView_ * kDeg2Rad, aspect(), near_, far_);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  const Vec4 view = worldToCameraMatrix() * Vec4(world, 1.0f);
  const Vec4 clip = projectionMatrix() * view;
  // w is the view depth for a perspective lens and 1 for an orthographic one; a point in the
  // camera's plane has no projection, so it is kept off the division.
  float w = clip.w;
  if (std::abs(w) < kEpsilon) w = w < 0.0f ? -kEpsilon : kEpsilon;
  // Maps -1..1 to 0..1, so the centre of the view is 0.5. z is the view depth rather than the
  // projected one, which lets ViewportToWorldPoint reverse the result.
  return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, view.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
  const float nx = viewport.x * 2.0f - 1.0f;
  const float ny = viewport.y * 2.0f - 1.0f;
  const float z = viewport.z;
  Vec3 view;
  if (orthographic_) {
    view = {nx * orthographicSize_ * aspect(), ny * orthographicSize_, z};
  } else {
    // Undoes the perspective division by scaling with depth. At a 90 degree field of view and an
    // aspect of 1, t is 1, so the right edge at z 10 lies 10 units to the side.
    const float t = std::tan(fieldOfView_ * 0.5f * kDeg2Rad);
    view = {nx * t * aspect() * z, ny * t * z, z};
  }
  return Vec3(cameraToWorldMatrix() * Vec4(view, 1.0f));
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& screen) const {
  const Vec2 s = ScreenSize();
  return {screen.x / s.x, screen.y / s.y, screen.z};
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& viewport) const {
  const Vec2 s = ScreenSize();
  return {viewport.x * s.x, viewport.y * s.y, viewport.z};
}

Ray Camera::ViewportPointToRay(const Vec3& viewport) const {
  // The incoming z is ignored; rays start on the near plane.
  const Vec3 v{viewport.x, viewport.y, near_};
  Ray ray;
  ray.origin = ViewportToWorldPoint(v);
  // Orthographic rays are all parallel, while perspective rays fan out from the camera's position
  // through the point on the near plane.
  ray.direction = orthographic_ ? transform().forward() : Normalized(ray.origin - transform().position());
  return ray;
}

Ray Camera::ScreenPointToRay(const Vec3& screen) const {
  return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace engine
