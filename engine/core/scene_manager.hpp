// Scenes are built by registered builder functions; the build index is the order of
// registration. Loads replace the active scene (single mode): every object of the old scene is
// destroyed - OnDisable and OnDestroy run - before any component of the new one is created.
// Objects moved out with DontDestroyOnLoad are left alone.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.hpp"

namespace engine {

// An asynchronous load. progress runs 0..0.9 while loading; with allowSceneActivation false it
// holds at 0.9, and once allowed the scene is switched in at the start of the next frame
// (progress 1, isDone true, completed raised).
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;
  Event<> completed;

 private:
  friend class SceneManager;
  int buildIndex_ = -1;
  int framesLoading_ = 0;
  float progress_ = 0.0f;
  bool done_ = false;
};

// Scene index of objects that survive scene loads, and of objects made before any scene loaded.
inline constexpr int kPersistentScene = -1;
inline constexpr int kNoScene = -2;

struct SceneInfo {
  std::string name;
  int buildIndex = -1;
};

class SceneManager {
 public:
  using Builder = std::function<void()>;

  // Returns the build index given to the scene.
  int Register(std::string name, Builder builder);
  int SceneCount() const { return static_cast<int>(scenes_.size()); }

  // Requests a load, carried out at the start of the next frame. Unknown scenes log an error
  // and change nothing.
  void LoadScene(std::string_view name);
  void LoadScene(int buildIndex);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  // Destroys the objects of a loaded scene (at the end of the frame).
  void UnloadScene(int buildIndex);
  // Loads at once; for start-up and tests, never from inside a frame.
  void LoadSceneNow(std::string_view name);
  void LoadSceneNow(int buildIndex);

  SceneInfo ActiveScene() const { return active_; }
  const std::string& ActiveSceneName() const { return active_.name; }
  int ActiveSceneIndex() const { return active_.buildIndex; }
  int IndexOf(std::string_view name) const;  // -1 when unknown

  // Frames an asynchronous load spends before reaching 0.9 (a real loader reads files meanwhile).
  int asyncLoadFrames = 3;

  // Called by the engine at the start of each frame.
  void ProcessPending();

 private:
  struct Entry {
    std::string name;
    Builder builder;
  };
  bool Valid(int buildIndex, std::string_view what) const;
  std::shared_ptr<AsyncOperation> StartAsync(int buildIndex, std::string_view what);
  void Activate(int buildIndex);

  std::vector<Entry> scenes_;
  SceneInfo active_{"", kNoScene};
  int pendingLoad_ = -1;
  std::vector<std::shared_ptr<AsyncOperation>> async_;
};

}  // namespace engine
