#include "engine/fx/text_label.hpp"

#include <utility>

#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"

namespace engine {

TextLabel::TextLabel(TextLabelSettings settings)
    : faceCamera(settings.faceCamera),
      text_(std::move(settings.text)),
      color_(settings.color),
      alignment_(settings.alignment) {
  SetSize(settings.size);
}

void TextLabel::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  ++revision_;
}

void TextLabel::SetSize(float size) {
  if (!(size > 0.0f)) {
    log::Warning("TextLabel: size " + std::to_string(size) + " is not positive; using " + std::to_string(size_));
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

void TextLabel::SetSceneViewer(Transform* camera) {
  if (Engine* e = Engine::Current()) e->System<LabelViewerSystem>().viewer = camera;
}

Transform* TextLabel::SceneViewer() {
  Engine* e = Engine::Current();
  if (!e) return nullptr;
  auto* s = e->FindSystem<LabelViewerSystem>();
  return s ? s->viewer.Get() : nullptr;
}

void TextLabel::LateUpdate() {
  if (!faceCamera) return;
  Transform* camera = viewer ? viewer.Get() : SceneViewer();
  if (camera) transform().SetRotation(camera->rotation());
}

}  // namespace engine
