#include "engine/core/engine.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <exception>
#include <string>

#if defined(__GNUG__)
#include <cxxabi.h>
#include <cstdlib>
#endif

namespace engine {

namespace {

std::string TypeName(const Component& c) {
  const char* raw = typeid(c).name();
#if defined(__GNUG__)
  int status = 0;
  char* demangled = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
  if (status == 0 && demangled) {
    std::string out(demangled);
    std::free(demangled);
    return out;
  }
#endif
  return raw;
}

void LogException(const Component& c, const char* hook, const char* what) {
  log::Error(TypeName(c) + "." + hook + " on '" + c.gameObject().name() + "': " + what);
}

constexpr int kMaxFixedStepsPerFrame = 17;  // 1/3 s of 0.02 s steps, rounded up

}  // namespace

Engine::Engine() : previous_(current_) {
  current_ = this;
  Input::SetCurrent(&input_);
}

Engine::~Engine() {
  DestroyAllObjects();
  routines_.StopEverything();
  routines_.Collect();
  systems_.clear();
  current_ = previous_;
  Input::SetCurrent(previous_ ? &previous_->input_ : nullptr);
}

Engine& Engine::Get() {
  assert(current_ && "no engine is running");
  return *current_;
}

SceneManager& Scenes() { return Engine::Get().scenes(); }

// ---- frame ---------------------------------------------------------------------------------

void Engine::Frame(float dt) {
  dt = std::max(dt, 0.0f);
  ++time_.frameCount;  // first, so that a wait begun between frames counts from the coming one
  scenes_.ProcessPending();

  input_.Sample();
  time_.unscaledDeltaTime = dt;
  time_.unscaledTime += dt;
  time_.deltaTime = std::min(dt, time_.maximumDeltaTime) * time_.timeScale;
  time_.time += time_.deltaTime;
  RunStarts();

  fixedAccumulator_ += time_.deltaTime;
  int steps = 0;
  while (fixedAccumulator_ + 1e-7 >= time_.fixedDeltaTime) {
    fixedAccumulator_ -= time_.fixedDeltaTime;
    FixedStep();
    if (++steps >= kMaxFixedStepsPerFrame) {
      fixedAccumulator_ = std::min<double>(fixedAccumulator_, time_.fixedDeltaTime);
      break;
    }
  }

  Dispatch(updaters_, Component::kUpdateHook, [](Component& c) { c.Update(); });
  routines_.ResumeFrameWaits(time_.time, time_.unscaledTime, time_.frameCount);
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].system->AfterUpdate(time_.deltaTime);
  Dispatch(lateUpdaters_, Component::kLateUpdateHook, [](Component& c) { c.LateUpdate(); });

  if (onRender) onRender();

  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].system->EndOfFrame();
  ProcessDestroys(false);
  routines_.Collect();
  if (listsDirty_) CompactLists();
}

void Engine::CompactLists() {
  const std::pair<std::vector<Component*>*, std::uint8_t> lists[] = {
      {&updaters_, Component::kUpdateHook},
      {&fixedUpdaters_, Component::kFixedUpdateHook},
      {&lateUpdaters_, Component::kLateUpdateHook}};
  // Not a structured binding: the web build's compiler cannot capture one in a lambda.
  for (const auto& entry : lists) {
    const std::uint8_t hook = entry.second;
    std::erase_if(*entry.first, [hook](Component* c) {
      if (c->activeAndEnabled_ && (c->hooks_ & hook)) return false;
      c->listed_ &= static_cast<std::uint8_t>(~hook);
      return true;
    });
  }
  listsDirty_ = false;
}

void Engine::Relist(Component& c) {
  const std::pair<std::vector<Component*>*, std::uint8_t> lists[] = {
      {&updaters_, Component::kUpdateHook},
      {&fixedUpdaters_, Component::kFixedUpdateHook},
      {&lateUpdaters_, Component::kLateUpdateHook}};
  for (const auto& [list, hook] : lists) {
    if ((c.listed_ & hook) || !(c.hooks_ & hook)) continue;
    const auto at = std::lower_bound(list->begin(), list->end(), c.order_,
                                     [](const Component* x, std::uint64_t order) { return x->order_ < order; });
    const auto index = static_cast<std::size_t>(at - list->begin());
    list->insert(at, &c);
    c.listed_ |= hook;
    // Mid-pass, it runs in this pass when its place is still ahead, as it did before it left.
    if (cursor_.list == list) {
      ++cursor_.end;
      if (index < cursor_.next) ++cursor_.next;
    }
  }
}

