// The level loader: a good file reads into the layout, each kind of bad file gives its one line.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content/level_data.hpp"
#include "content/level_library.hpp"

namespace {

using content::LoadLevel;
using Json = nlohmann::json;

// A small valid level; the cases below break one thing in it.
Json GoodLevel() {
  // The parts depend on each other: the pay zone and the junction name the 'bridge' track, one car
  // means two riders and so two start spots, and each of the two end spots has its flag. Tests
  // also count on the places, such as the zone at z 5 of a main track 20 long. Each call parses a
  // fresh copy, so a test may change its own freely.
  return Json::parse(R"({
    "name": "Test", "cars": 1, "theme": 0,
    "startOffset": [0, 6, -10], "endOffset": [0, 8, 12],
    "tracks": [{"name": "main", "points": [[0,0,0], [0,0,10], [0,0,20]]},
               {"name": "bridge", "points": [[0,0,20], [0,0,30]]}],
    "startSpawner": {"position": [2,0,0], "spots": [[0,0,0], [0,0,1]]},
    "zones": [{"kind": "Left", "position": [0,0,5], "length": 4}],
    "cameraTriggers": [{"position": [0,0,8], "camera": "coasterLoop"}],
    "busStops": [{"position": [0,0,3], "spawnPoints": [[4,0,0]]}],
    "payZones": [{"kind": "Track", "position": [0,0,18], "price": 5, "save": "T1", "unlocks": "bridge"}],
    "junctions": [{"track": "main", "point": 2, "to": "bridge", "toPoint": 0}],
    "endTrigger": {"position": [0,0,29]},
    "endSpawner": {"position": [2,0,29], "spots": [[0,0,0], [1,0,0]], "flags": [[0,0,1], [1,0,1]]}
  })");
}

TEST(LevelLoader, GoodFileReadsEveryField) {
  const auto result = LoadLevel("good.json", GoodLevel().dump());
  ASSERT_TRUE(result.level) << result.error;
  const auto& level = *result.level;
  EXPECT_EQ(level.file, "good.json");
  // Two riders to a car: 1 car gives 2, and the 'too few start spots' case below gives 4 for 2
  // cars.
  EXPECT_EQ(level.riders(), 2);
  ASSERT_EQ(level.tracks.size(), 2u);
  EXPECT_EQ(level.tracks[1].points[1], engine::Vec3(0, 0, 30));
  EXPECT_EQ(level.zones.at(0).kind, content::SpeedZoneKind::Left);
  EXPECT_FLOAT_EQ(level.zones[0].length, 4.0f);
  EXPECT_EQ(level.zones[0].at.rotation, engine::Vec3(0.0f));  // left out: no rotation
  EXPECT_STREQ(content::CameraStateName(level.cameraTriggers.at(0).camera), "coasterLoop");
  EXPECT_EQ(level.payZones.at(0).unlocks, "bridge");
  EXPECT_EQ(level.junctions.at(0).point, 2);
  // A list left out of the JSON reads as empty and a left-out start point as unset; neither is an
  // error.
  EXPECT_TRUE(level.hurdles.empty());
  EXPECT_FALSE(level.startPoint);
  EXPECT_EQ(level.endSpawner.flags.size(), 2u);
}

// what names the test, breakIt spoils one thing in a fresh good level, and line is the complete
// error expected from it.
struct BadCase {
  const char* what;
  std::function<void(Json&)> breakIt;
  std::string line;
};

class LevelLoaderErrors : public ::testing::TestWithParam<BadCase> {};

// The good level loads without error, as tested above, so whatever error comes back is due to
// breakIt. Passing a different file name shows that the error takes it from the argument.
TEST_P(LevelLoaderErrors, GiveOneLineNamingTheFileAndField) {
  Json level = GoodLevel();
  GetParam().breakIt(level);
  const auto result = LoadLevel("level_03.json", level.dump());
  EXPECT_FALSE(result.level);
  EXPECT_EQ(result.error, GetParam().line);
}

