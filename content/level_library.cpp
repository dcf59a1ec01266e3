#include "content/level_library.hpp"

#include <cassert>
#include <cstdio>
#include <map>

#include "engine/core/outside_text.hpp"

#include "engine/spline/spline.hpp"
#include "game/flow/level_manager.hpp"

namespace content {

namespace {

// Each track's curve, built here once for every build of the scene, and where each thing laid
// across a track falls on it, as the built scene's track will have it (the level's tracks stand
// untransformed at the origin).
void PlaceOnTracks(LevelLayout& level) {
  std::map<std::string, engine::Spline, std::less<>> curves;
  for (auto& t : level.tracks) {
    t.curve = engine::Spline(t.points);
    curves.emplace(t.name, t.curve);
  }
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

// "level_07.json" -> 7; anything else (a test's own file names) -> 0.
int TableNumber(std::string_view name) {
  constexpr std::string_view kStem = "level_", kEnd = ".json";
  if (!name.starts_with(kStem) || !name.ends_with(kEnd)) return 0;
  const std::string_view digits = name.substr(kStem.size(), name.size() - kStem.size() - kEnd.size());
  if (digits.empty() || digits.size() > 4) return 0;
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

// Stored level numbers index the table, so a missing or renamed file must not shift the levels
// after it: the numbered files run 1, 2, 3... in order, without a gap.
std::string CheckContiguous(std::span<const EmbeddedFile> files) {
  int expected = 1;
  for (const auto& file : files) {
    const int n = TableNumber(file.name);
    if (n == 0) continue;
    if (n != expected) {
      char want[32];
      std::snprintf(want, sizeof want, "level_%02d.json", expected);
      return "levels: " + engine::OutsideText(file.name) + " is level " + std::to_string(n) + " of the table, but " +
             want + " is missing before it; the table must run from level_01.json without a gap";
    }
    ++expected;
  }
  return {};
}

}  // namespace

bool LevelLibrary::Load(std::span<const EmbeddedFile> files) {
  levels_.clear();
  error_.clear();
  if (files.empty()) {
    error_ = "levels: no level files were embedded";
    return false;
  }
  if (std::string gap = CheckContiguous(files); !gap.empty()) {
    error_ = std::move(gap);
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
