/*
 * Applies a tint to a renderer. Creation and ChangeColor both end in SetProperty, which finds the
 * renderer, notes its starting colour, resolves the placeholder and writes the result.
 */
#include "game/util/color_property.hpp"
#include "engine/core/engine.hpp"

namespace {

// The engine's colour equality: squared difference below 1e-10.
bool SameColor(const engine::Color& a, const engine::Color& b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

}  // namespace

void ColorProperty::OnCreate() { SetProperty(); }

void ColorProperty::ChangeColor(const engine::Color& newColor) {
  color = newColor;
  SetProperty();
}

void ColorProperty::Remember(engine::MeshRenderer& target) {
  // A second pass over the same renderer would read back the tint as if it were the material's
  // colour.
  if (remembered_.Get() == &target) return;
  remembered_ = &target;
  materialColor_ = target.color();  // before this component overrides it
}

engine::Color ColorProperty::MaterialColor() const {
  if (materialIndex != 0)
    engine::log::Warning("ColorProperty on '" + name() + "': the renderer has one material; material " +
                         std::to_string(materialIndex) + " reads as material 0");
  return materialColor_;
}

void ColorProperty::SetProperty() {
  if (!renderer) renderer = GetComponent<engine::MeshRenderer>();
  engine::MeshRenderer* target = renderer.Get();
  if (!target) {
    // Logs once per stretch without a renderer; finding one clears the flag, so a later loss is
    // reported again.
    if (!reportedMissing_)
      engine::log::Error("ColorProperty on '" + name() + "' has no renderer to tint; nothing is applied");
    reportedMissing_ = true;
    return;
  }
  reportedMissing_ = false;
  Remember(*target);
  // Alpha counts in the comparison, so black with alpha 0 is kept as a tint.
  if (SameColor(color, engine::Color::Black())) color = MaterialColor();
  target->SetColor(color);
}