// A new row should break a single rule, or its result depends on the order of the loader's checks.
// For cars, theme and price, a value that is too low is reported as 'at least' and one too high
// with both limits: cars 0 gives 'at least 1', cars 7 gives '1 to 6'. The value 1073741824 is
// 2^30, and at two riders per car that comes to 2^31, one more than a 32-bit int holds.
const BadCase kBadCases[] = {
    {"missing field", [](Json& j) { j.erase("cars"); }, "level_03.json: cars: missing"},
    {"wrong type", [](Json& j) { j["cars"] = "two"; },
     "level_03.json: cars: expected an integer, found string"},
    {"float for int", [](Json& j) { j["theme"] = 1.5; },
     "level_03.json: theme: expected an integer, found a number"},
    {"too few cars", [](Json& j) { j["cars"] = 0; }, "level_03.json: cars: expected at least 1, found 0"},
    {"unknown zone kind", [](Json& j) { j["zones"][0]["kind"] = "Sideways"; },
     "level_03.json: zones[0].kind: expected one of TopDown, Left, Right, Up"},
    {"misspelt key", [](Json& j) { j["zones"][0]["lenght"] = 3; },
     "level_03.json: zones[0].lenght: unknown field"},
    {"key that would forge a log line", [](Json& j) { j["x\nerror: forged"] = 1; },
     "level_03.json: x\\nerror: forged: unknown field"},
    {"bad vector",
     [](Json& j) {
       // Two numbers where three are needed: the error names the whole field, while a wrong
       // element in a full vector is named by its index, as in the next case.
       j["zones"][0]["position"] = {1, 2};
     },
     "level_03.json: zones[0].position: expected [x, y, z]"},
    {"bad vector element", [](Json& j) { j["endTrigger"]["position"][2] = true; },
     "level_03.json: endTrigger.position[2]: expected a number, found boolean"},
    {"track too short",
     [](Json& j) {
       j["tracks"][1]["points"] = Json::array({{0, 0, 0}});
     },
     "level_03.json: tracks[1].points: expected at least 2 points, found 1"},
    {"duplicate track", [](Json& j) { j["tracks"][1]["name"] = "main"; },
     "level_03.json: tracks[1].name: 'main' is used by an earlier track"},
    {"unlocks missing track", [](Json& j) { j["payZones"][0]["unlocks"] = "tunnel"; },
     "level_03.json: payZones[0].unlocks: no track named 'tunnel'"},
    {"world zone unlocks", [](Json& j) { j["payZones"][0]["kind"] = "World"; },
     "level_03.json: payZones[0].unlocks: a World pay zone unlocks no track"},
    {"junction past the end", [](Json& j) { j["junctions"][0]["point"] = 3; },
     "level_03.json: junctions[0].point: track 'main' has 3 points"},
    {"junction to missing track", [](Json& j) { j["junctions"][0]["to"] = "ghost"; },
     "level_03.json: junctions[0].to: no track named 'ghost'"},
    {"too few start spots", [](Json& j) { j["cars"] = 2; },
     "level_03.json: startSpawner.spots: 2 spots for 4 riders"},
    {"too few flags", [](Json& j) { j["endSpawner"]["flags"].erase(1); },
     "level_03.json: endSpawner.flags: 1 flags for 2 spots"},
    {"unknown camera", [](Json& j) { j["cameraTriggers"][0]["camera"] = "Drone"; },
     "level_03.json: cameraTriggers[0].camera: expected one of MainMenu, Running, FinalMomentum, Falling, "
     "Complete, Fail, coasterLoop, smallHills, smallHills90, smallHills180, EndPoint180, EndPoints90, "
     "EndPointsMinius90, EndPointsRevrse"},
    {"start position out of range", [](Json& j) { j["startPosition"] = 1.5; },
     "level_03.json: startPosition: expected a number from 0 to 1"},
    {"list not an array", [](Json& j) { j["busStops"] = Json::object(); },
     "level_03.json: busStops: expected an array, found object"},
    {"price zero", [](Json& j) { j["payZones"][0]["price"] = 0; },
     "level_03.json: payZones[0].price: expected at least 1, found 0"},
    {"zone on a missing track", [](Json& j) { j["zones"][0]["track"] = "tunnel"; },
     "level_03.json: zones[0].track: no track named 'tunnel'"},
    {"hurdle track not a string",
     [](Json& j) { j["hurdles"] = Json::parse(R"([{"position": [0,0,6], "size": [3,1,1], "track": 2}])"); },
     "level_03.json: hurdles[0].track: expected a string, found an integer"},
    {"camera trigger on an empty track name", [](Json& j) { j["cameraTriggers"][0]["track"] = ""; },
     "level_03.json: cameraTriggers[0].track: expected a non-empty string"},
    {"second track pay zone",
     [](Json& j) {
       // The new zone is sound in itself, with its own save stem 'T2' and an existing track to
       // unlock, so being the second Track zone is all that is wrong.
       j["payZones"].push_back(Json::parse(
           R"({"kind": "Track", "position": [0,0,9], "price": 2, "save": "T2", "unlocks": "bridge"})"));
     },
     "level_03.json: payZones[1].kind: a level has at most one Track pay zone"},
    // Every number within the range a level can be built and played in.
    {"cars beyond the scene's cars", [](Json& j) { j["cars"] = 7; }, "level_03.json: cars: expected 1 to 6, found 7"},
    {"cars near overflow", [](Json& j) { j["cars"] = 1073741824; },
     "level_03.json: cars: expected 1 to 6, found 1073741824"},
    {"theme past the themes", [](Json& j) { j["theme"] = 99; }, "level_03.json: theme: expected 0 to 4, found 99"},
    {"negative theme", [](Json& j) { j["theme"] = -1; }, "level_03.json: theme: expected at least 0, found -1"},
    {"point far away", [](Json& j) { j["tracks"][0]["points"][1][0] = 200000.0; },
     "level_03.json: tracks[0].points[1][0]: expected -2000 to 2000, found 200000"},
    {"huge coordinate", [](Json& j) { j["endTrigger"]["position"][1] = 1e300; },
     "level_03.json: endTrigger.position[1]: expected -2000 to 2000, found 1e+300"},
    {"huge offset", [](Json& j) { j["startOffset"][2] = -3e38; },
     "level_03.json: startOffset[2]: expected -2000 to 2000, found -3e+38"},
    {"huge rotation", [](Json& j) { j["zones"][0]["rotation"] = {0, 1e9, 0}; },
     "level_03.json: zones[0].rotation[1]: expected -3600 to 3600, found 1e+09"},
    {"long zone", [](Json& j) { j["zones"][0]["length"] = 1e6; },
     "level_03.json: zones[0].length: expected -500 to 500, found 1e+06"},
    {"price beyond the limit", [](Json& j) { j["payZones"][0]["price"] = 2000000000; },
     "level_03.json: payZones[0].price: expected 1 to 1000000, found 2000000000"},
    {"track too long",
     [](Json& j) {
       Json points = Json::array();
       // Twelve points jump between x -1900 and 1900, which gives 11 spans of 3800, or 41800
       // units. Each coordinate stays within 2000, so the range check passes and the length is
       // what fails.
       for (int i = 0; i < 12; ++i) points.push_back({i % 2 ? 1900 : -1900, 0, 0});
       j["tracks"][1]["points"] = points;
     },
     "level_03.json: tracks[1].points: expected a track of at most 20000 units, found 41800"},
    {"too many points",
     [](Json& j) {
       Json points = Json::array();
       // The points lie 0.01 apart, 10 units in all, so the track is far from the length limit and
       // the count of 1001 alone is refused.
       for (int i = 0; i < 1001; ++i) points.push_back({0, 0, i * 0.01});
       j["tracks"][1]["points"] = points;
     },
     "level_03.json: tracks[1].points: expected at most 1000 entries, found 1001"},
    {"too many spots",
     [](Json& j) {
       j["startSpawner"]["spots"] = Json::array();
       // 300 spots are plenty for the 2 riders, so the limit of 256 entries is what this meets.
       for (int i = 0; i < 300; ++i) j["startSpawner"]["spots"].push_back({0, 0, 0});
     },
     "level_03.json: startSpawner.spots: expected at most 256 entries, found 300"},
    {"name with a newline", [](Json& j) { j["name"] = "Two\nlines"; },
     "level_03.json: name: expected up to 64 printable ASCII characters without quotes, found \"Two\\nlines\""},
    {"long save stem", [](Json& j) { j["payZones"][0]["save"] = std::string(65, 's'); },
     "level_03.json: payZones[0].save: expected up to 64 printable ASCII characters without quotes, found \"" +
         std::string(65, 's') + "\""},
};

