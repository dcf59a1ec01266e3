// ColorProperty: a per-renderer tint; opaque black means "take the material's colour".
#include "game/util/color_property.hpp"

#include <gtest/gtest.h>

#include "tests/support/engine_fixture.hpp"

namespace {

using engine::Color;

class ColorPropertyTest : public holdline::testing::EngineTest {
 protected:
  // Differs from black and from the tints used below, so a fallback to the material is visible in
  // the result.
  const Color materialBlue{0.1f, 0.2f, 0.9f, 1.0f};
  // A renderer and a tint on one object, created the way a scene would (fields set first).
  ColorProperty* Tinted(Color tint) {
    engine.BeginBuild();
    auto* object = Make("Seat");
    renderer = object->AddComponent<engine::MeshRenderer>(
        engine::MeshRendererDesc{.mesh = "cube", .color = materialBlue});
    auto* property = object->AddComponent<ColorProperty>();
    // The tint is set before EndBuild, so it is in place when the build completes. Tests read the
    // applied colour straight after this helper returns.
    property->color = tint;
    engine.EndBuild();
    return property;
  }
  engine::MeshRenderer* renderer = nullptr;
};

TEST_F(ColorPropertyTest, OpaqueBlackTakesTheMaterialColourOnceAndKeepsIt) {
  auto* property = Tinted(Color::Black());
  EXPECT_EQ(property->color, materialBlue);
  EXPECT_EQ(renderer->color(), materialBlue);

  // Red comes in between so that the next black can tell the remembered material colour from the
  // last tint.
  property->ChangeColor({1, 0, 0, 1});
  EXPECT_EQ(renderer->color(), (Color{1, 0, 0, 1}));
  property->ChangeColor(Color::Black());
  EXPECT_EQ(renderer->color(), materialBlue) << "the material's colour, not the previous tint";
}

TEST_F(ColorPropertyTest, TransparentBlackIsATintNotUnset) {
  // Clear differs from opaque black only in alpha, so the unset test has to compare alpha too.
  auto* property = Tinted(Color::Clear());
  EXPECT_EQ(property->color, Color::Clear());
  EXPECT_EQ(renderer->color(), Color::Clear());
}

TEST_F(ColorPropertyTest, AlmostOpaqueBlackWithinToleranceCountsAsUnset) {
  // A red of 0.000001 still counts as black, while the 0.01 below is a real tint.
  auto* property = Tinted({0.000001f, 0, 0, 1});
  EXPECT_EQ(property->color, materialBlue);
  property->ChangeColor({0.01f, 0, 0, 1});
  EXPECT_EQ(renderer->color(), (Color{0.01f, 0, 0, 1}));
}

TEST_F(ColorPropertyTest, TintsARendererSetOnAnotherObject) {
  auto* body = Make("Body");
  auto* other = body->AddComponent<engine::MeshRenderer>(engine::MeshRendererDesc{.mesh = "bus"});
  auto* property = Make("Painter")->AddComponent<ColorProperty>();
  // The renderer is assigned after the component exists, so ChangeColor must use the field's
  // current value.
  property->renderer = other;
  property->ChangeColor({0, 1, 0, 1});
  EXPECT_EQ(other->color(), (Color{0, 1, 0, 1}));
}

TEST_F(ColorPropertyTest, NoRendererIsReportedOnceAndNothingHappens) {
  auto* property = Make("Bare")->AddComponent<ColorProperty>();
  property->ChangeColor({1, 1, 1, 1});
  // Both calls meet the missing renderer, yet only one error may be logged.
  property->SetProperty();
  EXPECT_EQ(log.ErrorCount(), 1);
}

}  // namespace
