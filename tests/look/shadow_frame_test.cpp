// The soft shadow disc as drawn: darkest under its centre, fading to the bare ground at its rim.
#include <gtest/gtest.h>

#include "content/look/meshes.hpp"
#include "content/look/visual.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_library.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "tests/look/game_frame_fixture.hpp"

namespace {

using namespace engine;

class ShadowFrameTest : public holdline::testing::GameFrameTest {};

TEST_F(ShadowFrameTest, ASoftShadowIsDarkestAtItsCentreAndFadesToTheGround) {
  content::look::RegisterLookMeshes(*MeshLibrary::Current());
  GameObject* cam = Make("MainCamera");
  // OnScreen() projects through Camera::main() and gives (-1, -1) for every point when there is
  // none, which would put all four samples on one pixel.
  cam->SetTag("MainCamera");
  cam->transform().SetPosition({0.0f, 10.0f, 0.0f});
  cam->transform().SetEulerAngles({90.0f, 0.0f, 0.0f});  // straight down
  cam->AddComponent<Camera>();
  GameObject* ground = Make("Ground");
  // Unlit and a single flat grey, so a difference in brightness between samples comes from the
  // shadow and not from lighting.
  ground->AddComponent<MeshRenderer>(
      MeshRendererDesc{.mesh = "plane", .color = Color{0.9f, 0.9f, 0.9f, 1.0f}, .material = "Unlit"});
  GameObject* figure = Make("Figure");
  content::look::AddShadow(figure->transform(), 2.0f, vec3::zero, 0.6f);

  const PixelImage image = Render("shadow");
  // Samples run outwards along x from the disc's centre; 1.95 stays just inside the 2.0 passed to
  // AddShadow, and 3.0 reads bare ground as the reference.
  const Vec2 centre = OnScreen(vec3::zero), mid = OnScreen({1.0f, 0.0f, 0.0f}),
             rim = OnScreen({1.95f, 0.0f, 0.0f}), beyond = OnScreen({3.0f, 0.0f, 0.0f});
  // Sums the three channels, so the margins below are totals: 150 averages 50 per channel, 30
  // averages 10.
  auto brightness = [&](Vec2 p) {
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    return image.Channel(x, y, 0) + image.Channel(x, y, 1) + image.Channel(x, y, 2);
  };
  EXPECT_LT(brightness(centre), brightness(mid));
  EXPECT_LT(brightness(mid), brightness(rim));
  EXPECT_LT(brightness(centre), brightness(beyond) - 150) << "dark enough to read";
  EXPECT_NEAR(brightness(rim), brightness(beyond), 30) << "no hard edge at the rim";
}

}  // namespace
