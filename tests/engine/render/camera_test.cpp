/*
 * Checks how a camera maps points between world, viewport and screen, and also its rays, clip
 * depths, choice of main camera and handling of bad lens values. Expected points are worked out by
 * hand from the camera's axes and lens, then sent through the mapping and back, so both directions
 * answer to one table. Viewport x and y run from 0, 0 at the bottom left to 1, 1 at the top right,
 * and z is the distance ahead of the camera in world units. The aspect comes from the driver's
 * screen size, so tests that rely on it set it first.
 */
#include "engine/render/camera.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/engine_fixture.hpp"

using namespace engine;

namespace {

constexpr float kTol = 1e-3f;

void ExpectNear(const Vec3& actual, const Vec3& expected, float tol = kTol) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

class CameraTest : public holdline::testing::EngineTest {
 protected:
  Camera* MakeCamera(const CameraDesc& desc = {}, Vec3 position = vec3::zero, Vec3 euler = vec3::zero) {
    GameObject* go = Make("Camera");
    go->transform().SetPosition(position);
    go->transform().SetEulerAngles(euler);
    return go->AddComponent<Camera>(desc);
  }
};

// A camera somewhere in the world, turned; the table walks the view's centre and corners.
TEST_F(CameraTest, PerspectiveMapsTheViewsCentreAndCornersToTheViewport) {
  // One portrait and one landscape screen show that the field of view is vertical: the height seen
  // stays the same and the width follows the aspect.
  for (Vec2 screen : {Vec2(1080, 1920), Vec2(1920, 1080)}) {
    driver.SetScreenSize(screen);
    Camera* cam = MakeCamera({.fieldOfView = 60.0f}, {5, 2, -3}, {10, 90, 0});
    const Transform& t = cam->transform();
    const float depth = 12.0f;
    // Half of the 60 degrees lies on each side of the centre. At depth 12 that gives a half height
    // of about 6.93, and a half width of about 3.90 on the portrait screen or 12.32 on the
    // landscape one.
    const float halfH = depth * std::tan(30.0f * kDeg2Rad);
    const float halfW = halfH * screen.x / screen.y;
    struct Case {
      float sx, sy;
      Vec3 viewport;
    };
    const Case cases[] = {{0, 0, {0.5f, 0.5f, depth}},
                          {-1, -1, {0, 0, depth}},
                          {1, -1, {1, 0, depth}},
                          {-1, 1, {0, 1, depth}},
                          {1, 1, {1, 1, depth}}};
    for (const Case& c : cases) {
      const Vec3 world =
          t.position() + t.forward() * depth + t.right() * (c.sx * halfW) + t.up() * (c.sy * halfH);
      SCOPED_TRACE(testing::Message() << "corner " << c.sx << "," << c.sy << " screen " << screen.x);
      ExpectNear(cam->WorldToViewportPoint(world), c.viewport);
      ExpectNear(cam->ViewportToWorldPoint(c.viewport), world);
      // Screen values are viewport values times as much as 1920, and rounding errors grow with
      // them, hence the wider tolerance.
      ExpectNear(cam->WorldToScreenPoint(world), {c.viewport.x * screen.x, c.viewport.y * screen.y, depth},
                 0.05f);
    }
    Destroy(&cam->gameObject());
    driver.Step();
  }
}

TEST_F(CameraTest, OrthographicMapsTheViewsCentreAndCornersToTheViewport) {
  driver.SetScreenSize({1000, 2000});
  Camera* cam =
      MakeCamera({.orthographic = true, .orthographicSize = 4.0f}, {0, 10, 0}, {90, 0, 0});  // looks down
  // The orthographic size is half the height of the view. With an aspect of 1000 / 2000 = 0.5, the
  // half width is 2.
  const float halfW = 4.0f * 0.5f;
  struct Case {
    Vec3 world;
    Vec3 viewport;
  };
  // Looking down -y with +x right, screen up is world +z.
  const Case cases[] = {{{0, 3, 0}, {0.5f, 0.5f, 7}},
                        {{-halfW, 0, -4}, {0, 0, 10}},
                        {{halfW, 0, 4}, {1, 1, 10}},
                        {{halfW, 5, -4}, {1, 0, 5}},
                        {{-halfW, 5, 4}, {0, 1, 5}}};
  // The depth is the camera's height of 10 less the point's y, so y = 3 gives 7. Corners at depths
  // 5 and 10 have the same x and z extents, because an orthographic view doesn't widen with
  // distance.
  for (const Case& c : cases) {
    ExpectNear(cam->WorldToViewportPoint(c.world), c.viewport);
    ExpectNear(cam->ViewportToWorldPoint(c.viewport), c.world);
  }
}

TEST_F(CameraTest, ProjectionPutsTheClipPlanesAtTheEndsOfTheDepthRange) {
  for (bool ortho : {false, true}) {
    Camera* cam = MakeCamera({.orthographic = ortho, .nearClipPlane = 0.5f, .farClipPlane = 50.0f});
    const Mat4 vp = cam->viewProjectionMatrix();
    const Vec4 nearClip = vp * Vec4(0, 0, 0.5f, 1);
    const Vec4 farClip = vp * Vec4(0, 0, 50.0f, 1);
    // Dividing by w gives the depth after projection, which must run from -1 at the near plane to
    // 1 at the far one for both kinds of lens.
    EXPECT_NEAR(nearClip.z / nearClip.w, -1.0f, kTol) << "ortho " << ortho;
    EXPECT_NEAR(farClip.z / farClip.w, 1.0f, kTol) << "ortho " << ortho;
    EXPECT_GT(nearClip.w, 0.0f);
  }
}

TEST_F(CameraTest, ScreenPointRayStartsOnTheNearPlaneAndRunsThroughThePoint) {
  driver.SetScreenSize({1080, 1920});
  Camera* cam = MakeCamera({.nearClipPlane = 1.0f}, {1, 2, 3}, {0, 45, 0});
  const Transform& t = cam->transform();

  const Ray centre = cam->ScreenPointToRay({540, 960, 0});
  ExpectNear(centre.origin, t.position() + t.forward() * 1.0f);
  ExpectNear(centre.direction, t.forward());

  const Ray corner = cam->ScreenPointToRay({1080, 0, 0});
  // A second point under the same pixel, 20 units deep, gives the expected direction without using
  // the ray's own.
  const Vec3 far = cam->ScreenToWorldPoint({1080, 0, 20});
  EXPECT_NEAR(glm::length(corner.direction), 1.0f, kTol);
  ExpectNear(Normalized(far - corner.origin), corner.direction);
  // A point anywhere along the ray must fall on the same pixel, here the bottom right corner at
  // viewport (1, 0).
  const Vec3 along = cam->WorldToViewportPoint(corner.GetPoint(7.0f));
  EXPECT_NEAR(along.x, 1.0f, kTol);
  EXPECT_NEAR(along.y, 0.0f, kTol);

  // Orthographic rays are parallel: the pixel moves the origin across the near plane and leaves
  // the direction alone. The top left pixel gives viewport (0, 1) at the near distance of 1.
  cam->SetOrthographic(true);
  const Ray flat = cam->ScreenPointToRay({0, 1920, 0});
  ExpectNear(flat.direction, t.forward());
  ExpectNear(cam->WorldToViewportPoint(flat.origin), {0, 1, 1.0f});
}

TEST_F(CameraTest, ScreenAndViewportConvertByTheScreenSize) {
  driver.SetScreenSize({800, 600});
  Camera* cam = MakeCamera();
  // x and y are divided by the screen size, 400 / 800 and 150 / 600, while the depth passes
  // through unchanged.
  ExpectNear(cam->ScreenToViewportPoint({400, 150, 3}), {0.5f, 0.25f, 3});
  ExpectNear(cam->ViewportToScreenPoint({1, 1, 2}), {800, 600, 2});
  EXPECT_NEAR(cam->aspect(), 800.0f / 600.0f, 1e-6f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* untagged = MakeCamera();
  Camera* first = MakeCamera();
  first->gameObject().SetTag("MainCamera");
  Camera* second = MakeCamera();
  second->gameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), first);
  // The main camera must follow each change of state: a disabled component and an inactive object
  // both drop out, and a camera enabled again counts once more.
  first->SetEnabled(false);
  EXPECT_EQ(Camera::main(), second);
  second->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  first->SetEnabled(true);
  EXPECT_EQ(Camera::main(), first);
  (void)untagged;
}

TEST_F(CameraTest, BadLensValuesAreLoggedAndReplaced) {
  Camera* cam = MakeCamera(
      {.fieldOfView = 0.0f, .orthographicSize = -2.0f, .nearClipPlane = 5.0f, .farClipPlane = 1.0f});
  // The field of view moves to the nearest limit, 0 to 0.001 and 200 to 179. The other values are
  // replaced outright, and the clip planes go as a pair because it is their order that is wrong.
  EXPECT_FLOAT_EQ(cam->fieldOfView(), 1e-3f);
  EXPECT_FLOAT_EQ(cam->orthographicSize(), 5.0f);
  EXPECT_FLOAT_EQ(cam->nearClipPlane(), 0.3f);
  EXPECT_FLOAT_EQ(cam->farClipPlane(), 1000.0f);
  EXPECT_TRUE(log.Has("Camera on 'Camera': field of view 0 is outside 0.001..179; using 0.001"));
  EXPECT_TRUE(log.Has("Camera on 'Camera': clip planes 5..1 are not 0 < near < far; using 0.3..1000"));
  cam->SetFieldOfView(200.0f);
  EXPECT_FLOAT_EQ(cam->fieldOfView(), 179.0f);
}

}  // namespace
