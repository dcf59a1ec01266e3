// A text label placed in the 3D world (a price over a pay zone, a number over a car). Nothing
// here draws: a renderer lays out text() at the object's pose, `size` world units per line, in
// `color`, and re-lays it out when revision() changes.
//
// The text reads from the label's -z side, the way a screen reads to the camera looking along
// its +z. With faceCamera on, the label turns each frame (LateUpdate) to the rotation of its
// viewer, so it stays square to the screen: its own viewer when set, else the main camera. With
// neither it keeps its rotation.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.hpp"
#include "engine/math/color.hpp"

namespace engine {

class FxWorld;

enum class TextAlignment : std::uint8_t { Left, Center, Right };

struct TextLabelSettings {
  std::string text = {};
  Color color = Color::White();
  float size = 1.0f;  // world height of a line
  TextAlignment alignment = TextAlignment::Center;
  bool faceCamera = false;
};

class TextLabel : public Component {
 public:
  // A bad size is logged and replaced by the default.
  explicit TextLabel(TextLabelSettings settings = {});

  const std::string& text() const { return text_; }
  void SetText(std::string text);
  Color color() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }
  float size() const { return size_; }
  void SetSize(float size);
  TextAlignment alignment() const { return alignment_; }
  void SetAlignment(TextAlignment alignment);
  // Changes whenever the layout does (text, size, alignment); colour changes keep it.
  std::uint32_t revision() const { return revision_; }

  bool faceCamera = false;
  // What this label turns to instead of the main camera, when present.
  Ref<Transform> viewer;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  std::string text_;
  Color color_;
  float size_ = 1.0f;
  TextAlignment alignment_ = TextAlignment::Center;
  std::uint32_t revision_ = 0;
  FxWorld* world_ = nullptr;
};

}  // namespace engine
