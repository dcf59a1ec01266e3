/*
 * Reads a level's JSON text into a LevelLayout, or gives one error line that names the file and
 * the field. LoadLevel parses the text, then ReadLevel takes the fields through ObjectReader,
 * which notes the keys asked for so that Finish can refuse the rest. The small readers check type
 * and range as they go and throw FieldError at the first problem; LoadLevel catches it and adds
 * the file name. Order matters: the tracks are read before the zones, hurdles, triggers and
 * junctions that name them.
 */
#include "content/level_data.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <set>

#include "content/tuning/look_tuning.hpp"
#include "content/tuning/tuning.hpp"
#include "engine/core/outside_text.hpp"

namespace content {

namespace {

using Json = nlohmann::json;

// A name's place in this table is the camera number a level stores: "Running" is 1. ReadName turns
// the name into the number and CameraStateName turns it back, so reordering changes what the
// numbers mean, and the spellings must match the level files exactly.
constexpr std::array<const char*, kCameraStateCount> kCameraStates = {
    "MainMenu",    "Running",     "FinalMomentum",     "Falling",        "Complete",
    "Fail",        "coasterLoop", "smallHills",        "smallHills90",   "smallHills180",
    "EndPoint180", "EndPoints90", "EndPointsMinius90", "EndPointsRevrse"};

// A problem at a field; the loader turns it into the one error line.
struct FieldError {
  // Where in the document, as in "tracks[0].points[2][1]".
  std::string path;
  std::string message;
};

// Being noreturn, it lets ReadName end in a call to it without returning a value.
[[noreturn]] void Fail(const std::string& path, std::string message) {
  throw FieldError{path, std::move(message)};
}

// The top-level object has an empty path, so its fields get no leading dot: "" and "name" give
// "name", "zones[2]" and "length" give "zones[2].length".
std::string Join(const std::string& path, std::string_view key) {
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}
std::string Index(const std::string& path, std::size_t i) { return path + "[" + std::to_string(i) + "]"; }

// Integers are tested first because is_number holds for them too.
const char* TypeName(const Json& j) {
  if (j.is_number_integer()) return "an integer";
  if (j.is_number()) return "a number";
  return j.type_name();  // "object", "array", "string", "boolean", "null"
}

// One JSON object being read: every field read is ticked off, and Finish refuses the rest.
class ObjectReader {
 public:
  ObjectReader(const Json& j, std::string path) : j_(j), path_(std::move(path)) {
    if (!j_.is_object())
      Fail(path_.empty() ? "(top level)" : path_, std::string("expected an object, found ") + TypeName(j_));
  }

  const std::string& path() const { return path_; }
  std::string PathOf(std::string_view key) const { return Join(path_, key); }

  bool Has(std::string_view key) const { return j_.contains(key); }

  // Marks the key as read and returns its value, whose type is still for the caller to check.
  const Json& Required(std::string_view key) {
    seen_.insert(std::string(key));
    const auto it = j_.find(key);
    if (it == j_.end()) Fail(PathOf(key), "missing");
    return *it;
  }
  // Null means the key is absent. A key written with the value null is still returned, and the
  // type check of the reader it goes to then refuses it.
  const Json* Optional(std::string_view key) {
    seen_.insert(std::string(key));
    const auto it = j_.find(key);
    return it == j_.end() ? nullptr : &*it;
  }

  // Refuses any field that was not read.
  void Finish() const {
    // Call it after the last field is read, or known fields would count as unknown. It is what
    // catches a misspelt optional field: "rotaton" is reported instead of being taken as no
    // rotation.
    for (auto it = j_.begin(); it != j_.end(); ++it)
      if (!seen_.count(it.key())) Fail(PathOf(engine::OutsideText(it.key())), "unknown field");
  }

