#include "content/level_library.hpp"

#include <cassert>
#include <map>

namespace content {

bool LevelLibrary::Load(std::span<const EmbeddedFile> files) {
  levels_.clear();
  error_.clear();
  if (files.empty()) {
    error_ = "levels: no level files were embedded";
    return false;
  }
  std::vector<LevelLayout> loaded;
  std::map<std::string, std::string, std::less<>> stemOwners;  // save stem -> file
  for (const auto& file : files) {
    LevelLoadResult result = LoadLevel(file.name, file.text);
    if (!result.level) {
      error_ = std::move(result.error);
      return false;
    }
    const auto& zones = result.level->payZones;
    for (std::size_t i = 0; i < zones.size(); ++i) {
      const auto [owner, fresh] = stemOwners.emplace(zones[i].save, std::string(file.name));
      if (!fresh) {
        error_ = std::string(file.name) + ": payZones[" + std::to_string(i) + "].save: '" + zones[i].save +
                 "' is already used by " + owner->second;
        return false;
      }
    }
    loaded.push_back(std::move(*result.level));
  }
  levels_ = std::move(loaded);
  return true;
}

const LevelLayout& LevelLibrary::at(int index) const {
  assert(index >= 0 && index < count());
  return levels_[static_cast<std::size_t>(index)];
}

const LevelLayout* LevelLibrary::FindFile(std::string_view file) const {
  for (const auto& level : levels_)
    if (level.file == file) return &level;
  return nullptr;
}

}  // namespace content
