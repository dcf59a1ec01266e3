#include "engine/ui/event_system.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"

namespace engine {

namespace {

// Whether a canvas group on this very object stops raycasts for its subtree.
bool StopsRaycasts(const GameObject& g) {
  for (const auto& c : g.components())
    if (const auto* group = dynamic_cast<const CanvasGroup*>(c.get()); group && group->enabled() && !group->blocksRaycasts())
      return true;
  return false;
}

Graphic* HitIn(const Transform& t, Vec2 p) {
  const GameObject& g = t.gameObject();
  if (!g.activeInHierarchy() || StopsRaycasts(g)) return nullptr;
  const auto& kids = t.children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it)
    if (Graphic* hit = HitIn(**it, p)) return hit;
  const auto& comps = g.components();
  for (auto it = comps.rbegin(); it != comps.rend(); ++it) {
    auto* graphic = dynamic_cast<Graphic*>(it->get());
    if (!graphic || !graphic->isActiveAndEnabled() || !graphic->raycastTarget()) continue;
    if (const RectTransform* rt = graphic->rectTransform(); rt && rt->ContainsScreenPoint(p)) return graphic;
  }
  return nullptr;
}

void DrawIn(const Transform& t, std::vector<Graphic*>& out) {
  const GameObject& g = t.gameObject();
  if (!g.activeInHierarchy()) return;
  for (const auto& c : g.components())
    if (auto* graphic = dynamic_cast<Graphic*>(c.get()); graphic && graphic->IsDrawn()) out.push_back(graphic);
  for (const Transform* child : t.children()) DrawIn(*child, out);
}

void LayoutIn(const Transform& t) {
  const GameObject& g = t.gameObject();
  if (!g.activeInHierarchy()) return;
  if (const RectTransform* rt = g.GetComponent<RectTransform>()) rt->Layout();
  for (const Transform* child : t.children()) LayoutIn(*child);
}

}  // namespace

EventSystem* EventSystem::Current() {
  Engine* e = Engine::Current();
  return e ? e->FindSystem<EventSystem>() : nullptr;
}

EventSystem& EventSystem::Get() { return Engine::Get().System<EventSystem>(); }

std::uint64_t EventSystem::Add(Canvas* canvas) {
  registered_.push_back(canvas);
  orderDirty_ = true;
  return ++nextStamp_;
}

void EventSystem::Remove(Canvas* canvas) {
  std::erase(registered_, canvas);
  orderDirty_ = true;
  // A canvas may leave while the renderer holds the list; keep the list itself consistent.
  std::erase(ordered_, canvas);
}

const std::vector<Canvas*>& EventSystem::canvases() const {
  // Nesting can change without the canvases hearing of it, so roots are checked on every read.
  std::size_t rootCount = 0;
  for (const Canvas* c : registered_) rootCount += c->isRootCanvas() ? 1 : 0;
  bool stillRoots = rootCount == ordered_.size();
  for (const Canvas* c : ordered_) stillRoots = stillRoots && c->isRootCanvas();
  if (orderDirty_ || !stillRoots) {
    ordered_.clear();
    for (Canvas* c : registered_)
      if (c->isRootCanvas()) ordered_.push_back(c);
    std::stable_sort(ordered_.begin(), ordered_.end(), [](const Canvas* a, const Canvas* b) {
      return a->sortingOrder() != b->sortingOrder() ? a->sortingOrder() < b->sortingOrder()
                                                    : a->enableStamp() < b->enableStamp();
    });
    orderDirty_ = false;
  }
  return ordered_;
}

Graphic* EventSystem::Raycast(Vec2 screen) const {
  const auto& list = canvases();
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (Graphic* hit = HitIn((*it)->transform(), screen)) return hit;
  return nullptr;
}

Selectable* EventSystem::ControlOf(const Graphic* graphic) {
  if (!graphic) return nullptr;
  for (const Transform* t = &graphic->transform(); t; t = t->parent())
    for (const auto& c : t->gameObject().components())
      if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->isActiveAndEnabled()) return s;
  return nullptr;
}

bool EventSystem::PointerOverUI(Vec2 screen) const {
  const Graphic* hit = Raycast(screen);
  if (!hit) return false;
  const Selectable* control = ControlOf(hit);
  return (control && control->IsInteractable()) || hit->blocksPointer();
}

bool EventSystem::IsPointerOverUI() {
  const EventSystem* events = Current();
  const Input* input = Input::Current();
  return events && input && events->PointerOverUI(input->PointerPosition());
}

void EventSystem::CollectDrawList(std::vector<Graphic*>& out) const {
  out.clear();
  for (const Canvas* c : canvases())
    if (c->isActiveAndEnabled()) DrawIn(c->transform(), out);
}

void EventSystem::LayoutAll() const {
  for (Canvas* c : canvases()) {
    c->Refresh();
    LayoutIn(c->transform());
  }
}

void EventSystem::AfterUpdate(float /*dt*/) {
  LayoutAll();
  HandlePointer();
}

void EventSystem::HandlePointer() {
  const Input* input = Input::Current();
  if (!input) return;
  const Vec2 p = input->PointerPosition();
  if (input->PointerDown()) {
    if (Selectable* old = pressed_.Get()) old->SetPressed(false);
    pressed_.Reset();
    Selectable* control = ControlOf(Raycast(p));
    if (control && control->IsInteractable()) {
      pressed_ = control;
      control->SetPressed(true);
      control->OnPointerDown(p);
    }
  } else if (Selectable* control = pressed_.Get(); control && input->PointerHeld() && p != lastPointer_) {
    control->OnDrag(p);
  }
  if (input->PointerUp()) {
    if (Selectable* control = pressed_.Get()) {
      pressed_.Reset();
      control->SetPressed(false);
      const bool inside = ControlOf(Raycast(p)) == control;
      control->OnPointerUp(p, inside);
    }
  }
  lastPointer_ = p;
}

}  // namespace engine
