#include "content/level_library.hpp"

#include <cassert>
#include <map>

#include "engine/spline/spline.hpp"
#include "game/flow/level_manager.hpp"

namespace content {

namespace {

// Where each thing laid across a track falls on it, as the built scene's track will have it (the
// level's tracks stand untransformed at the origin).
void PlaceOnTracks(LevelLayout& level) {
  std::map<std::string, engine::Spline, std::less<>> curves;
  for (const auto& t : level.tracks) curves.emplace(t.name, engine::Spline(t.points));
  const engine::Spline& own = curves.at(level.tracks.front().name);
  const auto place = [&](Placement& at, const std::string& track) {
    const auto it = track.empty() ? curves.end() : curves.find(track);
    at.percent = (it == curves.end() ? own : it->second).Project(at.position);
  };
  for (auto& z : level.zones) place(z.at, z.track);
  for (auto& h : level.hurdles) place(h.at, h.track);
  for (auto& c : level.cameraTriggers) place(c.at, c.track);
  for (auto& s : level.busStops) place(s.at, {});
  for (auto& s : level.dropStations) place(s.at, {});
  for (auto& p : level.payZones) place(p.at, {});
  place(level.endTrigger, {});
}

}  // namespace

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
    const int row = static_cast<int>(loaded.size());
    if (const auto said = result.level->direction; said && (*said == LevelDirection::Backward) != RunsBackward(row)) {
      error_ = std::string(file.name) + ": direction: '" + (RunsBackward(row) ? "forward" : "backward") +
               "' but row " + std::to_string(row) + " of the table runs its track " +
               (RunsBackward(row) ? "backwards" : "forwards");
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
    PlaceOnTracks(*result.level);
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
