// Every level of the game, loaded and checked at start-up. A library that fails to load holds
// no levels and one error line naming the file and the field; the app prints it and stops.
//
//   content::LevelLibrary levels;
//   if (!levels.LoadEmbedded()) { std::fprintf(stderr, "%s\n", levels.error().c_str()); return 1; }
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content/embedded_levels.hpp"
#include "content/level_data.hpp"

namespace content {

class LevelLibrary {
 public:
  // Loads the files in the given order; stops at the first bad one. Pay-zone save stems must be
  // unique across all files, since they are keys of one store.
  [[nodiscard]] bool Load(std::span<const EmbeddedFile> files);
  // Loads the files embedded in the binary (sorted by name).
  [[nodiscard]] bool LoadEmbedded() { return Load(EmbeddedLevels()); }

  bool ok() const { return error_.empty() && !levels_.empty(); }
  const std::string& error() const { return error_; }
  int count() const { return static_cast<int>(levels_.size()); }
  const std::vector<LevelLayout>& levels() const { return levels_; }
  // index must be in 0..count()-1.
  const LevelLayout& at(int index) const;
  // The level loaded from this file name, or null.
  const LevelLayout* FindFile(std::string_view file) const;

 private:
  std::vector<LevelLayout> levels_;
  std::string error_;
};

}  // namespace content
