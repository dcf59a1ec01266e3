/*
 * Keeps the registered scene builders and switches between them. LoadScene and LoadSceneAsync only
 * record a request, which ProcessPending carries out on a later call, while LoadSceneNow switches
 * immediately. Each path checks the index with Valid first and ends in Activate, which clears the
 * old scenes and runs the new builder.
 */
#include "engine/core/scene_manager.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"

namespace engine {

namespace {
std::string IndexName(int buildIndex) {
  std::string name = "build index ";
  name += std::to_string(buildIndex);
  return name;
}
}  // namespace

int SceneManager::Register(std::string name, Builder builder) {
  scenes_.push_back({std::move(name), std::move(builder)});
  return static_cast<int>(scenes_.size()) - 1;
}

int SceneManager::IndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i].name == name) return static_cast<int>(i);
  return -1;
}

bool SceneManager::Valid(int buildIndex, std::string_view what) const {
  if (buildIndex >= 0 && buildIndex < SceneCount()) return true;
  log::Error("scene '" + std::string(what) + "' is not registered; nothing is loaded");
  return false;
}

void SceneManager::LoadScene(std::string_view name) {
  const int i = IndexOf(name);
  // One slot holds the request, so a later LoadScene replaces an earlier one that has not run yet.
  if (Valid(i, name)) pendingLoad_ = i;
}

void SceneManager::LoadScene(int buildIndex) {
  if (Valid(buildIndex, IndexName(buildIndex))) pendingLoad_ = buildIndex;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  return StartAsync(IndexOf(name), name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  return StartAsync(buildIndex, IndexName(buildIndex));
}

std::shared_ptr<AsyncOperation> SceneManager::StartAsync(int buildIndex, std::string_view what) {
  auto op = std::make_shared<AsyncOperation>();
  if (!Valid(buildIndex, what)) {
    op->done_ = true;  // nothing will happen; a waiting caller must not hang
    return op;
  }
  op->buildIndex_ = buildIndex;
  async_.push_back(op);
  return op;
}

void SceneManager::UnloadScene(int buildIndex) {
  // Picks root objects only, and leaves active_ as it was.
  for (const auto& o : Engine::Get().objects())
    if (!o->transform().parent() && o->sceneIndex() == buildIndex) Destroy(o.get());
}

void SceneManager::LoadSceneNow(std::string_view name) {
  const int i = IndexOf(name);
  if (Valid(i, name)) Activate(i);
}

void SceneManager::LoadSceneNow(int buildIndex) {
  if (Valid(buildIndex, IndexName(buildIndex))) Activate(buildIndex);
}

void SceneManager::ProcessPending() {
  // Asynchronous loads advance a step per frame; the first one allowed to activate switches in.
  std::shared_ptr<AsyncOperation> ready;
  for (auto& op : async_) {
    if (op->progress_ < 0.9f) {
      ++op->framesLoading_;
      // Counts zero or less as one frame, which keeps the division below valid. With
      // asyncLoadFrames at 2, progress goes 0.45, 0.9, and the switch comes on the third call at
      // the earliest.
      const int frames = std::max(1, asyncLoadFrames);
      op->progress_ = std::min(0.9f, 0.9f * static_cast<float>(op->framesLoading_) / static_cast<float>(frames));
    } else if (op->allowSceneActivation && !ready) {
      ready = op;
    }
  }
  if (ready) {
    // ready keeps the operation alive after it leaves the list.
    std::erase(async_, ready);
    Activate(ready->buildIndex_);
    ready->progress_ = 1.0f;
    ready->done_ = true;
    ready->completed.Raise();
    // A plain load still pending waits for the next call, so the two kinds never both switch in
    // one.
    return;
  }
  if (pendingLoad_ >= 0) {
    const int index = pendingLoad_;
    // Cleared before the switch, so a LoadScene made by the new scene's builder survives for the
    // next call.
    pendingLoad_ = -1;
    Activate(index);
  }
}

void SceneManager::Activate(int buildIndex) {
  Engine& e = Engine::Get();
  // The old scene goes completely before anything of the new one exists.
  std::vector<int> loaded;
  // Collects the distinct scene indices first, so nothing is destroyed while the object list is
  // being walked. Persistent objects are passed over.
  for (const auto& o : e.objects())
    if (o->sceneIndex() != kPersistentScene && std::find(loaded.begin(), loaded.end(), o->sceneIndex()) == loaded.end())
      loaded.push_back(o->sceneIndex());
  for (int s : loaded) e.DestroySceneObjects(s);
  // Set before the builder runs, so code called from it already sees the new scene as active.
  active_ = {scenes_[static_cast<std::size_t>(buildIndex)].name, buildIndex};
  e.BeginBuild();
  scenes_[static_cast<std::size_t>(buildIndex)].builder();
  e.EndBuild();
}

}  // namespace engine
