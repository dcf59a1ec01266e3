// Components: the behaviour attached to objects. Override the hooks you need.
//
// Lifecycle of a component (docs/ARCHITECTURE.md has the frame):
//   OnCreate   once, the first time its object is active in the hierarchy (after a scene build or
//              an instantiation has set every field of the new tree);
//   OnEnable   every time it becomes enabled and active;
//   Start      once, before its first Update;
//   FixedUpdate / Update / LateUpdate  while enabled and active;
//   OnTrigger* / OnCollision*          physics messages;
//   OnDisable  every time it stops being enabled and active;
//   OnDestroy  once, when destroyed (only if OnCreate ran).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Engine;

class Component : public Lifetime {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view t) const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return activeAndEnabled_; }

  // Routines run by this component; see routine.hpp.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();
  // Calls fn after delay seconds of game time, unless the component stops its routines first.
  RoutineId Invoke(std::function<void()> fn, float delay);

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;

  // Hooks, called by the engine.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() { hooks_ &= ~kFixedUpdateHook; }
  virtual void Update() { hooks_ &= ~kUpdateHook; }
  virtual void LateUpdate() { hooks_ &= ~kLateUpdateHook; }
  virtual void OnTriggerEnter(Collider&) { contactHooks_ &= ~1u; }
  virtual void OnTriggerStay(Collider&) { contactHooks_ &= ~2u; }
  virtual void OnTriggerExit(Collider&) { contactHooks_ &= ~4u; }
  virtual void OnCollisionEnter(Collider&) { contactHooks_ &= ~8u; }
  virtual void OnCollisionStay(Collider&) { contactHooks_ &= ~16u; }
  virtual void OnCollisionExit(Collider&) { contactHooks_ &= ~32u; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Engine;
  static constexpr std::uint8_t kUpdateHook = 1, kFixedUpdateHook = 2, kLateUpdateHook = 4;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool activeAndEnabled_ = false;
  bool created_ = false;
  bool started_ = false;
  bool destroying_ = false;
  std::uint8_t hooks_ = kUpdateHook | kFixedUpdateHook | kLateUpdateHook;  // cleared by the base hooks
  std::uint8_t listed_ = 0;  // the hooks whose dispatch lists hold it
  // The contact hooks it may handle, one bit per ContactKind in order: the base hooks clear
  // theirs, so messages skip a component that does not override them.
  std::uint8_t contactHooks_ = 63;
  std::uint64_t order_ = 0;  // when it was attached: its place in the dispatch lists
};

}  // namespace engine

// The lookups above are defined with GameObject. Included last, so that either header may come
// first and no file that calls them can miss their definitions (which would fail only at link).
#include "engine/core/game_object.hpp"
