#include "engine/ui/event_system.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <typeinfo>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"

namespace engine {

namespace {

constexpr int kMaxGraphicsPerObject = 8;

// The UI parts of one object, found in one pass over its components.
struct Parts {
  RectTransform* rect = nullptr;
  std::array<Graphic*, kMaxGraphicsPerObject> graphics{};
  int graphicCount = 0;
  float alpha = 1.0f;  // enabled groups on this object
  bool interactable = true;
  bool stopsRaycasts = false;
};

// What a component is to the walks. Whether a concrete class is one of these never changes, so
// the answer is kept per class in a direct-mapped table (a collision only works it out again):
// a typeid and one probe per component.
enum class Kind : std::uint8_t { Other, Rect, Graphic, Group };

Kind KindOf(Component& c) {
  struct Entry {
    const std::type_info* type = nullptr;
    Kind kind = Kind::Other;
  };
  thread_local std::array<Entry, 64> table{};
  const std::type_info* type = &typeid(c);
  Entry& e = table[(reinterpret_cast<std::uintptr_t>(type) >> 4) % table.size()];
  if (e.type != type) {
    e.type = type;
    e.kind = dynamic_cast<RectTransform*>(&c) ? Kind::Rect
             : dynamic_cast<Graphic*>(&c)     ? Kind::Graphic
             : dynamic_cast<CanvasGroup*>(&c) ? Kind::Group
                                              : Kind::Other;
  }
  return e.kind;
}

// The first RectTransform on the object: the one the walks lay out and keep their memo on.
RectTransform* RectOf(const GameObject& g) {
  for (const auto& owned : g.components())
    if (KindOf(*owned) == Kind::Rect) return static_cast<RectTransform*>(owned.get());
  return nullptr;
}

Parts Classify(const GameObject& g) {
  Parts p;
  for (const auto& owned : g.components()) {
    Component* c = owned.get();
    switch (KindOf(*c)) {
      case Kind::Rect:
        if (!p.rect) p.rect = static_cast<RectTransform*>(c);
        break;
      case Kind::Graphic:
        if (p.graphicCount < kMaxGraphicsPerObject) p.graphics[p.graphicCount++] = static_cast<Graphic*>(c);
        break;
      case Kind::Group:
        if (const auto* group = static_cast<const CanvasGroup*>(c); group->enabled()) {
          p.alpha *= group->alpha();
          p.interactable = p.interactable && group->interactable();
          p.stopsRaycasts = p.stopsRaycasts || !group->blocksRaycasts();
        }
        break;
      case Kind::Other:
        break;
    }
  }
  return p;
}

// The point in t's own space from the point in its parent's; false when t is collapsed.
bool ToLocal(const Transform& t, const Vec3& inParent, Vec3& local) {
  const Vec3 s = t.localScale();
  if (std::abs(s.x) < kEpsilon || std::abs(s.y) < kEpsilon) return false;
  const Vec3 p = Inverse(t.localRotation()) * (inParent - t.localPosition());
  local = {p.x / s.x, p.y / s.y, std::abs(s.z) < kEpsilon ? 0.0f : p.z / s.z};
  return true;
}

// The object's rectangle in its parent's: the one its children measure against.
Rect OwnRect(const Parts& parts, const Rect& parentRect) {
  return parts.rect ? parts.rect->RectIn(parentRect) : Rect{};
}

// Lays out t and what is below it. A subtree is skipped when nothing in it changed since it was
// laid out in the same parent rectangle, and a child of a re-laid object when nothing in the
// child changed and the rectangle it measures against is the one it was laid out in.
void LayoutTree(const Transform& t, const Rect& parentRect) {
  const GameObject& g = t.gameObject();
  if (!g.activeInHierarchy()) return;
  RectTransform* rt = RectOf(g);
  if (!rt) {
    for (const Transform* child : t.children()) LayoutTree(*child, {});
    return;
  }
  const Rect mine = rt->RectIn(parentRect);
  UIWalkMemo& memo = rt->walkMemo();
  const bool sameRect = memo.laidOut && memo.laidOutRect == mine;
  if (sameRect && t.subtreeChangeStamp() <= memo.laidOutAt && memo.laidOutIn == parentRect) return;
  rt->LayoutIn(parentRect);
  for (const Transform* child : t.children())
    if (!sameRect || child->subtreeChangeStamp() > memo.laidOutAt) LayoutTree(*child, mine);
  memo.laidOut = true;
  memo.laidOutAt = Transform::ChangeClock();  // after this subtree's own moves
  memo.laidOutIn = parentRect;
  memo.laidOutRect = mine;
}

// Whether anything at or below t could be hit: an enabled raycast target on an active object.
// What a subtree holds changes far less often than where it is (a turning needle, a flying coin).
bool TargetsBelow(const Transform& t) {
  const GameObject& g = t.gameObject();
  if (!g.activeInHierarchy()) return false;
  RectTransform* rt = RectOf(g);
  UIWalkMemo* memo = rt ? &rt->walkMemo() : nullptr;
  if (memo && memo->targetsKnown && t.structureChangeStamp() <= memo->targetsAt) return memo->targets;
  bool any = false;
  for (const auto& owned : g.components()) {
    if (KindOf(*owned) != Kind::Graphic) continue;
    const auto* graphic = static_cast<const Graphic*>(owned.get());
    if (graphic->isActiveAndEnabled() && graphic->raycastTarget()) {
      any = true;
      break;
    }
  }
  for (auto it = t.children().begin(); it != t.children().end() && !any; ++it) any = TargetsBelow(**it);
  if (memo) {
    memo->targetsKnown = true;
    memo->targetsAt = Transform::ChangeClock();
    memo->targets = any;
  }
  return any;
}

// The hit below t, laying out what it visits. Nothing a hit reads lies outside the subtree but
// the parent's rectangle and the point, so an answer holds while the subtree is unchanged and
// those are the same; and a child that missed keeps missing while it is unchanged and its
// parent's rectangle and point are the same.
Graphic* HitIn(const Transform& t, const Rect& parentRect, const Vec3& inParent) {
  const GameObject& g = t.gameObject();
  if (!g.activeInHierarchy()) return nullptr;
  RectTransform* rt = RectOf(g);
  UIWalkMemo* memo = rt ? &rt->walkMemo() : nullptr;
  if (memo && memo->hitKnown && t.subtreeChangeStamp() <= memo->hitAt && memo->hitIn == parentRect &&
      memo->hitPoint == inParent)
    return memo->hit.Get();
  // Nothing to hit below: a miss wherever it is (its layout waits for the frame's).
  if (memo && !TargetsBelow(t)) return nullptr;

  Graphic* hit = nullptr;
  bool childrenMissed = false;
  const Parts parts = Classify(g);
  Rect mine;
  Vec3 p{0.0f};
  // A group that stops raycasts hides the subtree (its layout waits for the frame's); a collapsed
  // object collapses it.
  if (!parts.stopsRaycasts) {
    if (parts.rect) parts.rect->LayoutIn(parentRect);  // first: it may move this object
    mine = OwnRect(parts, parentRect);
    if (ToLocal(t, inParent, p)) {
      const bool skipClean =
          memo && memo->hitKnown && memo->childrenMissed && memo->hitRect == mine && memo->hitLocal == p;
      const auto& kids = t.children();
      for (auto it = kids.rbegin(); it != kids.rend() && !hit; ++it)
        if (!skipClean || (*it)->subtreeChangeStamp() > memo->hitAt) hit = HitIn(**it, mine, p);
      childrenMissed = !hit;
      if (!hit && parts.rect && mine.Contains({p.x, p.y})) {
        for (int i = parts.graphicCount - 1; i >= 0 && !hit; --i) {
          Graphic* graphic = parts.graphics[i];
          if (graphic->isActiveAndEnabled() && graphic->raycastTarget()) hit = graphic;
        }
      }
    }
  }
  if (memo) {
    memo->hitKnown = true;
    memo->hitAt = Transform::ChangeClock();
    memo->hitIn = parentRect;
    memo->hitPoint = inParent;
    memo->hit = hit;
    memo->childrenMissed = childrenMissed;
    memo->hitRect = mine;
    memo->hitLocal = p;
  }
  return hit;
}

struct DrawState {
  Mat4 world;
  float alpha;
  bool interactable;
};

// Draws t and what is below it, on a tree that is laid out.
void DrawIn(const Transform& t, const Rect& parentRect, const DrawState& parent,
            std::vector<UIDrawItem>& out) {
  const GameObject& g = t.gameObject();
  if (!g.activeInHierarchy()) return;
  const Parts parts = Classify(g);
  const float alpha = parent.alpha * parts.alpha;
  const bool interactable = parent.interactable && parts.interactable;
  if (alpha <= 0.0f) return;  // nothing below can show
  const Rect mine = OwnRect(parts, parentRect);
  const Mat4 world = parent.world * TRS(t.localPosition(), t.localRotation(), t.localScale());
  if (parts.rect) {
    for (int i = 0; i < parts.graphicCount; ++i) {
      Graphic* graphic = parts.graphics[i];
      if (!graphic->isActiveAndEnabled()) continue;
      Color c = graphic->color();
      if (const Selectable* s = graphic->tintSource()) {
        const Color tint = &s->gameObject() == &g ? s->TintGiven(interactable) : s->TintColor();
        c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
      }
      c.a *= alpha;
      if (c.a <= 0.0f) continue;
      auto corner = [&](float x, float y) { return Vec3(world * Vec4(x, y, 0.0f, 1.0f)); };
      out.push_back({graphic,
                     c,
                     {corner(mine.x, mine.y), corner(mine.x, mine.y + mine.height),
                      corner(mine.x + mine.width, mine.y + mine.height), corner(mine.x + mine.width, mine.y)},
                     mine});
    }
  }
  const DrawState down{world, alpha, interactable};
  for (const Transform* child : t.children()) DrawIn(*child, mine, down, out);
}

// What the root of a walk measures against and sits in.
Rect RootParentRect() { return {}; }
Mat4 ParentWorld(const Transform& t) { return t.parent() ? t.parent()->localToWorldMatrix() : Mat4(1.0f); }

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
  const Vec3 world{screen.x, screen.y, 0.0f};
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    Canvas* canvas = *it;
    if (!canvas->isActiveAndEnabled()) continue;
    canvas->Refresh();
    const Transform& t = canvas->transform();
    const Vec3 inParent = t.parent() ? t.parent()->InverseTransformPoint(world) : world;
    if (Graphic* hit = HitIn(t, RootParentRect(), inParent)) return hit;
  }
  return nullptr;
}

