// The authored layout of one level, as read from content/levels/*.json, and its strict loader.
//
// A level file is one JSON object. Positions are world units, rotations Euler degrees (both
// [x, y, z]); the spots of a stop, station or spawner are local to that thing's own placement.
//   {"name": "Meadow", "cars": 2, "theme": 0, "startOffset": [0, 6, -10], "endOffset": [0, 8, 12],
//    "tracks": [{"name": "main", "points": [[0,0,0], [0,0,40], ...]}, {"name": "bridge", ...}],
//    "direction": "forward|backward",            optional; must agree with the level's row
//    "startPosition": 0.0,                       optional, 0..1 along the first track
//    "startPoint": {...}, "endPoint": {...},     optional markers: {"position", "rotation"}
//    "startSpawner": {"position", "rotation", "spots": [[x,y,z], ...]},
//    "zones": [{"kind": "TopDown|Left|Right|Up", "position", "rotation", "length": 12, "track": "main"}],
//    "hurdles": [{"position", "rotation", "size": [w, h, d], "track": "main"}],
//    "cameraTriggers": [{"position", "rotation", "camera": "coasterLoop", "track": "main"}],
//    "busStops": [{"position", "rotation", "spawnPoints": [...]}],
//    "dropStations": [{"position", "rotation", "spawnPoints": [...]}],
//    "payZones": [{"kind": "Track|World", "position", "rotation", "price": 30, "save": "L1Bridge",
//                  "unlocks": "bridge"}],                   unlocks: Track zones only, a track name
//    "junctions": [{"track": "main", "point": 3, "to": "bridge", "toPoint": 0}],
//    "endTrigger": {"position", "rotation"},
//    "endSpawner": {"position", "rotation", "spots": [...], "flags": [...]}}
// Every list but "tracks" may be left out (empty); "rotation" may be left out (no rotation).
// "track" (optional) lays a zone, hurdle or camera trigger on another track than the level's own;
// it is switched on with that track. A level has at most one Track pay zone (one track manager).
// A junction onto the track a pay zone unlocks, or back off it, opens when the zone is paid off;
// any other junction is open from the start.
// Unknown fields are refused, so a misspelt key never silently falls back to a default. Every
// number is checked against the range in LevelLimits, so a level that loads can be built and
// played in bounded time and memory.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.hpp"
#include "engine/spline/spline.hpp"
#include "game/passengers/zone_rules.hpp"

namespace content {

// What one level may hold. A level file outside these is refused with its field and value.
struct LevelLimits {
  static constexpr float kMaxCoordinate = 2000.0f;   // |x|, |y|, |z| of every position, point, offset
  static constexpr float kMaxDegrees = 3600.0f;      // |x|, |y|, |z| of every rotation
  static constexpr float kMaxExtent = 500.0f;        // a zone's length, a hurdle's side
  static constexpr double kMaxTrackLength = 20000.0;  // along one track, world units
  static constexpr int kMaxTracks = 16;
  static constexpr int kMaxTrackPoints = 1000;
  static constexpr int kMaxItems = 256;  // entries of any other list (zones, stops, spots, ...)
  static constexpr int kMaxPrice = 1'000'000;
  static constexpr std::size_t kMaxNameBytes = 64;  // names, save stems; printable ASCII
  // "cars" runs from 1 to the coaster cars the scene has; "theme" indexes the theme table.
  static int MaxCars();
  static int ThemeCount();
};

struct Placement {
  engine::Vec3 position{0.0f};
  engine::Vec3 rotation{0.0f};  // Euler degrees
  // For things laid across a track: where the position falls on it (0..1), worked out once by
  // LevelLibrary so that building the scene again needs no search along the track; -1: not known.
  double percent = -1.0;
};

struct TrackLayout {
  std::string name;
  std::vector<engine::Vec3> points;  // at least two
  // The curve through the points, built once by LevelLibrary; every build of the scene shares its
  // tables. Empty for a layout that did not come through the library.
  engine::Spline curve;
};

// A level file lays the four speed kinds; hurdles are laid apart.
using SpeedZoneKind = ZoneType;

struct SpeedZoneLayout {
  Placement at;
  SpeedZoneKind kind = SpeedZoneKind::TopDown;
  float length = 0.0f;  // along the zone's forward axis
  std::string track;    // empty: the level's own track
};

struct HurdleLayout {
  Placement at;
  engine::Vec3 size{1.0f};
  std::string track;  // empty: the level's own track
};

struct CameraTriggerLayout {
  Placement at;
  int camera = 0;     // a camera state by its number (see CameraStateName)
  std::string track;  // empty: the level's own track
};

// A bus stop or a drop station: the trigger and the row of points passengers stand at.
struct StationLayout {
  Placement at;
  std::vector<engine::Vec3> spawnPoints;  // local to the station
};

enum class PayZoneKind { Track, World };

// The way a level's own track is driven, which its row of the table decides (RunsBackward).
enum class LevelDirection { Forward, Backward };

struct PayZoneLayout {
  Placement at;
  PayZoneKind kind = PayZoneKind::Track;
  int price = 0;
  std::string save;     // the zone's key stem in the store
  std::string unlocks;  // Track zones: the track that opens
};

// A bridge from a point of one track onto a point of another.
struct JunctionLayout {
  std::string track;
  int point = 0;
  std::string to;
  int toPoint = 0;
};

struct SpawnerLayout {
  Placement at;
  std::vector<engine::Vec3> spots;  // one per rider, local to the spawner
  std::vector<engine::Vec3> flags;  // end spawner: one per landing spot, local to the spawner
};

struct LevelLayout {
  std::string file;  // the file it came from, for messages
  std::string name;
  int cars = 1;   // coaster cars switched on; two riders each
  int theme = 0;  // index into the theme table
  engine::Vec3 startOffset{0.0f};
  engine::Vec3 endOffset{0.0f};
  std::vector<TrackLayout> tracks;  // tracks[0] is the level's own track
  std::optional<LevelDirection> direction;  // as the file says it, if it does
  float startPosition = 0.0f;
  std::optional<Placement> startPoint, endPoint;
  SpawnerLayout startSpawner;
  std::vector<SpeedZoneLayout> zones;
  std::vector<HurdleLayout> hurdles;
  std::vector<CameraTriggerLayout> cameraTriggers;
  std::vector<StationLayout> busStops;
  std::vector<StationLayout> dropStations;
  std::vector<PayZoneLayout> payZones;
  std::vector<JunctionLayout> junctions;
  Placement endTrigger;
  SpawnerLayout endSpawner;

  int riders() const { return cars * 2; }
  // The track of this name, or null.
  const TrackLayout* FindTrack(std::string_view trackName) const;
};

struct LevelLoadResult {
  std::optional<LevelLayout> level;
  std::string error;  // when level is empty: "file: field.path: what is wrong"
};

// Parses and checks one level file. file names the file in the error line.
LevelLoadResult LoadLevel(std::string_view file, std::string_view text);

inline const char* SpeedZoneKindName(SpeedZoneKind kind) { return zone_rules::Name(kind); }
const char* PayZoneKindName(PayZoneKind kind);
// The camera states a camera trigger may name, in their numeric order ("MainMenu" is 0).
const char* CameraStateName(int camera);
inline constexpr int kCameraStateCount = 14;

}  // namespace content
