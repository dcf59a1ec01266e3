// A camera: the lens (perspective or orthographic), the clip planes and the projections between
// world, viewport and screen.
//
// Spaces: world (left-handed, y up, +z forward); view (the camera at the origin looking along +z,
// x right, y up - the camera's own axes without scale); clip, GL style: x, y and z in -1..1 after
// the divide, the near plane at z = -1 and the far plane at +1, w = view depth; viewport: x and y
// 0..1 from the bottom left of the view, z = view depth in world units (negative behind the
// camera); screen: pixels from the bottom left of Input::Current()->ScreenSize().
// The aspect is the screen's width over its height.
#pragma once

#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/math/color.hpp"
#include "engine/math/math.hpp"

namespace engine {

struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class CameraClear : std::uint8_t { Skybox, SolidColor, DepthOnly };

struct CameraDesc {
  float fieldOfView = 60.0f;  // vertical, degrees
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view's height in world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  CameraClear clearFlags = CameraClear::Skybox;
  Color backgroundColor = Color::FromBytes(49, 77, 121);
  float depth = 0.0f;               // cameras draw in increasing depth
  std::uint32_t cullingMask = ~0u;  // layers drawn: bit n for layer n
};

class Camera : public Component {
 public:
  explicit Camera(const CameraDesc& desc = {});

  // The first enabled camera tagged "MainCamera" (in the order cameras were enabled), or null.
  static Camera* main();

  float fieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees);  // kept within 1e-3..179
  bool orthographic() const { return orthographic_; }
  void SetOrthographic(bool on) { orthographic_ = on; }
  float orthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size);
  float nearClipPlane() const { return near_; }
  float farClipPlane() const { return far_; }
  // Near above 0 and far beyond near; a bad pair is logged and replaced by the defaults.
  void SetClipPlanes(float nearPlane, float farPlane);
  CameraClear clearFlags() const { return clearFlags_; }
  void SetClearFlags(CameraClear flags) { clearFlags_ = flags; }
  Color backgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(const Color& c) { backgroundColor_ = c; }
  float depth() const { return depth_; }
  void SetDepth(float d) { depth_ = d; }
  std::uint32_t cullingMask() const { return cullingMask_; }
  void SetCullingMask(std::uint32_t mask) { cullingMask_ = mask; }
  bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask_ >> layer) & 1u; }

  Vec2 ScreenSize() const;  // the screen in pixels (1080 x 1920 when no input runs)
  float aspect() const;

  Mat4 worldToCameraMatrix() const;  // the view matrix
  Mat4 cameraToWorldMatrix() const;
  Mat4 projectionMatrix() const;
  Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

  Vec3 WorldToViewportPoint(const Vec3& world) const;
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  // z is the distance in front of the camera, along its forward axis.
  Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  Vec3 ScreenToViewportPoint(const Vec3& screen) const;
  Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
  // A ray from the near plane through the screen point (z ignored).
  Ray ScreenPointToRay(const Vec3& screen) const;
  Ray ViewportPointToRay(const Vec3& viewport) const;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  float fieldOfView_;
  bool orthographic_;
  float orthographicSize_;
  float near_;
  float far_;
  CameraClear clearFlags_;
  Color backgroundColor_;
  float depth_;
  std::uint32_t cullingMask_;
};

}  // namespace engine
