// A flat sprite placed in the 3D world (a face popping up over a figure, a marker). Nothing here
// draws: a renderer draws `sprite` (a shape or face id: "rect", "rounded", "circle", "face-smile",
// "face-sad", "face-cool", "face-happy", "face-cash") on a quad of `size` world units centred on
// the object, scaled by the object's scale, tinted by `color` (white keeps a face's own colours).
//
// With faceCamera on (the default) the quad is drawn square to each camera's screen; otherwise it
// lies in the object's x-y plane and reads from its -z side, like a TextLabel.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/math/color.hpp"
#include "engine/math/math.hpp"

namespace engine {

class SpriteBillboardList;

struct SpriteBillboardSettings {
  std::string sprite = "circle";
  Color color = Color::White();
  Vec2 size{1.0f, 1.0f};      // world width and height
  float cornerRadius = 0.15f;  // world units, for "rounded"
  bool faceCamera = true;
};

class SpriteBillboard : public Component {
 public:
  // A size that is not positive is logged and replaced by 1 x 1.
  explicit SpriteBillboard(SpriteBillboardSettings settings = {});

  const std::string& sprite() const { return settings_.sprite; }
  void SetSprite(std::string sprite) { settings_.sprite = std::move(sprite); }
  Color color() const { return settings_.color; }
  void SetColor(const Color& c) { settings_.color = c; }
  Vec2 size() const { return settings_.size; }
  void SetSize(Vec2 size);
  float cornerRadius() const { return settings_.cornerRadius; }
  bool faceCamera() const { return settings_.faceCamera; }
  void SetFaceCamera(bool on) { settings_.faceCamera = on; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  SpriteBillboardSettings settings_;
  SpriteBillboardList* list_ = nullptr;
};

// The enabled billboards of an engine, in the order they were enabled, for a renderer. Entries
// join when enabled and leave when disabled (always before they are freed).
class SpriteBillboardList final : public EngineSystem {
 public:
  static SpriteBillboardList* Current();  // null when no engine runs
  const std::vector<SpriteBillboard*>& billboards() const { return billboards_; }
  void Add(SpriteBillboard* b) { billboards_.push_back(b); }
  void Remove(SpriteBillboard* b) { std::erase(billboards_, b); }

 private:
  std::vector<SpriteBillboard*> billboards_;
};

}  // namespace engine
