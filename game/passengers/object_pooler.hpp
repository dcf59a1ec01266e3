// A fixed-size pool of scene components, all cloned from one template when the pool is filled,
// so handing one out or taking it back never creates or destroys an object. An object's scene
// object is active exactly while it is handed out. Free indices form a last-in-first-out stack:
// the first GetNew hands out the highest index, and the object freed last is the next one out.
//
// Pooled components derive from IPooled<T>, which carries their index and owning pool. The pool
// holds weak references: objects destroyed with their scene test as absent and are not handed
// out; a pool that goes away first detaches its objects (their pool becomes null).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"

namespace Olvesta {

template <class T>
class ObjectPooler;

// What an object living in an ObjectPooler<T> carries.
template <class T>
class IPooled {
 public:
  int poolID = -1;                  // index in its pool
  ObjectPooler<T>* pool = nullptr;  // the pool that owns it; null when it has none

 protected:
  ~IPooled() = default;
};

template <class T>
class ObjectPooler {
 public:
  std::vector<engine::Ref<T>> instances;  // the object at index i has poolID i
  std::vector<int> m_FreeIdx;             // a stack: the back is the top

  ObjectPooler() = default;
  ObjectPooler(const ObjectPooler&) = delete;
  ObjectPooler& operator=(const ObjectPooler&) = delete;
  ~ObjectPooler() { Detach(); }

  // Fills the pool with count inactive clones of templ, placed under optionalParent (keeping
  // their world placement) or, without one, under a new root object named after the template
  // with "s" appended. A template whose root lacks a T fills nothing, with one log line.
  void Initialize(int count, const engine::Template& templ, engine::Transform* optionalParent = nullptr);

  // A free object, activated; null when every object is out (or the pool's scene is gone).
  T* GetNew();
  // Takes obj back and deactivates it. Objects of other pools, and ones already free, are
  // ignored with a log line.
  void Free(T* obj);

  int Count() const { return static_cast<int>(instances.size()); }
  int FreeCount() const { return static_cast<int>(m_FreeIdx.size()); }

 private:
  void Detach();
  std::vector<bool> isFree_;  // per index, so a second Free of one object cannot corrupt the stack
};

template <class T>
void ObjectPooler<T>::Initialize(int count, const engine::Template& templ,
                                 engine::Transform* optionalParent) {
  Detach();
  if (count < 0) {
    engine::log::Warning("ObjectPooler: pool size " + std::to_string(count) +
                         " is below zero; the pool stays empty");
    count = 0;
  }
  instances.clear();
  instances.reserve(static_cast<std::size_t>(count));
  m_FreeIdx.clear();
  m_FreeIdx.reserve(static_cast<std::size_t>(count));
  isFree_.assign(static_cast<std::size_t>(count), false);

  engine::Transform* parent = optionalParent;
  if (!parent) parent = &engine::GameObject::Create(templ.name() + "s")->transform();

  for (int i = 0; i < count; ++i) {
    engine::GameObject* clone = templ.Instantiate();
    if (!clone) break;  // an empty template; Instantiate has logged it
    T* pooled = clone->GetComponent<T>();
    if (!pooled) {
      engine::log::Error("ObjectPooler: template " + templ.name() +
                         " has no pooled component; the pool stops at " + std::to_string(i) + " objects");
      engine::Destroy(clone);
      break;
    }
    clone->transform().SetParent(parent, true);
    clone->SetActive(false);
    pooled->poolID = i;
    pooled->pool = this;
    instances.emplace_back(pooled);
    m_FreeIdx.push_back(i);
    isFree_[static_cast<std::size_t>(i)] = true;
  }
  isFree_.resize(instances.size());
}

template <class T>
T* ObjectPooler<T>::GetNew() {
  if (m_FreeIdx.empty()) return nullptr;
  const int i = m_FreeIdx.back();
  T* obj = instances[static_cast<std::size_t>(i)].Get();
  if (!obj) return nullptr;  // destroyed with its scene
  m_FreeIdx.pop_back();
  isFree_[static_cast<std::size_t>(i)] = false;
  obj->gameObject().SetActive(true);
  return obj;
}

template <class T>
void ObjectPooler<T>::Free(T* obj) {
  if (!obj) return;
  const int i = obj->poolID;
  if (obj->pool != this || i < 0 || i >= Count() || instances[static_cast<std::size_t>(i)].Get() != obj) {
    engine::log::Warning("ObjectPooler: " + obj->gameObject().name() +
                         " is not from this pool; left as it is");
    return;
  }
  if (isFree_[static_cast<std::size_t>(i)]) {
    engine::log::Warning("ObjectPooler: " + obj->gameObject().name() +
                         " was freed twice; the second time is ignored");
    return;
  }
  m_FreeIdx.push_back(i);
  isFree_[static_cast<std::size_t>(i)] = true;
  obj->gameObject().SetActive(false);
}

template <class T>
void ObjectPooler<T>::Detach() {
  for (auto& ref : instances)
    if (T* obj = ref.Get(); obj && obj->pool == this) obj->pool = nullptr;
}

}  // namespace Olvesta