void Engine::FixedStep() {
  const float frameDelta = time_.deltaTime;
  time_.inFixedStep = true;
  time_.deltaTime = time_.fixedDeltaTime;
  time_.fixedTime += time_.fixedDeltaTime;
  Dispatch(fixedUpdaters_, Component::kFixedUpdateHook, [](Component& c) { c.FixedUpdate(); });
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].system->FixedStep(time_.fixedDeltaTime);
  ++time_.fixedStepCount;
  routines_.ResumeFixedWaits(time_.fixedStepCount);
  time_.inFixedStep = false;
  time_.deltaTime = frameDelta;
}

namespace {
constexpr std::size_t kDispatchAhead = 4;
}  // namespace

template <class Fn>
void Engine::Dispatch(std::vector<Component*>& list, std::uint8_t hook, Fn&& call) {
  // Components attached during the pass wait for the next; those enabled again move the end.
  const DispatchCursor outer = cursor_;  // a frame run from inside a hook nests
  cursor_ = {&list, 0, list.size()};
  while (cursor_.next < cursor_.end && cursor_.next < list.size()) {
    // The components lie all over the heap: asking for one a few places ahead overlaps the waits.
    if (cursor_.next + kDispatchAhead < list.size()) __builtin_prefetch(list[cursor_.next + kDispatchAhead]);
    Component* c = list[cursor_.next++];
    if (!c->activeAndEnabled_ || !c->started_) continue;
    try {
      call(*c);
    } catch (const std::exception& e) {
      LogException(*c, hook == Component::kUpdateHook ? "Update" : hook == Component::kLateUpdateHook ? "LateUpdate" : "FixedUpdate", e.what());
    }
    if (!(c->hooks_ & hook)) listsDirty_ = true;  // the base hook ran: this one has none of its own
  }
  cursor_ = outer;
}

void Engine::RunStarts() {
  if (startQueue_.empty()) return;
  std::vector<Component*> queue;
  queue.swap(startQueue_);
  for (Component* c : queue) {
    if (c->started_ || !c->activeAndEnabled_ || c->destroying_) continue;
    c->started_ = true;
    Guard(*c, "Start", [c] { c->Start(); });
  }
}

void Engine::Guard(Component& c, const char* hook, const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    LogException(c, hook, e.what());
  }
}

// ---- lifecycle -----------------------------------------------------------------------------

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
  std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
  GameObject* go = owned.get();
  go->slot_ = objects_.size();
  go->sceneIndex_ = parent ? parent->gameObject().sceneIndex_ : scenes_.ActiveSceneIndex();
  objects_.push_back(std::move(owned));
  if (parent) go->transform_.SetParent(parent, false);
  return go;
}

void Engine::OnComponentAttached(Component& c) {
  c.order_ = nextOrder_++;
  updaters_.push_back(&c);
  fixedUpdaters_.push_back(&c);
  lateUpdaters_.push_back(&c);
  c.listed_ = Component::kUpdateHook | Component::kFixedUpdateHook | Component::kLateUpdateHook;
  listsDirty_ = listsDirty_ || !c.owner_->activeInHierarchy_;  // switched off: it leaves at the frame's end
  if (!c.owner_->activeInHierarchy_) return;
  if (building_ > 0)
    createQueue_.push_back(&c);
  else
    Create(c);
}

void Engine::EndBuild() {
  assert(building_ > 0);
  if (--building_ > 0) return;
  // Take the queue: a hook below may open a build of its own (instantiating a template), which
  // must create only its own tree and leave the rest of ours for this loop.
  std::vector<Component*> queue;
  queue.swap(createQueue_);
  for (Component* c : queue)
    if (!c->created_ && !c->destroying_ && c->owner_->activeInHierarchy_) Create(*c);
}

void Engine::Create(Component& c) {
  c.created_ = true;
  Guard(c, "OnCreate", [&c] { c.OnCreate(); });
  if (c.enabled_ && !c.destroying_ && c.owner_->activeInHierarchy_ && !c.activeAndEnabled_) Enable(c);
}

void Engine::Enable(Component& c) {
  c.activeAndEnabled_ = true;
  c.owner_->transform_.MarkChanged();
  if ((c.listed_ & c.hooks_) != c.hooks_) Relist(c);
  if (!c.started_) startQueue_.push_back(&c);
  Guard(c, "OnEnable", [&c] { c.OnEnable(); });
}

void Engine::Disable(Component& c) {
  c.activeAndEnabled_ = false;
  c.owner_->transform_.MarkChanged();
  listsDirty_ = true;
  Guard(c, "OnDisable", [&c] { c.OnDisable(); });
}

void Engine::OnActiveChanged(GameObject& object) {
  const Transform* parent = object.transform_.parent();
  PropagateActive(object, parent ? parent->gameObject().activeInHierarchy_ : true);
}