// GoogleTest accepts letters, digits and underscores in a parameter name, so other characters are
// replaced: 'float for int' becomes float_for_int. Names must also be unique, so two cases may not
// differ in punctuation alone.
INSTANTIATE_TEST_SUITE_P(Table, LevelLoaderErrors, ::testing::ValuesIn(kBadCases), [](const auto& info) {
  std::string name = info.param.what;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

TEST(LevelLoader, ThingsMayLieOnAnotherTrack) {
  Json j = GoodLevel();
  j["zones"].push_back(
      Json::parse(R"({"kind": "Up", "position": [0,0,25], "length": 3, "track": "bridge"})"));
  j["hurdles"] = Json::parse(R"([{"position": [0,0,26], "size": [3,1,1], "track": "bridge"}])");
  j["cameraTriggers"][0]["track"] = "main";  // the level's own track, named
  const auto result = LoadLevel("good.json", j.dump());
  ASSERT_TRUE(result.level) << result.error;
  EXPECT_EQ(result.level->zones.at(0).track, "");  // left out: the level's own
  EXPECT_EQ(result.level->zones.at(1).track, "bridge");
  EXPECT_EQ(result.level->hurdles.at(0).track, "bridge");
  // Naming the first track reads back as the empty string, the same as leaving the name out, so
  // code that uses a layout has one form to test for.
  EXPECT_EQ(result.level->cameraTriggers.at(0).track, "");
}

TEST(LevelLoader, MalformedJsonNamesLineAndColumn) {
  const auto result = LoadLevel("level_04.json", "{\n  \"name\": \"x\",\n  \"cars\": ]\n}");
  EXPECT_FALSE(result.level);
  EXPECT_EQ(result.error, "level_04.json: not valid JSON at line 3, column 11");
}

// The parser refuses a number beyond a double's range by exception; it must come out as the one
// line, never as an abort.
TEST(LevelLoader, ANumberBeyondADoubleIsOneLineNamingItsPlace) {
  // A double ends near 1.8e308, so 1e400 is well-formed JSON that cannot be stored. The position
  // reported is that of the number's first digit.
  const auto result = LoadLevel("level_05.json", "{\n  \"name\": \"x\",\n  \"cars\": 1e400\n}");
  EXPECT_FALSE(result.level);
  EXPECT_EQ(result.error, "level_05.json: the number 1e400 at line 3, column 11 (in cars) is beyond the range of a double");
}

// The text is valid JSON, so this is an error of shape; '(top level)' stands where a field path
// would be.
TEST(LevelLoader, TopLevelMustBeAnObject) {
  EXPECT_EQ(LoadLevel("a.json", "[1, 2]").error, "a.json: (top level): expected an object, found array");
}

TEST(LevelLibrary, EmbeddedLevelsLoadInNameOrder) {
  content::LevelLibrary library;
  ASSERT_TRUE(library.LoadEmbedded()) << library.error();
  ASSERT_EQ(library.count(), 12);
  for (int i = 0; i < library.count(); ++i) {
    // Single digits are padded with a zero, so name order is also number order: level_09.json
    // comes before level_10.json.
    const std::string file = (i < 9 ? "level_0" : "level_") + std::to_string(i + 1) + ".json";
    EXPECT_EQ(library.at(i).file, file);
  }
  ASSERT_NE(library.FindFile("level_02.json"), nullptr);
  EXPECT_EQ(library.FindFile("level_02.json")->payZones.at(0).kind, content::PayZoneKind::Track);
}

TEST(LevelLibrary, WorksOutWhereThingsFallOnTheirTracks) {
  Json j = GoodLevel();
  // Set 3 units to the side of the bridge: its place along the track comes from projecting the
  // point, so it is still halfway.
  j["zones"].push_back(
      Json::parse(R"({"kind": "Up", "position": [3,0,25], "length": 3, "track": "bridge"})"));
  const std::string text = j.dump();
  // A negative percent marks a place not worked out yet; loading through the library fills it in,
  // measured on the track each thing lies on.
  EXPECT_LT(LoadLevel("a.json", text).level->zones.at(0).at.percent, 0.0);  // the loader alone: unknown

  const content::EmbeddedFile files[] = {{"level_01.json", text}};
  content::LevelLibrary library;
  ASSERT_TRUE(library.Load(files)) << library.error();
  const auto& level = library.at(0);
  EXPECT_NEAR(level.zones.at(0).at.percent, 0.25, 0.01);  // z 5 of the main track's 20
  EXPECT_NEAR(level.zones.at(1).at.percent, 0.5, 0.01);   // z 25 of the bridge's 20..30
  // Position z 3 of 20 gives 0.15, and the pay zone at z 18 gives 0.9.
  EXPECT_NEAR(level.busStops.at(0).at.percent, 0.15, 0.01);
  EXPECT_NEAR(level.payZones.at(0).at.percent, 0.9, 0.01);
  EXPECT_NEAR(level.endTrigger.percent, 1.0, 0.01);  // past the end of the main track: its end
}

TEST(LevelLibrary, SaveStemsMustBeUniqueAcrossFiles) {
  const std::string text = GoodLevel().dump();
  // Both files carry the same level, so the second repeats the save stem 'T1'. The error names the
  // later file first and the earlier owner last.
  const content::EmbeddedFile files[] = {{"level_01.json", text}, {"level_02.json", text}};
  content::LevelLibrary library;
  EXPECT_FALSE(library.Load(files));
  EXPECT_EQ(library.error(), "level_02.json: payZones[0].save: 'T1' is already used by level_01.json");
  // A failed load leaves the library empty, without even the first file, which was good.
  EXPECT_EQ(library.count(), 0);
}

// Stored level numbers index the table: a missing file must not shift the levels after it.
TEST(LevelLibrary, TheNumberedFilesMustRunWithoutAGap) {
  Json a = GoodLevel(), b = GoodLevel();
  // A stem of its own keeps the duplicate-stem rule out of the way, leaving the numbering to be
  // refused.
  b["payZones"][0]["save"] = "T2";
  const std::string ta = a.dump(), tb = b.dump();
  const content::EmbeddedFile gap[] = {{"level_01.json", ta}, {"level_03.json", tb}};
  content::LevelLibrary library;
  EXPECT_FALSE(library.Load(gap));
  EXPECT_EQ(library.error(),
            "levels: level_03.json is level 3 of the table, but level_02.json is missing before it; the table "
            "must run from level_01.json without a gap");
  const content::EmbeddedFile late[] = {{"level_02.json", ta}};
  EXPECT_FALSE(library.Load(late));
  // Both names stand for number 1, with and without the zero, so the table has a repeat instead of
  // a second level.
  const content::EmbeddedFile twice[] = {{"level_01.json", ta}, {"level_1.json", tb}};
  EXPECT_FALSE(library.Load(twice));
  // The same library object is used again after three failures, so a failed load must leave
  // nothing behind, such as claimed stems, that would refuse a good set.
  const content::EmbeddedFile good[] = {{"level_01.json", ta}, {"level_02.json", tb}};
  EXPECT_TRUE(library.Load(good)) << library.error();
}

TEST(LevelLibrary, StopsAtTheFirstBadFile) {
  const std::string good = GoodLevel().dump();
  const content::EmbeddedFile files[] = {{"level_01.json", "{"}, {"level_02.json", good}};
  content::LevelLibrary library;
  EXPECT_FALSE(library.Load(files));
  // rfind with position 0 matches at the start alone, so the line and column after the prefix are
  // left open.
  EXPECT_EQ(library.error().rfind("level_01.json: not valid JSON", 0), 0u) << library.error();
  EXPECT_FALSE(library.ok());
}

}  // namespace
