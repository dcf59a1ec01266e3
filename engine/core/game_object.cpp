/*
 * Requests to create, destroy, keep or find objects go to the current engine, which owns the
 * object table; an object changes its own state first, then tells the engine.
 */
#include "engine/core/game_object.hpp"

#include "engine/core/engine.hpp"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {
  transform_.ShareLife(*this);
}

// Members are destroyed in reverse order of declaration, so the components are freed while
// transform_ still exists.
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return Engine::Get().CreateObject(std::move(name), parent);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  transform_.MarkChanged();
  Engine::Get().OnActiveChanged(*this);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  // Taken before the move below leaves c null.
  Component& ref = *c;
  c->owner_ = this;
  components_.push_back(std::move(c));
  transform_.MarkChanged();
  // Comes last so that the engine receives a component whose owner is set and which is already in
  // the list.
  Engine::Get().OnComponentAttached(ref);
}

void Destroy(GameObject* object, float delay) { Engine::Get().RequestDestroy(object, delay); }
void Destroy(Component* component, float delay) { Engine::Get().RequestDestroy(component, delay); }
void DontDestroyOnLoad(GameObject* object) { Engine::Get().MarkPersistent(object); }

GameObject* FindWithTag(std::string_view tag) {
  // Linear scan in table order: among active objects sharing a tag, the earliest entry wins.
  for (const auto& o : Engine::Get().objects())
    if (o->activeInHierarchy() && o->CompareTag(tag)) return o.get();
  return nullptr;
}

GameObject* Find(std::string_view name) {
  for (const auto& o : Engine::Get().objects())
    if (o->activeInHierarchy() && o->name() == name) return o.get();
  return nullptr;
}

}  // namespace engine