void Engine::PropagateActive(GameObject& object, bool parentActive) {
  const bool active = object.activeSelf_ && parentActive;
  if (active == object.activeInHierarchy_) return;
  object.activeInHierarchy_ = active;
  object.transform_.MarkChanged();  // before any hook runs: a walk from inside one sees the change
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (c.destroying_) continue;
    if (active) {
      if (!c.created_) {
        if (building_ > 0)
          createQueue_.push_back(&c);
        else
          Create(c);
      } else if (c.enabled_ && !c.activeAndEnabled_) {
        Enable(c);
      }
    } else {
      if (c.activeAndEnabled_) Disable(c);
      routines_.StopAll(&c);
    }
    if (object.activeInHierarchy_ != active) return;  // a hook flipped it back; that call propagated
  }
  // The children as they are now (a hook below may add or reorder some; those made active on the
  // way were propagated when they came), kept on one stack shared by the nested calls.
  const std::size_t base = activationStack_.size();
  const auto& children = object.transform_.children();
  activationStack_.insert(activationStack_.end(), children.begin(), children.end());
  const std::size_t end = activationStack_.size();
  for (std::size_t i = base; i < end; ++i) PropagateActive(activationStack_[i]->gameObject(), active);
  activationStack_.resize(base);
}

void Engine::OnEnabledChanged(Component& c) {
  if (!c.created_ || c.destroying_ || !c.owner_->activeInHierarchy_) return;
  if (c.enabled_ && !c.activeAndEnabled_) Enable(c);
  else if (!c.enabled_ && c.activeAndEnabled_) Disable(c);
}

bool Engine::SendContact(GameObject& to, ContactKind kind, Collider& other) {
  const auto bit = static_cast<std::uint8_t>(1u << static_cast<int>(kind));
  // Most objects hear most kinds of message with no handler (a rider's Stay, every step): once
  // that is known the walk over their components is left out until a component comes, goes or is
  // switched (each marks the object).
  if (to.transform_.structureChangeStamp() <= to.silentAt_ && (to.silentKinds_ & bit)) return false;
  bool ran = false;
  const std::size_t n = to.components_.size();
  for (std::size_t i = 0; i < n && i < to.components_.size(); ++i) {
    Component& c = *to.components_[i];
    if (!c.activeAndEnabled_ || c.destroying_ || !(c.contactHooks_ & (1u << static_cast<int>(kind)))) continue;
    ran = true;
    switch (kind) {
      case ContactKind::TriggerEnter: Guard(c, "OnTriggerEnter", [&] { c.OnTriggerEnter(other); }); break;
      case ContactKind::TriggerStay: Guard(c, "OnTriggerStay", [&] { c.OnTriggerStay(other); }); break;
      case ContactKind::TriggerExit: Guard(c, "OnTriggerExit", [&] { c.OnTriggerExit(other); }); break;
      case ContactKind::CollisionEnter: Guard(c, "OnCollisionEnter", [&] { c.OnCollisionEnter(other); }); break;
      case ContactKind::CollisionStay: Guard(c, "OnCollisionStay", [&] { c.OnCollisionStay(other); }); break;
      case ContactKind::CollisionExit: Guard(c, "OnCollisionExit", [&] { c.OnCollisionExit(other); }); break;
    }
  }
  // The base hooks clear their bit as they run, so a kind nobody handles shows here after one walk.
  if (to.IsAlive()) {
    bool handled = false;
    for (const auto& c : to.components_) handled = handled || (c->contactHooks_ & bit);
    if (!handled) {
      if (to.transform_.structureChangeStamp() > to.silentAt_) to.silentKinds_ = 0;  // found before a change
      to.silentKinds_ |= bit;
      to.silentAt_ = Transform::ChangeClock();
    }
  }
  return ran;
}

// ---- destruction ---------------------------------------------------------------------------

void Engine::RequestDestroy(GameObject* object, float delay) {
  if (!object) return;
  destroyQueue_.push_back({Ref<GameObject>(object), {}, time_.time + std::max(0.0f, delay)});
}

void Engine::RequestDestroy(Component* component, float delay) {
  if (!component) return;
  destroyQueue_.push_back({{}, Ref<Component>(component), time_.time + std::max(0.0f, delay)});
}

void Engine::MarkPersistent(GameObject* object) {
  if (!object) return;
  GameObject& root = object->transform_.root().gameObject();
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->sceneIndex_ = kPersistentScene;
    for (Transform* t : g->transform_.children()) stack.push_back(&t->gameObject());
  }
}

void Engine::WarnDestroyCap(const char* loop, int rounds) {
  if (destroyCapWarned_) return;  // a chain that regrows every frame would fill the log
  destroyCapWarned_ = true;
  log::Warning(std::string(loop) + " stopped after " + std::to_string(rounds) +
               " rounds: destroy hooks keep asking for more destruction");
}

