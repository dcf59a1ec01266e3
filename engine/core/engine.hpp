// The engine: owns the objects, the scenes, time, input and the systems, and runs the frame.
//
// One frame (Frame(dt)), in order:
//   1. a requested scene load is carried out;
//   2. input is sampled; Start runs for enabled components that have not started;
//   3. fixed steps of 0.02 s of game time (at most 1/3 s worth): FixedUpdate everywhere, the
//      systems' fixed step (physics), routines waiting for a fixed step;
//   4. Update everywhere, routines waiting on time, frames or conditions, the systems' update
//      (tweens), LateUpdate everywhere;
//   5. the front end renders (onRender);
//   6. the systems' end of frame (the store is written), then destroyed objects are removed.
//
// Exactly one engine is current at a time (the last one constructed); the static facades (Time,
// Input::Current, Scenes(), GameObject::Create) reach it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/template.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"

namespace engine {

// A piece of the engine that takes part in the frame (physics, tweens, the store...).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void FixedStep(float /*dt*/) {}
  virtual void AfterUpdate(float /*dt*/) {}
  virtual void EndOfFrame() {}
  // An object or component is about to be freed: drop anything that points at it.
  virtual void Forget(const GameObject& /*object*/) {}
};

enum class ContactKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionStay, CollisionExit };

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Get();             // asserts that an engine runs
  static Engine* Current() { return current_; }

  // Runs one frame of dt seconds of real time.
  void Frame(float dt);

  TimeState& time() { return time_; }
  Input& input() { return input_; }
  SceneManager& scenes() { return scenes_; }
  RoutineScheduler& routines() { return routines_; }

  // The system of type T, created on first use.
  template <class T>
  T& System() {
    for (auto& s : systems_)
      if (s.type == &kSystemKey<T>) return static_cast<T&>(*s.system);
    auto owned = std::make_unique<T>();
    T& ref = *owned;
    systems_.push_back({&kSystemKey<T>, std::move(owned)});
    return ref;
  }
  template <class T>
  T* FindSystem() {
    for (auto& s : systems_)
      if (s.type == &kSystemKey<T>) return static_cast<T*>(s.system.get());
    return nullptr;
  }

  std::function<void()> onRender;
  // True while a front end draws the frames (onRender is set): work done only for the eye may
  // wait while it is false.
  bool Drawing() const { return static_cast<bool>(onRender); }

  // Objects.
  GameObject* CreateObject(std::string name, Transform* parent);
  void RequestDestroy(GameObject* object, float delay);
  void RequestDestroy(Component* component, float delay);
  void MarkPersistent(GameObject* object);
  std::size_t ObjectCount() const { return objects_.size(); }
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  // Destroys at once every object of the scene with this build index.
  void DestroySceneObjects(int sceneIndex);
  void DestroyAllObjects();

  // While a build is open, new components wait for EndBuild before OnCreate and OnEnable.
  void BeginBuild() { ++building_; }
  void EndBuild();
  bool Building() const { return building_ > 0; }
  void SetBuildScene(int sceneIndex) { buildScene_ = sceneIndex; }
  int BuildScene() const { return buildScene_; }

  // Delivers a physics message to the enabled components of an object; false when none of them
  // handles it (then nothing ran).
  bool SendContact(GameObject& to, ContactKind kind, Collider& other);

  // Internal, for GameObject and Component.
  void OnComponentAttached(Component& c);
  void OnActiveChanged(GameObject& object);
  void OnEnabledChanged(Component& c);
  void StopRoutinesOf(Component& c) { routines_.StopAll(&c); }

 private:
  // One address per system type, compared where type_index would compare type names: systems
  // are looked up many times a frame.
  template <class T>
  static constexpr char kSystemKey = 0;
  struct SystemEntry {
    const char* type;
    std::unique_ptr<EngineSystem> system;
  };
  struct PendingDestroy {
    Ref<GameObject> object;
    Ref<Component> component;
    double due;
  };

  void Create(Component& c);  // OnCreate, then OnEnable when enabled
  void Enable(Component& c);
  void Disable(Component& c);
  void PropagateActive(GameObject& object, bool parentActive);
  void RunStarts();
  void FixedStep();
  template <class Fn>
  void Dispatch(std::vector<Component*>& list, std::uint8_t hook, Fn&& call);
  // Puts an enabled component back into the dispatch lists it was dropped from while off.
  void Relist(Component& c);
  // Drops the switched-off components and those without the list's hook.
  void CompactLists();
  void ProcessDestroys(bool all);
  void WarnDestroyCap(const char* loop, int rounds);  // once per engine
  void DestroyNow(std::vector<GameObject*> roots, std::vector<Component*> components);
  void Guard(Component& c, const char* hook, const std::function<void()>& fn);

  TimeState time_;
  Input input_;
  SceneManager scenes_;
  RoutineScheduler routines_;
  std::vector<SystemEntry> systems_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  struct DispatchCursor {
    std::vector<Component*>* list = nullptr;  // the list being dispatched, if any
    std::size_t next = 0, end = 0;
  };
  // The dispatch lists hold components in attach order; those switched off leave them at the end
  // of the frame and come back, in their place, when enabled again.
  std::vector<Component*> updaters_, fixedUpdaters_, lateUpdaters_, startQueue_, createQueue_;
  DispatchCursor cursor_;
  std::uint64_t nextOrder_ = 0;
  std::vector<PendingDestroy> destroyQueue_;
  std::vector<Transform*> activationStack_;  // PropagateActive's children still to visit
  double fixedAccumulator_ = 0.0;
  int building_ = 0;
  int buildScene_ = -1;
  bool listsDirty_ = false;
  bool destroyCapWarned_ = false;
  Engine* previous_ = nullptr;
  inline static Engine* current_ = nullptr;
};

// The scene manager of the running engine.
SceneManager& Scenes();

}  // namespace engine