 private:
  const Json& j_;
  std::string path_;
  std::set<std::string, std::less<>> seen_;
};

// Goes by how the number is written: 3 passes, 3.0 is refused.
int ReadInt(const Json& j, const std::string& path) {
  if (!j.is_number_integer()) Fail(path, std::string("expected an integer, found ") + TypeName(j));
  const auto v = j.get<std::int64_t>();
  if (v < INT32_MIN || v > INT32_MAX) Fail(path, "integer out of range");
  return static_cast<int>(v);
}

int ReadIntAtLeast(const Json& j, const std::string& path, int least) {
  const int v = ReadInt(j, path);
  if (v < least) Fail(path, "expected at least " + std::to_string(least) + ", found " + std::to_string(v));
  return v;
}

// Both ends are included.
int ReadIntIn(const Json& j, const std::string& path, int least, int most) {
  const int v = ReadIntAtLeast(j, path, least);
  if (v > most)
    Fail(path, "expected " + std::to_string(least) + " to " + std::to_string(most) + ", found " + std::to_string(v));
  return v;
}

std::string NumberText(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// A number within -most..most.
float ReadFloat(const Json& j, const std::string& path, float most) {
  if (!j.is_number()) Fail(path, std::string("expected a number, found ") + TypeName(j));
  const double v = j.get<double>();
  // Tested as a double, before the cast, so that narrowing to float can't overflow.
  if (!std::isfinite(v) || std::abs(v) > static_cast<double>(most))
    Fail(path, "expected -" + NumberText(most) + " to " + NumberText(most) + ", found " + NumberText(v));
  return static_cast<float>(v);
}

// Names end up in log lines and store keys: short, printable, no quotes or backslashes.
std::string ReadString(const Json& j, const std::string& path) {
  if (!j.is_string()) Fail(path, std::string("expected a string, found ") + TypeName(j));
  std::string s = j.get<std::string>();
  if (s.empty()) Fail(path, "expected a non-empty string");
  // Bytes from 0x80 up fail whether char is signed or not: signed they are negative and below
  // 0x20, unsigned they are above 0x7F. So UTF-8 letters are refused.
  const bool printable = std::all_of(s.begin(), s.end(), [](char c) {
    return c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '\'';
  });
  if (s.size() > LevelLimits::kMaxNameBytes || !printable)
    Fail(path, "expected up to " + std::to_string(LevelLimits::kMaxNameBytes) +
                   " printable ASCII characters without quotes, found " + engine::QuotedOutsideText(s));
  return s;
}

// most bounds each coordinate both ways; rotations and sizes pass their own limit.
engine::Vec3 ReadVec3(const Json& j, const std::string& path, float most = LevelLimits::kMaxCoordinate) {
  if (!j.is_array() || j.size() != 3) Fail(path, "expected [x, y, z]");
  return {ReadFloat(j[0], Index(path, 0), most), ReadFloat(j[1], Index(path, 1), most),
          ReadFloat(j[2], Index(path, 2), most)};
}

// Hands the same array back so that a call can wrap Required. The length is checked before any
// entry is read.
const Json& ReadArray(const Json& j, const std::string& path, int most = LevelLimits::kMaxItems) {
  if (!j.is_array()) Fail(path, std::string("expected an array, found ") + TypeName(j));
  if (j.size() > static_cast<std::size_t>(most))
    Fail(path, "expected at most " + std::to_string(most) + " entries, found " + std::to_string(j.size()));
  return j;
}

// least and most bound the number of points, not their coordinates, which keep ReadVec3's default
// limit.
std::vector<engine::Vec3> ReadPoints(const Json& j, const std::string& path, std::size_t least,
                                     int most = LevelLimits::kMaxItems) {
  ReadArray(j, path, most);
  if (j.size() < least)
    Fail(path, "expected at least " + std::to_string(least) + " points, found " + std::to_string(j.size()));
  std::vector<engine::Vec3> points;
  points.reserve(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) points.push_back(ReadVec3(j[i], Index(path, i)));
  return points;
}

// The index of the matching name is cast to Enum, so names must stand in the order of the enum's
// values. With Enum = int the index itself comes back. The match is exact, including case.
template <class Enum, std::size_t N>
Enum ReadName(const Json& j, const std::string& path, const std::array<const char*, N>& names) {
  std::string expected = "expected one of ";
  for (std::size_t i = 0; i < N; ++i) expected += (i ? ", " : "") + std::string(names[i]);
  if (!j.is_string()) Fail(path, expected);
  const auto& s = j.get_ref<const std::string&>();
  for (std::size_t i = 0; i < N; ++i)
    if (s == names[i]) return static_cast<Enum>(i);
  Fail(path, expected);
}

// "position" (required) and "rotation" (optional) of an object being read.
Placement ReadPlacement(ObjectReader& r) {
  // Doesn't call Finish, because the same object usually has more fields for the caller to read.
  Placement p;
  p.position = ReadVec3(r.Required("position"), r.PathOf("position"));
  if (const Json* rot = r.Optional("rotation"))
    p.rotation = ReadVec3(*rot, r.PathOf("rotation"), LevelLimits::kMaxDegrees);
  return p;
}

// For an object that holds a placement and nothing else: any other field is refused.
Placement ReadPlacementObject(const Json& j, const std::string& path) {
  ObjectReader r(j, path);
  Placement p = ReadPlacement(r);
  r.Finish();
  return p;
}

// Reads an optional list of objects, one reader per element.
template <class T, class ReadOne>
std::vector<T> ReadList(ObjectReader& r, std::string_view key, ReadOne&& readOne) {
  // A missing list is the same as an empty one.
  std::vector<T> out;
  const Json* list = r.Optional(key);
  if (!list) return out;
  const std::string path = r.PathOf(key);
  ReadArray(*list, path);
  out.reserve(list->size());
  for (std::size_t i = 0; i < list->size(); ++i) {
    ObjectReader item((*list)[i], Index(path, i));
    out.push_back(readOne(item));
    // Comes after readOne, which by then has asked for the element's fields, so leftovers are
    // unknown ones.
    item.Finish();
  }
  return out;
}

StationLayout ReadStation(ObjectReader& r) {
  StationLayout s;
  s.at = ReadPlacement(r);
  // A station needs at least one spawn point.
  s.spawnPoints = ReadPoints(r.Required("spawnPoints"), r.PathOf("spawnPoints"), 1);
  return s;
}

// There must be a spot for each rider, and with withFlags a flag for each spot; spare ones are
// allowed. Without withFlags the flags are not asked for, so Finish refuses a "flags" field as
// unknown.
SpawnerLayout ReadSpawner(const Json& j, const std::string& path, bool withFlags, int riders) {
  ObjectReader r(j, path);
  SpawnerLayout s;
  s.at = ReadPlacement(r);
  s.spots = ReadPoints(r.Required("spots"), r.PathOf("spots"), 0);
  // With 4 riders, 3 spots fail as "3 spots for 4 riders".
  if (static_cast<int>(s.spots.size()) < riders)
    Fail(r.PathOf("spots"),
         std::to_string(s.spots.size()) + " spots for " + std::to_string(riders) + " riders");
  if (withFlags) {
    s.flags = ReadPoints(r.Required("flags"), r.PathOf("flags"), 0);
    if (s.flags.size() < s.spots.size())
      Fail(r.PathOf("flags"),
           std::to_string(s.flags.size()) + " flags for " + std::to_string(s.spots.size()) + " spots");
  }
  r.Finish();
  return s;
}

// Fills the level in an order the checks depend on: the cars come before the calls to riders(),
// and the tracks before whatever looks up a track by name.
LevelLayout ReadLevel(const Json& root) {
  ObjectReader r(root, "");
  LevelLayout level;
  level.name = ReadString(r.Required("name"), "name");
  level.cars = ReadIntIn(r.Required("cars"), "cars", 1, LevelLimits::MaxCars());
  level.theme = ReadIntIn(r.Required("theme"), "theme", 0, LevelLimits::ThemeCount() - 1);
  level.startOffset = ReadVec3(r.Required("startOffset"), "startOffset");
  level.endOffset = ReadVec3(r.Required("endOffset"), "endOffset");

  const Json& tracks = ReadArray(r.Required("tracks"), "tracks", LevelLimits::kMaxTracks);
  // The first track is the level's own, and the code below calls tracks.front() without a further
  // test.
  if (tracks.empty()) Fail("tracks", "expected at least one track");
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    ObjectReader t(tracks[i], Index("tracks", i));
    TrackLayout track;
    track.name = ReadString(t.Required("name"), t.PathOf("name"));
    // The track being read isn't in the list yet, so a hit is an earlier one.
    if (level.FindTrack(track.name))
      Fail(t.PathOf("name"), "'" + track.name + "' is used by an earlier track");
    track.points = ReadPoints(t.Required("points"), t.PathOf("points"), 2, LevelLimits::kMaxTrackPoints);
    // The sum of the straight pieces between neighbouring points: (0,0,0), (3,0,4), (3,0,10) gives
    // 5 + 6 = 11. It bounds the whole track, which limits on single coordinates and on the point
    // count don't do tightly.
    double length = 0.0;
    for (std::size_t p = 1; p < track.points.size(); ++p)
      length += static_cast<double>(glm::length(track.points[p] - track.points[p - 1]));
    if (length > LevelLimits::kMaxTrackLength)
      Fail(t.PathOf("points"), "expected a track of at most " + NumberText(LevelLimits::kMaxTrackLength) +
                                   " units, found " + NumberText(length));
    t.Finish();
    level.tracks.push_back(std::move(track));
  }
  static constexpr std::array<const char*, 2> kDirections = {"forward", "backward"};
  if (const Json* d = r.Optional("direction"))
    level.direction = ReadName<LevelDirection>(*d, "direction", kDirections);
  if (const Json* start = r.Optional("startPosition")) {
    // ReadFloat's range is symmetric, so the bounds of 0 and 1, both allowed, need their own test.
    level.startPosition = ReadFloat(*start, "startPosition", LevelLimits::kMaxCoordinate);
    if (level.startPosition < 0.0f || level.startPosition > 1.0f)
      Fail("startPosition", "expected a number from 0 to 1");
  }
  if (const Json* p = r.Optional("startPoint")) level.startPoint = ReadPlacementObject(*p, "startPoint");
  if (const Json* p = r.Optional("endPoint")) level.endPoint = ReadPlacementObject(*p, "endPoint");
  level.startSpawner = ReadSpawner(r.Required("startSpawner"), "startSpawner", false, level.riders());

  // "track": another track of this level to lay a thing on; left out, the level's own.
  const auto readTrack = [&](ObjectReader& o) -> std::string {
    const Json* t = o.Optional("track");
    if (!t) return {};
    std::string name = ReadString(*t, o.PathOf("track"));
    if (!level.FindTrack(name)) Fail(o.PathOf("track"), "no track named '" + name + "'");
    // Naming the first track gives the same empty string as leaving the field out, so the level's
    // own track has one form in the layout.
    return name == level.tracks.front().name ? std::string() : name;
  };

  static constexpr std::array<const char*, 4> kZoneKinds = {"TopDown", "Left", "Right", "Up"};
  level.zones = ReadList<SpeedZoneLayout>(r, "zones", [&](ObjectReader& z) {
    SpeedZoneLayout zone;
    zone.kind = ReadName<SpeedZoneKind>(z.Required("kind"), z.PathOf("kind"), kZoneKinds);
    zone.at = ReadPlacement(z);
    zone.length = ReadFloat(z.Required("length"), z.PathOf("length"), LevelLimits::kMaxExtent);
    // Needed because ReadFloat lets zero and negative numbers through.
    if (zone.length <= 0.0f) Fail(z.PathOf("length"), "expected a length above 0");
    zone.track = readTrack(z);
    return zone;
  });
  level.hurdles = ReadList<HurdleLayout>(r, "hurdles", [&](ObjectReader& h) {
    HurdleLayout hurdle;
    hurdle.at = ReadPlacement(h);
    hurdle.size = ReadVec3(h.Required("size"), h.PathOf("size"), LevelLimits::kMaxExtent);
    if (hurdle.size.x <= 0.0f || hurdle.size.y <= 0.0f || hurdle.size.z <= 0.0f)
      Fail(h.PathOf("size"), "expected every side above 0");
    hurdle.track = readTrack(h);
    return hurdle;
  });
  level.cameraTriggers = ReadList<CameraTriggerLayout>(r, "cameraTriggers", [&](ObjectReader& c) {
    CameraTriggerLayout trigger;
    trigger.at = ReadPlacement(c);
    // Stored as the index in kCameraStates, not as the name.
    trigger.camera = static_cast<int>(ReadName<int>(c.Required("camera"), c.PathOf("camera"), kCameraStates));
    trigger.track = readTrack(c);
    return trigger;
  });
  level.busStops = ReadList<StationLayout>(r, "busStops", ReadStation);
  level.dropStations = ReadList<StationLayout>(r, "dropStations", ReadStation);

  static constexpr std::array<const char*, 2> kPayKinds = {"Track", "World"};
  // These two live outside the lambda because they must last over the whole list of pay zones.
  std::set<std::string, std::less<>> stems;
  bool trackZoneSeen = false;
  level.payZones = ReadList<PayZoneLayout>(r, "payZones", [&](ObjectReader& p) {
    PayZoneLayout zone;
    zone.kind = ReadName<PayZoneKind>(p.Required("kind"), p.PathOf("kind"), kPayKinds);
    zone.at = ReadPlacement(p);
    zone.price = ReadIntIn(p.Required("price"), p.PathOf("price"), 1, LevelLimits::kMaxPrice);
    zone.save = ReadString(p.Required("save"), p.PathOf("save"));
    // insert reports false in second when the name is already there.
    if (!stems.insert(zone.save).second)
      Fail(p.PathOf("save"), "'" + zone.save + "' is used by an earlier pay zone");
    // Asked for before the kind is looked at, so that a World zone with this field gets the
    // message below and not "unknown field".
    const Json* unlocks = p.Optional("unlocks");
    if (zone.kind == PayZoneKind::World) {
      if (unlocks) Fail(p.PathOf("unlocks"), "a World pay zone unlocks no track");
      return zone;
    }
    // World zones have returned by now, so they don't count towards this limit.
    if (trackZoneSeen) Fail(p.PathOf("kind"), "a level has at most one Track pay zone");
    trackZoneSeen = true;
    if (!unlocks) Fail(p.PathOf("unlocks"), "missing");
    zone.unlocks = ReadString(*unlocks, p.PathOf("unlocks"));
    if (!level.FindTrack(zone.unlocks)) Fail(p.PathOf("unlocks"), "no track named '" + zone.unlocks + "'");
    if (zone.unlocks == level.tracks.front().name)
      Fail(p.PathOf("unlocks"), "'" + zone.unlocks + "' is the level's own track");
    return zone;
  });

  level.junctions = ReadList<JunctionLayout>(r, "junctions", [&](ObjectReader& j) {
    JunctionLayout junction;
    // Reads one end of a junction, a track name and an index into its points. The index counts
    // from 0: a track of 5 points takes 0 to 4.
    const auto trackPoint = [&](std::string_view trackKey, std::string_view pointKey, std::string& name,
                                int& point) {
      name = ReadString(j.Required(trackKey), j.PathOf(trackKey));
      const TrackLayout* track = level.FindTrack(name);
      if (!track) Fail(j.PathOf(trackKey), "no track named '" + name + "'");
      point = ReadIntAtLeast(j.Required(pointKey), j.PathOf(pointKey), 0);
      if (point >= static_cast<int>(track->points.size()))
        Fail(j.PathOf(pointKey),
             "track '" + name + "' has " + std::to_string(track->points.size()) + " points");
    };
    trackPoint("track", "point", junction.track, junction.point);
    trackPoint("to", "toPoint", junction.to, junction.toPoint);
    // Comparing names is enough, since track names are unique within a level.
    if (junction.track == junction.to) Fail(j.PathOf("to"), "a junction joins two different tracks");
    return junction;
  });

  level.endTrigger = ReadPlacementObject(r.Required("endTrigger"), "endTrigger");
  level.endSpawner = ReadSpawner(r.Required("endSpawner"), "endSpawner", true, level.riders());
  // Last, once all the top-level fields have been asked for.
  r.Finish();
  return level;
}

// Line and column (from 1) of a byte offset, for parse errors.
std::pair<int, int> LineColumn(std::string_view text, std::size_t byte) {
  byte = std::min(byte, text.size());
  int line = 1, column = 1;
  for (std::size_t i = 0; i < byte; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return {line, column};
}

// A number too large for a double (1e400) is the one thing the parser refuses without a position:
// the line names the number, where it stands and the field before it.
std::string NumberOverflow(std::string_view text, std::string_view what) {
  // The number is taken from between the first pair of single quotes in the exception's message. A
  // message without such a pair is passed on as it is.
  const auto open = what.find('\'');
  const auto close = open == std::string_view::npos ? open : what.find('\'', open + 1);
  if (close == std::string_view::npos) return "not valid JSON (" + engine::OutsideText(what) + ")";
  const std::string_view number = what.substr(open + 1, close - open - 1);
  const std::size_t at = text.find(number);
  std::string where;
  if (at != std::string_view::npos) {
    const auto [line, column] = LineColumn(text, at);
    where = " at line " + std::to_string(line) + ", column " + std::to_string(column);
    // The last key before it: '"key"' then ':'.
    const std::size_t colon = text.rfind(':', at);
    // Goes backwards from the colon: the closing quote of the key, then its opening quote. For
    // "price": 1e400 this finds price. Inside nested arrays it still finds the key before them, as
    // no colon comes between. The test for 0 keeps keyEnd - 1 from wrapping round.
    const std::size_t keyEnd = colon == std::string_view::npos ? colon : text.rfind('"', colon);
    const std::size_t keyStart = keyEnd == std::string_view::npos || keyEnd == 0 ? std::string_view::npos
                                                                                 : text.rfind('"', keyEnd - 1);
    if (keyStart != std::string_view::npos)
      where += " (in " + engine::OutsideText(text.substr(keyStart + 1, keyEnd - keyStart - 1)) + ")";
  }
  return "the number " + engine::OutsideText(number) + where + " is beyond the range of a double";
}

}  // namespace

// Taken from the tuning, so the limits on level files follow a change there.
int LevelLimits::MaxCars() { return tuning::kCoasterCars; }
int LevelLimits::ThemeCount() { return static_cast<int>(look_tuning::kThemes.size()); }

// Null when no track has exactly this name. The pointer goes into the tracks vector, so adding a
// track can make it dangle.
const TrackLayout* LevelLayout::FindTrack(std::string_view trackName) const {
  for (const auto& t : tracks)
    if (t.name == trackName) return &t;
  return nullptr;
}

// Problems in the text come back in result.error, prefixed with file, which serves as a label here
// and is not opened.
LevelLoadResult LoadLevel(std::string_view file, std::string_view text) {
  LevelLoadResult result;
  Json root;
  try {
    // parse_error derives from Json::exception, so its handler has to come first or the position
    // would be lost.
    root = Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    // nlohmann reports the byte just past the offending character.
    const auto [line, column] = LineColumn(text, e.byte > 0 ? e.byte - 1 : 0);
    result.error = std::string(file) + ": not valid JSON at line " + std::to_string(line) + ", column " +
                   std::to_string(column);
    return result;
  } catch (const Json::exception& e) {
    result.error = std::string(file) + ": " + NumberOverflow(text, e.what());
    return result;
  }
  try {
    LevelLayout level = ReadLevel(root);
    // ReadLevel sees only the JSON, so the file name is added here.
    level.file = std::string(file);
    // Reached only when ReadLevel accepted everything; after a throw the partly read level is gone
    // and only the error is set.
    result.level = std::move(level);
  } catch (const FieldError& e) {
    result.error = std::string(file) + ": " + e.path + ": " + e.message;
  }
  return result;
}

const char* PayZoneKindName(PayZoneKind kind) { return kind == PayZoneKind::World ? "World" : "Track"; }

const char* CameraStateName(int camera) {
  // The range is tested on the int, before the cast, since a negative number would turn into a
  // huge index.
  return camera >= 0 && camera < kCameraStateCount ? kCameraStates[static_cast<std::size_t>(camera)] : "?";
}

}  // namespace content
