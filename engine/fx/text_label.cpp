/*
 * Keeps a label's text, size and alignment, and counts layout changes in the revision. The setters
 * return early when the value is unchanged, so a caller may set the same text every frame without
 * forcing a new layout. Enabling registers the label with the current FxWorld, and disabling takes
 * it out again.
 */
#include "engine/fx/text_label.hpp"

#include <utility>

#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/fx/fx_world.hpp"
#include "engine/render/camera.hpp"

namespace engine {

TextLabel::TextLabel(TextLabelSettings settings)
    : faceCamera(settings.faceCamera),
      text_(std::move(settings.text)),
      color_(settings.color),
      alignment_(settings.alignment) {
  // size_ already holds its default of 1 here, so a rejected setting leaves 1.
  SetSize(settings.size);
}

void TextLabel::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  ++revision_;
}

void TextLabel::SetSize(float size) {
  // Written as a negation so that NaN, which fails every comparison, is rejected too.
  if (!(size > 0.0f)) {
    log::Warning("TextLabel: size " + std::to_string(size) + " is not positive; using " +
                 std::to_string(size_));
    return;
  }
  if (size == size_) return;
  size_ = size;
  ++revision_;
}

void TextLabel::SetAlignment(TextAlignment alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  ++revision_;
}

void TextLabel::OnEnable() {
  world_ = FxWorld::Current();
  if (world_) world_->Add(this);
}

void TextLabel::OnDisable() {
  // Uses the world remembered at enabling, which need not be the current one by now.
  if (world_) world_->Remove(this);
  world_ = nullptr;
}

void TextLabel::LateUpdate() {
  if (!faceCamera) return;
  Transform* target = viewer.Get();
  if (!target)
    if (Camera* camera = Camera::main()) target = &camera->transform();
  if (target) transform().SetRotation(target->rotation());
}

}  // namespace engine
