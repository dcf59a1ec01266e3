// The first real level, played by the autopilot through the executable's run loop with speed
// samples on: its event log tells the zones by kind and name, the passengers, the labels and the
// speed, every line as docs/EVENTS.md lists it, and the same seed writes the same log again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/app_options.hpp"
#include "app/run.hpp"
#include "content/event_kinds.hpp"
#include "content/level_library.hpp"
#include "engine/core/log.hpp"
#include "tests/support/event_lines.hpp"
#include "tests/support/test_folder.hpp"

namespace {

using holdline::testing::OfKind;

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;  // keeps the order the fields were written in

// Runs the game headless with autoplay and a fixed seed, then reads back the event file it wrote
// and checks it as a player's story of the level. PlayFirstLevel does the run and returns the
// parsed lines, and IndexOf finds a line by kind and field so that order can be compared. The
// first test takes its expected zones from the embedded level data, and the second compares two
// runs line by line. Both runs share the root folder, which is made before each test and removed
// after it.
class EventLogRun : public ::testing::Test {
 protected:
  void SetUp() override { root = holdline::testing::FreshTestFolder("holdline_events_"); }
  void TearDown() override { fs::remove_all(root); }

  // The first level on a fresh profile, seed 11, a speed sample every second.
  std::vector<json> PlayFirstLevel(int run) {
    // Only the data folder is cleared, so a second run starts from a fresh profile while the first
    // run's numbered event file stays in place.
    fs::remove_all(root / "data");
    app::AppOptions options;
    options.seed = 11;
    options.headless = true;
    options.autoplay = true;
    options.sampleSpeed = 1.0;
    options.dataDir = (root / "data").string();
    options.eventsFile = (root / ("events" + std::to_string(run) + ".jsonl")).string();
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    // The lookup passed in answers null for any name, so it feeds no outside setting into the run.
    // The check is non-fatal because a fatal one cannot be used in a function that returns a
    // value.
    EXPECT_EQ(app::RunHeadless(options, {out, err, [](const char*) -> const char* { return nullptr; }, {}}), 0);
    std::fclose(out);
    std::fclose(err);
    return holdline::testing::ReadEventLines<json>(options.eventsFile);
  }

  static int IndexOf(const std::vector<json>& events, const std::string& kind, const std::string& field = {},
                     const json& value = {}) {
    // As a line lacking the field reads as null, it is passed over when a real value is sought.
    // With no field given, the first line of the kind wins.
    for (std::size_t i = 0; i < events.size(); ++i)
      if (events[i].value("event", "") == kind && (field.empty() || events[i].value(field, json()) == value))
        return static_cast<int>(i);
    return -1;
  }

  engine::LogCapture quiet;
  fs::path root;
};

TEST_F(EventLogRun, TheFirstLevelsLogTellsItsZonesPassengersLabelsAndSpeed) {
  const auto events = PlayFirstLevel(1);
  ASSERT_FALSE(events.empty());

  for (const json& e : events) {
    const content::EventKind* kind = content::FindEventKind(e.value("event", ""));
    ASSERT_NE(kind, nullptr) << e.dump();
    // Lines in the file open with time, frame and kind, which the listed fields do not include, so
    // they are put in front before the ordered comparison.
    std::vector<std::string> fields, listed{"t", "frame", "event"};
    for (auto it = e.begin(); it != e.end(); ++it) fields.push_back(it.key());
    listed.insert(listed.end(), kind->fields.begin(), kind->fields.end());
    EXPECT_EQ(fields, listed) << e.dump();
  }

  // Every speed zone of the level's own track, entered and then left once, by its kind and name.
  content::LevelLibrary library;
  ASSERT_TRUE(library.LoadEmbedded()) << library.error();
  const content::LevelLayout& level = library.at(0);
  std::map<std::string, std::string> zones;  // name -> kind
  for (std::size_t i = 0; i < level.zones.size(); ++i) {
    const std::string kind = content::SpeedZoneKindName(level.zones[i].kind);
    // The number in the name is the zone's index among all the level's zones, including those
    // skipped here. A Left zone at index 2 is "ZoneLeft2" even if the zone at index 1 lies on
    // another track.
    if (level.zones[i].track.empty() || level.zones[i].track == level.tracks[0].name)
      zones["Zone" + kind + std::to_string(i)] = kind;
  }
  ASSERT_FALSE(zones.empty());
  for (const auto& [name, kind] : zones) {
    const int in = IndexOf(events, "zone_entered", "name", name);
    const int out = IndexOf(events, "zone_left", "name", name);
    ASSERT_GE(in, 0) << name << " never entered";
    ASSERT_GT(out, in) << name << " not left after it was entered";
    EXPECT_EQ(events[static_cast<std::size_t>(in)]["kind"], kind);
    EXPECT_EQ(events[static_cast<std::size_t>(out)]["kind"], kind);
  }
  // Each expected name was found above, so equal totals mean one entry and one exit per zone and
  // none from other tracks.
  EXPECT_EQ(OfKind(events, "zone_entered").size(), zones.size());
  EXPECT_EQ(OfKind(events, "zone_left").size(), zones.size());

  int carried = 0;
  // The highest count reported is kept, so a later fall in passengers does not lower the number of
  // boardings expected.
  for (const json& e : OfKind(events, "passengers")) carried = std::max(carried, e["count"].get<int>());
  ASSERT_GT(carried, 0);
  EXPECT_EQ(static_cast<int>(OfKind(events, "passenger_boarded").size()), carried) << "one line per seat taken";
  EXPECT_GE(OfKind(events, "passenger_sent").size(), OfKind(events, "passenger_boarded").size());

  EXPECT_LT(IndexOf(events, "play_ready"), IndexOf(events, "state", "state", "Gameplay"));
  const int levelLabel = IndexOf(events, "label", "text", "Level 01");
  ASSERT_GE(levelLabel, 0);
  EXPECT_EQ(events[static_cast<std::size_t>(levelLabel)]["label"], "LevelNo");
  for (const json& prompt : OfKind(events, "prompt"))
    EXPECT_GE(IndexOf(events, "label", "text", prompt["text"]), 0) << "the lesson line's label: " << prompt.dump();

  const auto samples = OfKind(events, "speed_sample");
  ASSERT_GT(samples.size(), 10u);
  bool moved = false;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double t = samples[i]["t"];
    // Samples must sit on whole seconds within 0.02: a time of 7.01 passes and 7.03 fails. The gap
    // check below also catches a skipped second, which this one alone would accept.
    EXPECT_NEAR(t, std::round(t), 0.02) << "a sample off the second: " << samples[i].dump();
    if (i > 0) {
      EXPECT_NEAR(t - samples[i - 1]["t"].get<double>(), 1.0, 0.02) << samples[i].dump();
    }
    moved = moved || samples[i]["speed"].get<double>() > 15.0;
  }
  EXPECT_TRUE(moved);
}

// Both runs use seed 11 and an emptied profile, and the comparison covers times and frame numbers
// too. Sizes are checked first so that one index is valid in both logs.
TEST_F(EventLogRun, TheSameSeedWritesTheSameLog) {
  const auto first = PlayFirstLevel(1);
  const auto second = PlayFirstLevel(2);
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "line " << i + 1;
}

}  // namespace
