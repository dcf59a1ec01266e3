// A hidden GL ES context shared by a test program, an offscreen target and a renderer per test,
// and one frame rendered into pixels to check.
#pragma once

#include <string>

#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "tests/engine/ui/ui_fixture.hpp"
#include "tests/support/offscreen_frame_fixture.hpp"

namespace holdline::testing {

class GlTest : public WithOffscreenFrame<UiTest> {
 protected:
  static constexpr int kWidth = 180;
  static constexpr int kHeight = 320;

  void SetUp() override {
    if (OpenFrame(kWidth, kHeight)) DrawEveryFrame();
  }

  engine::Camera* MakeCamera(engine::Vec3 position, engine::Vec3 euler, const engine::CameraDesc& desc = {}) {
    engine::GameObject* go = Make("Main Camera");
    go->SetTag("MainCamera");
    go->transform().SetPosition(position);
    go->transform().SetEulerAngles(euler);
    return go->AddComponent<engine::Camera>(desc);
  }
  engine::MeshRenderer* MakeMesh(const std::string& mesh, engine::Vec3 position, engine::Vec3 scale,
                                 engine::Color color, const std::string& material = "Unlit") {
    engine::GameObject* go = Make(mesh);
    go->transform().SetPosition(position);
    go->transform().SetLocalScale(scale);
    return go->AddComponent<engine::MeshRenderer>(
        engine::MeshRendererDesc{.mesh = mesh, .color = color, .material = material});
  }
};

}  // namespace holdline::testing