void Engine::ProcessDestroys(bool all) {
  // Destroy hooks may ask for more destruction; keep going until nothing due is left.
  constexpr int kMaxRounds = 64;
  for (int round = 0; !destroyQueue_.empty(); ++round) {
    if (round == kMaxRounds) {
      WarnDestroyCap("destroying queued objects", kMaxRounds);  // the rest waits for the next frame
      break;
    }
    // Most frames only wait on delayed destroys: nothing to sort out until the earliest is due.
    if (!all && std::none_of(destroyQueue_.begin(), destroyQueue_.end(),
                             [this](const PendingDestroy& p) { return p.due <= time_.time + 1e-9; }))
      break;
    std::vector<GameObject*> objects;
    std::vector<Component*> components;
    std::size_t kept = 0;
    for (auto& p : destroyQueue_) {
      if (!all && p.due > time_.time + 1e-9) {
        if (&destroyQueue_[kept] != &p) destroyQueue_[kept] = std::move(p);
        ++kept;
        continue;
      }
      if (GameObject* g = p.object.Get()) objects.push_back(g);
      if (Component* c = p.component.Get()) components.push_back(c);
    }
    destroyQueue_.resize(kept);
    if (objects.empty() && components.empty()) break;
    DestroyNow(std::move(objects), std::move(components));
  }
}

void Engine::DestroySceneObjects(int sceneIndex) {
  std::vector<GameObject*> roots;
  for (auto& o : objects_)
    if (!o->transform_.parent() && o->sceneIndex_ == sceneIndex) roots.push_back(o.get());
  DestroyNow(std::move(roots), {});
}

void Engine::DestroyAllObjects() {
  // Destroy hooks may create or queue more; repeat until the world is empty.
  constexpr int kMaxRounds = 16;
  for (int round = 0; !objects_.empty(); ++round) {
    if (round == kMaxRounds) {
      WarnDestroyCap("destroying every object", kMaxRounds);  // the rest is freed without hooks
      break;
    }
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
      if (!o->transform_.parent()) roots.push_back(o.get());
    DestroyNow(std::move(roots), {});
    ProcessDestroys(true);
  }
}

void Engine::DestroyNow(std::vector<GameObject*> roots, std::vector<Component*> loose) {
  // Gather whole subtrees, parents first, each object once.
  std::vector<GameObject*> doomed;
  for (GameObject* root : roots) {
    if (root->destroying_) continue;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
      GameObject* g = stack.back();
      stack.pop_back();
      if (g->destroying_) continue;
      g->destroying_ = true;
      doomed.push_back(g);
      const auto& kids = g->transform_.children();
      for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
  }
  std::erase_if(loose, [](Component* c) { return c->destroying_ || c->owner_->destroying_; });
  std::vector<Component*> comps;
  for (GameObject* g : doomed)
    for (auto& c : g->components_) comps.push_back(c.get());
  for (Component* c : loose) comps.push_back(c);

  for (Component* c : comps) {
    if (c->activeAndEnabled_) Disable(*c);
    routines_.StopAll(c);
  }
  for (Component* c : comps) {
    c->destroying_ = true;
    if (c->created_) Guard(*c, "OnDestroy", [c] { c->OnDestroy(); });
  }

  for (GameObject* g : doomed) {
    g->EndLife();
    for (auto& c : g->components_) c->EndLife();
    for (auto& s : systems_) s.system->Forget(*g);
  }
  for (Component* c : loose) c->EndLife();
  auto dead = [](Component* c) { return c && !c->IsAlive(); };
  for (auto* list : {&updaters_, &fixedUpdaters_, &lateUpdaters_, &startQueue_, &createQueue_})
    std::erase_if(*list, dead);
  routines_.Collect();

  std::vector<std::unique_ptr<Component>> freed;
  for (Component* c : loose) {
    auto& list = c->owner_->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    if (it != list.end()) {
      freed.push_back(std::move(*it));
      list.erase(it);
      c->owner_->transform_.MarkChanged();
    }
  }
  freed.clear();

  for (GameObject* root : roots)
    if (!root->IsAlive() && root->transform_.parent() && root->transform_.parent()->gameObject().IsAlive())
      root->transform_.DetachFromParent();
  for (GameObject* g : doomed) {
    g->transform_.parent_ = nullptr;
    g->transform_.children_.clear();
    g->transform_.TouchHierarchy();
    const std::size_t slot = g->slot_;
    if (slot != objects_.size() - 1) {
      std::swap(objects_[slot], objects_.back());
      objects_[slot]->slot_ = slot;
    }
    objects_.pop_back();  // frees g and its components
  }
}

}  // namespace engine
