// Builds small canvases for the UI tests.
#pragma once

#include <string>

#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "tests/support/engine_fixture.hpp"

namespace holdline::testing {

// Base for the UI tests: each helper makes a new object and returns the component a test needs,
// and they build on one another from MakeRect up to MakeButton. Parents are passed as a Component,
// so a canvas, rectangle, button or slider can hold children. Call order matters among siblings,
// as later ones are on top.
class UiTest : public EngineTest {
 protected:
  engine::Canvas* MakeCanvas(const engine::CanvasDesc& desc = {}, const std::string& name = "Canvas") {
    engine::GameObject* go = Make(name);
    auto* canvas = go->AddComponent<engine::Canvas>(desc);
    go->AddComponent<engine::RectTransform>();
    return canvas;
  }
  engine::RectTransform* MakeRect(const std::string& name, engine::Component* parent,
                                  const engine::RectTransformDesc& desc = {}) {
    return Make(name, &parent->transform())->AddComponent<engine::RectTransform>(desc);
  }
  // A rectangle of size at (x, y) from the parent's lower left, pivot at its lower left.
  static engine::RectTransformDesc At(float x, float y, float w, float h) {
    // Both anchors are the same point, so sizeDelta is the size itself: At(100, 200, 10, 10) spans
    // 100 to 110 by 200 to 210.
    return {.anchorMin = {0, 0},
            .anchorMax = {0, 0},
            .pivot = {0, 0},
            .anchoredPosition = {x, y},
            .sizeDelta = {w, h}};
  }
  engine::Image* MakeImage(const std::string& name, engine::Component* parent,
                           const engine::RectTransformDesc& rect, engine::ImageDesc image = {}) {
    return MakeRect(name, parent, rect)->gameObject().AddComponent<engine::Image>(std::move(image));
  }
  // A button with an image and a click counter.
  engine::Button* MakeButton(const std::string& name, engine::Component* parent,
                             const engine::RectTransformDesc& rect, int* clicks, bool interactable = true) {
    // Image and button share one object, so a hit on the image is a hit on the button.
    engine::Image* image = MakeImage(name, parent, rect);
    auto* button =
        image->gameObject().AddComponent<engine::Button>(engine::ButtonDesc{.interactable = interactable});
    // The handler keeps the raw pointer, so the counter must outlive any click. Null means no
    // counter.
    if (clicks) button->onClick.Add([clicks] { ++*clicks; });
    return button;
  }
};

}  // namespace holdline::testing
