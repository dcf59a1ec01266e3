/*
 * Checks a text label's stored values, its layout counter and the way it turns to a viewer. Labels
 * are made through one helper, and the turning tests step the driver, because a label takes up its
 * viewer's rotation during a frame. The viewer is the label's own if set, else the main camera,
 * else none.
 */
#include "engine/fx/text_label.hpp"

#include <gtest/gtest.h>

#include "engine/render/camera.hpp"
#include "tests/support/engine_fixture.hpp"

using namespace engine;

namespace {

class TextLabelTest : public holdline::testing::EngineTest {
 protected:
  TextLabel* MakeLabel(TextLabelSettings settings = {}) {
    return Make("Price")->AddComponent<TextLabel>(std::move(settings));
  }
  // Facing means having the same rotation as the camera, not pointing at its position, so the
  // angle between the two rotations should be 0.
  float AngleTo(const TextLabel& label, const Transform& camera) {
    return Angle(label.transform().rotation(), camera.rotation());
  }
};

TEST_F(TextLabelTest, KeepsWhatARendererNeedsAndCountsLayoutChanges) {
  TextLabel* label = MakeLabel({.text = "12$", .color = Color::Black(), .size = 0.5f});
  EXPECT_EQ(label->text(), "12$");
  EXPECT_EQ(label->color(), Color::Black());
  EXPECT_FLOAT_EQ(label->size(), 0.5f);
  EXPECT_EQ(label->alignment(), TextAlignment::Center);

  // Later counts are relative to this, whatever construction added. Text, size and alignment each
  // raise it by one when they change; colour does not, as it leaves the layout alone.
  const auto start = label->revision();
  label->SetText("11$");
  label->SetText("11$");  // unchanged: no new layout
  EXPECT_EQ(label->revision(), start + 1);
  label->SetColor(Color::White());
  EXPECT_EQ(label->revision(), start + 1);
  label->SetSize(2.0f);
  label->SetAlignment(TextAlignment::Left);
  EXPECT_EQ(label->revision(), start + 3);
}

// With no earlier size, construction falls back to 1. Later, a bad size leaves the last good one,
// here 3. Zero is refused as well as negative values.
TEST_F(TextLabelTest, ABadSizeIsLoggedAndTheOldOneKept) {
  TextLabel* label = MakeLabel({.size = -1.0f});
  EXPECT_FLOAT_EQ(label->size(), 1.0f);
  EXPECT_TRUE(log.Has("TextLabel: size -1.000000 is not positive; using 1.000000"));
  label->SetSize(3.0f);
  label->SetSize(0.0f);
  EXPECT_FLOAT_EQ(label->size(), 3.0f);
}

TEST_F(TextLabelTest, AFacingLabelTurnsToItsViewerEachFrame) {
  GameObject* camera = Make("Camera");
  camera->transform().SetRotation(Euler(30.0f, 45.0f, 0.0f));
  TextLabel* facing = MakeLabel({.faceCamera = true});
  // Has a viewer too, so only the faceCamera flag can keep it from turning.
  TextLabel* fixed = MakeLabel({.faceCamera = false});
  facing->viewer = &camera->transform();
  fixed->viewer = &camera->transform();
  driver.Step();
  EXPECT_NEAR(AngleTo(*facing, camera->transform()), 0.0f, 0.01f);
  EXPECT_NEAR(Angle(fixed->transform().rotation(), Identity()), 0.0f, 0.01f);

  // A second rotation shows that the label follows its viewer and does not turn just once.
  camera->transform().SetRotation(Euler(0.0f, 200.0f, 0.0f));
  driver.Step();
  EXPECT_NEAR(AngleTo(*facing, camera->transform()), 0.0f, 0.01f);
}

TEST_F(TextLabelTest, WithoutItsOwnViewerALabelFacesTheMainCameraOrStaysPut) {
  TextLabel* label = MakeLabel({.faceCamera = true});
  label->transform().SetRotation(Euler(0.0f, 90.0f, 0.0f));
  driver.Step();
  EXPECT_NEAR(label->transform().eulerAngles().y, 90.0f, 0.01f);  // nobody to face

  GameObject* camera = Make("Camera");
  // The label finds this camera by itself; viewer is still unset.
  camera->SetTag("MainCamera");
  camera->AddComponent<Camera>();
  camera->transform().SetRotation(Euler(10.0f, 0.0f, 0.0f));
  driver.Step();
  EXPECT_NEAR(AngleTo(*label, camera->transform()), 0.0f, 0.01f);

  GameObject* own = Make("Other");
  own->transform().SetRotation(Euler(0.0f, 0.0f, 40.0f));
  label->viewer = &own->transform();
  driver.Step();
  EXPECT_NEAR(AngleTo(*label, own->transform()), 0.0f, 0.01f);

  Destroy(own);  // a destroyed viewer hands back to the main camera
  // Two frames leave time for the destruction to take effect and for the label to turn again.
  driver.Step(2);
  EXPECT_NEAR(AngleTo(*label, camera->transform()), 0.0f, 0.01f);
}

}  // namespace
