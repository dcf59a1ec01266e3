// Where the player's profile lives between runs: one store file in a data folder chosen by
//   1. the --data flag, else 2. $HOLDLINE_DATA, else 3. $XDG_DATA_HOME/holdline (absolute paths
//   only, as the XDG rules say), else 4. $HOME/.local/share/holdline, else 5. ./holdline-data.
// Empty variables count as unset.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace engine {
class PrefsStore;
}

#include "engine/prefs/prefs_backend.hpp"

namespace content {

using EnvReader = std::function<const char*(const char*)>;

// The data folder (see above). env defaults to the process environment.
std::filesystem::path ChooseProfileFolder(std::string_view dataFlag, const EnvReader& env = {});

// The store file inside a data folder.
std::filesystem::path ProfileStoreFile(const std::filesystem::path& folder);

// Why the folder cannot hold the store (made when missing; must be a writable folder), or empty.
std::string ProfileFolderProblem(const std::filesystem::path& folder);

// The store file of a profile folder as the store's back end; the folder is made when missing.
// Null (logged) when it cannot be made: the store then stays in memory and nothing is kept.
std::unique_ptr<engine::PrefsBackend> OpenProfileBackend(const std::filesystem::path& folder);

// Creates the folder if needed and makes the store persistent in its file. When the folder cannot
// be made, logs one line and keeps the store in memory on an UnsavedProfileBackend (the run goes
// on, nothing is kept, the home screen says so); false then.
bool OpenProfile(engine::PrefsStore& store, const std::filesystem::path& folder);

// The store's back end when the player's folder cannot be used: the text stays in memory, and
// the game can tell that progress is not being saved (a plain memory store, as in tests and the
// balance runs, says nothing). `problem` is why, for whoever asks.
class UnsavedProfileBackend final : public engine::PrefsBackend {
 public:
  explicit UnsavedProfileBackend(std::string problem) : problem_(std::move(problem)) {}
  const std::string& problem() const { return problem_; }

  std::string Describe() const override { return "memory (progress is not being saved)"; }
  engine::PrefsReadResult Read() override { return memory_.Read(); }
  engine::PrefsIoResult Write(std::string_view text) override { return memory_.Write(text); }
  engine::PrefsIoResult SetAside() override { return memory_.SetAside(); }

 private:
  std::string problem_;
  engine::MemoryPrefsBackend memory_;
};

// Whether the running engine's store keeps nothing between runs because the player's folder
// could not be used (its back end is an UnsavedProfileBackend).
bool ProgressIsNotSaved();

}  // namespace content
