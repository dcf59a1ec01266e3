// The store in one file per profile. Saves are atomic and durable: the text goes to "<file>.tmp"
// in the same folder, is synced to the disk, renamed over the file, and the folder is synced, so a
// killed process or a power cut leaves either the old or the new store, never a mix, and a save
// that returned is on the disk. Write waits for the disk, so the store calls it off the frame.
// Unusable files are renamed to "<file>.damaged" (".damaged.2", ...). Only a regular file of at
// most kMaxStoreBytes is read. The folder must exist; choosing and creating it is the app's business.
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
  bool WaitsOnTheDisk() const override { return true; }

 private:
  std::filesystem::path path_;
};

}  // namespace engine