Selectable* EventSystem::ControlOf(const Graphic* graphic) {
  if (!graphic) return nullptr;
  for (const Transform* t = &graphic->transform(); t; t = t->parent())
    for (const auto& c : t->gameObject().components())
      if (auto* s = ComponentCast<Selectable>(c.get()); s && s->isActiveAndEnabled()) return s;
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
  if (input && input->PointerCaptured()) return false;
  return events && input && events->PointerOverUIThisFrame(input->PointerPosition());
}

bool EventSystem::PointerOverUIThisFrame(Vec2 screen) const {
  const std::int64_t frame = Time::frameCount();
  if (frame == overFrame_ && screen == overPosition_) return overAnswer_;
  overAnswer_ = PointerOverUI(screen);
  overFrame_ = frame;
  overPosition_ = screen;
  return overAnswer_;
}

void EventSystem::CollectDrawList(std::vector<UIDrawItem>& out) const {
  out.clear();
  for (Canvas* c : canvases()) {
    if (!c->isActiveAndEnabled()) continue;
    c->Refresh();
    const Transform& t = c->transform();
    LayoutTree(t, RootParentRect());
    DrawIn(t, RootParentRect(), {ParentWorld(t), 1.0f, true}, out);
  }
}

void EventSystem::LayoutAll() const {
  for (Canvas* c : canvases()) {
    c->Refresh();
    LayoutTree(c->transform(), RootParentRect());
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
  if (input->PointerCaptured()) {
    lastPointer_ = p;
    if (Selectable* control = pressed_.Get()) {
      pressed_.Reset();
      control->SetPressed(false);
      control->OnPointerUp(p, false);
    }
    return;
  }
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
