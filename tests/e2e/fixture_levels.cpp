/*
 * Builds small levels as JSON text in memory and hands them out as if they were embedded level
 * files. Each text is joined from Head, which opens the object, the level's own fields, and Ends,
 * which closes it, so the pieces only parse in that order. Files holds the finished strings, and
 * FixtureLevelFiles returns a view of the one instance.
 */
#include "tests/e2e/fixture_levels.hpp"

#include <string>
#include <vector>

namespace holdline::e2e {

namespace {

// What every fixture level shares: six riders' worth of start and landing spots, and the end of
// the track at z = end.
std::string Ends(const char* end) {
  // The last two braces close endSpawner and then the level object itself, so nothing may follow
  // this piece. The end value is pasted in as text and places both the trigger and the landing
  // spots.
  return std::string(R"("startSpawner": {"position": [3, 0, 2],
                        "spots": [[0,0,0],[0,0,1],[0,0,2],[0,0,3],[0,0,4],[0,0,5]]},
      "endTrigger": {"position": [0, 0, )") +
         end + R"(]},
      "endSpawner": {"position": [4, 0, )" + end + R"(],
                     "spots": [[0,0,0],[1,0,0],[2,0,0],[3,0,0],[4,0,0],[5,0,0]],
                     "flags": [[0,0,1],[1,0,1],[2,0,1],[3,0,1],[4,0,1],[5,0,1]]}})";
}

// The opening of a level file up to its own fields.
std::string Head(const char* name, int cars, int theme) {
  // The object is left open after a trailing comma, so another field must follow. The name is
  // inserted without escaping and must not contain quotes.
  return std::string(R"({"name": ")") + name + R"(", "cars": )" + std::to_string(cars) + R"(, "theme": )" +
         std::to_string(theme) + R"(, "startOffset": [0, 6, -10], "endOffset": [0, 8, 12],)";
}

constexpr const char* kStraight = R"("tracks": [{"name": "main", "points": [[0, 0, 0], [0, 0, 150], [0, 0, 300]]}],)";

struct Files {
  std::vector<std::string> names, texts;
  std::vector<content::EmbeddedFile> files;

  // The order of the calls is the order of the levels, which tests select by number: the TopDown
  // drop is added third and shows as "Level 03". Add new levels at the end to keep those numbers.
  Files() {
    Add("e2e_finish_line.json",
        Head("Finish line", 1, 0) +
            R"("tracks": [{"name": "main", "points": [[0, 0, 0], [0, 0, 60], [0, 0, 120]]}],)" + Ends("110"));
    Add("e2e_left_bend.json", Head("Left bend", 3, 1) + kStraight +
                                  R"("zones": [{"kind": "Left", "position": [0, 0, 150], "length": 12}],)" +
                                  Ends("290"));
    Add("e2e_topdown_drop.json", Head("TopDown drop", 3, 2) + kStraight +
                                     R"("zones": [{"kind": "TopDown", "position": [0, 0, 120], "length": 16}],)" +
                                     Ends("290"));
    Add("e2e_stops.json",
        Head("Stops", 1, 3) + kStraight +
            R"("busStops": [{"position": [0, 0, 40],
                             "spawnPoints": [[5,0,-3], [5,0,-1], [5,0,1], [5,0,3], [7,0,-1], [7,0,1]]}],
               "dropStations": [{"position": [0, 0, 120],
                                 "spawnPoints": [[-5,0,-3], [-5,0,-1], [-5,0,1], [-5,0,3], [-7,0,0], [-7,0,2]]}],)" +
            Ends("290"));
    Add("e2e_world_gate.json",
        Head("World gate", 1, 0) + kStraight +
            R"("payZones": [{"kind": "World", "position": [0, 0, 60], "price": 3, "save": "E2EWorldGate"}],)" +
            Ends("290"));
    // The junction joins point 2 of main to point 0 of bridge, both at z = 300, so the path has no
    // gap. The name under unlocks must match the second track's name.
    Add("e2e_toll_bridge.json",
        Head("Toll bridge", 1, 1) +
            R"("tracks": [{"name": "main", "points": [[0, 0, 0], [0, 0, 150], [0, 0, 300]]},
                          {"name": "bridge", "points": [[0, 0, 300], [0, 1, 330], [0, 0, 360]]}],
               "payZones": [{"kind": "Track", "position": [0, 0, 60], "price": 5, "save": "E2ETollBridge",
                             "unlocks": "bridge"}],
               "junctions": [{"track": "main", "point": 2, "to": "bridge", "toPoint": 0}],)" +
            Ends("290"));
    Add("e2e_right_bend.json", Head("Right bend", 3, 2) + kStraight +
                                   R"("zones": [{"kind": "Right", "position": [0, 0, 150], "length": 12}],)" +
                                   Ends("290"));
    Add("e2e_up_hill.json", Head("Up hill", 3, 3) + kStraight +
                                R"("zones": [{"kind": "Up", "position": [0, 0, 150], "length": 12}],)" +
                                Ends("290"));
    // Starting at position 1.0 with the end trigger at z = 10 makes the run go from the far end
    // towards the first point.
    Add("e2e_backwards.json",
        Head("Backwards", 1, 0) +
            R"("tracks": [{"name": "main", "points": [[0, 0, 0], [0, 0, 60], [0, 0, 120]]}], "startPosition": 1.0,)" +
            Ends("10"));
    Add("e2e_hurdle.json",
        Head("Hurdle", 3, 0) + kStraight + R"("startPosition": 1.0,
               "hurdles": [{"position": [0, 0, 150], "size": [3, 0.6, 0.6]}],)" +
            Ends("10"));
    // Entries are made after the last Add, when the string vectors have stopped growing and can no
    // longer move their contents.
    for (std::size_t i = 0; i < names.size(); ++i) files.push_back({names[i], texts[i]});
  }
  void Add(std::string name, std::string text) {
    names.push_back(std::move(name));
    texts.push_back(std::move(text));
  }
};

}  // namespace

// The static is built on the first call and lasts until the program exits, so the returned span
// stays valid for its callers.
std::span<const content::EmbeddedFile> FixtureLevelFiles() {
  static const Files files;
  return files.files;
}

}  // namespace holdline::e2e
