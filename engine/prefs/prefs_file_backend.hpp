// The store in one file per profile. Saves are atomic: the text goes to "<file>.tmp" in the same
// folder and is renamed over the file, so a killed process leaves either the old or the new store,
// never a mix; the kernel holds the renamed text whatever becomes of the process. Write does not
// wait for the disk: Sync (the store calls it on Save and at shutdown) flushes the file and its
// folder, for a power cut. Unusable files are renamed to "<file>.damaged" (".damaged.2", ...).
// Only a regular file of at most kMaxStoreBytes is read. The folder must exist; choosing and creating it is the app's business.
#pragma once

#include <filesystem>

#include "engine/prefs/prefs_backend.hpp"

namespace engine {

class FilePrefsBackend final : public PrefsBackend {
 public:
  // A store file larger than this is not read (and counts as damaged); the game's own stays far below.
  static constexpr std::size_t kMaxStoreBytes = 4u << 20;

  explicit FilePrefsBackend(std::filesystem::path path);

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path TempPath() const;

  std::string Describe() const override;
  PrefsReadResult Read() override;
  PrefsIoResult Write(std::string_view text) override;
  PrefsIoResult SetAside() override;
  void Sync() override;

 private:
  std::filesystem::path path_;
};

}  // namespace engine
