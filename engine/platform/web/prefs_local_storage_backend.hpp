// The store in the browser's local storage (the web build's). The whole store's text lives
// under one key; a save replaces it in one setItem, which the browser applies whole or not at all. Unusable data is moved to "<key>.damaged" (".damaged.2", ...).
// Local storage can be missing or refused (private modes, storage switched off, a full quota):
// reads then report it unreadable and writes fail, so the store logs once and runs from memory.
#pragma once

#include <string>

#include "engine/prefs/prefs_backend.hpp"

namespace engine {

// Why this page cannot use local storage at all (missing, or refused: storage switched off), or
// empty. A full quota is no such reason: the store keeps trying as room comes back.
std::string LocalStorageProblem();

class LocalStoragePrefsBackend final : public PrefsBackend {
 public:
  // key: the program's own, e.g. "mygame.prefs". An empty key reads as unreadable and
  // refuses writes, so the store runs from memory and says why.
  explicit LocalStoragePrefsBackend(std::string key);

  const std::string& key() const { return key_; }

  std::string Describe() const override;
  PrefsReadResult Read() override;
  PrefsIoResult Write(std::string_view text) override;
  PrefsIoResult SetAside() override;

 private:
  std::string key_;
};

}  // namespace engine
