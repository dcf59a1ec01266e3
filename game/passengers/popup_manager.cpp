/*
 * Serves popups from the pools and puts them on the canvas. InitializePoolers fills the map that
 * GetMessage searches, so a request made before OnCreate shows nothing. The public forms differ in
 * count and placement, but they all draw through GetMessage and then call PlaceOver or
 * PlaceAtRandom. The shown event is raised inside GetMessage, so its watchers run before the popup
 * has its new position.
 */
#include "game/passengers/popup_manager.hpp"

#include <cmath>
#include <string>

#include "engine/core/random.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/rect_transform.hpp"

namespace Olvesta {

namespace {
constexpr float kRandomRadius = 200.0f;  // canvas units around the container's origin
constexpr float kTwoPi = 6.28318530718f;
}  // namespace

void PopupManager::OnCreate() {
  if (!instance_) instance_ = this;
  InitializePoolers();
}

void PopupManager::InitializePoolers() {
  engine::Transform* parent = container ? &container->transform() : nullptr;
  for (const auto& holder : popupPoolers) {
    if (!holder) continue;
    // The first holder of a type wins; a duplicate is skipped before a pool is made for it.
    if (poolerDictionary.contains(holder->popupType)) {
      engine::log::Error("PopupManager: a second pool for popup type " +
                         std::to_string(static_cast<int>(holder->popupType)) + " is ignored");
      continue;
    }
    holder->poolContainer = parent;
    holder->pool = std::make_shared<ObjectPooler<PopUp>>();
    holder->pool->Initialize(holder->poolSize, holder->popupTemplate, parent);
    poolerDictionary.emplace(holder->popupType, holder);
  }
}

PopUp* PopupManager::GetMessage(PopupType popType) {
  auto it = poolerDictionary.find(popType);
  if (it == poolerDictionary.end() || !it->second->pool) return nullptr;
  PopUp* popup = it->second->pool->GetNew();
  if (popup) shown.Raise(popType);
  return popup;
}

void PopupManager::PopMessage(PopupType poptype, float /*value*/, engine::Transform* location,
                              bool worldPosition) {
  // Picks the form that shows exactly one popup; the counting form would show none for a value of
  // 0.
  if (!worldPosition) return PopMessage(poptype, 0.0f, location);
  if (!location) return;
  PopMessageAt(poptype, location->position());
}

void PopupManager::PopMessageAt(PopupType poptype, engine::Vec3 worldPoint) {
  // Checked before a popup is taken, because PlaceOver uses the camera without a test and a popup
  // taken but not placed would already be active.
  if (!engine::Camera::main()) {
    engine::log::Warning("PopupManager: no main camera to place a popup over the world; none is shown");
    return;
  }
  if (PopUp* popup = GetMessage(poptype)) PlaceOver(*popup, worldPoint);
}

// Zero or a negative value fails the first test and shows nothing.
void PopupManager::PopMessage(PopupType poptype, float value) {
  // A request that finds its pool empty does not end the loop.
  for (int i = 0; static_cast<float>(i) < value; ++i)
    if (PopUp* popup = GetMessage(poptype)) PlaceAtRandom(*popup);
}

void PopupManager::PopMessage(PopupType poptype, float /*value*/, engine::Transform* /*location*/) {
  if (PopUp* popup = GetMessage(poptype)) PlaceAtRandom(*popup);
}

void PopupManager::PlaceOver(PopUp& popup, engine::Vec3 worldPoint) const {
  const engine::Vec3 viewport = engine::Camera::main()->WorldToViewportPoint(worldPoint);
  // Without a canvasRect the size is zero, and the popup lands on the container's origin.
  const engine::Vec2 size = canvasRect ? canvasRect->rect().size() : engine::Vec2{0.0f, 0.0f};
  const float w = size.x, h = size.y;
  engine::Transform& t = popup.transform();
  // Subtracting half the size moves the origin from the viewport's corner to its centre: on a
  // width of 1000, x = 0.75 gives 750 - 500 = 250.
  t.SetLocalPosition({viewport.x * w - w * 0.5f, viewport.y * h - h * 0.5f, 0.0f});
  t.SetLocalRotation(engine::Quat{1.0f, 0.0f, 0.0f, 0.0f});
}

void PopupManager::PlaceAtRandom(PopUp& popup) {
  engine::Random& random = engine::Random::Global();
  // The square root keeps popups from crowding the centre: a draw of 0.25 gives 0.5, or 100 units,
  // so a quarter of them fall within half the radius.
  const float radius = std::sqrt(random.Value());  // uniform over the disc's area
  const float angle = random.Range(0.0f, kTwoPi);
  popup.transform().SetLocalPosition(
      {std::cos(angle) * radius * kRandomRadius, std::sin(angle) * radius * kRandomRadius, 0.0f});
}

}  // namespace Olvesta
