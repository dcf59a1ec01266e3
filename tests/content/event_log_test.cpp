// The event log: JSON lines with the game time, a file that holds them, and the service calls.
#include "content/event_log.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/services/services.hpp"
#include "tests/support/engine_fixture.hpp"
#include "tests/support/test_folder.hpp"

namespace {

namespace fs = std::filesystem;
using content::EventLog;
using Json = nlohmann::json;

// Checks that events are kept in memory, written to a file as JSON lines and handed to listeners,
// and that calls made to the engine's services turn into `service` events. Tests write through
// EventLog::Write and read back through EventLog::Get(); their counts and indexes rely on each
// test starting with an empty log. Service calls are forwarded at the end of a frame, so they show
// up only after driver.Step.
class EventLogTest : public holdline::testing::EngineTest {
 protected:
  void SetUp() override {
    dir = holdline::testing::FreshTestFolder("holdline_events_", false);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Json::parse throws on a malformed line, so a broken line fails the test. The log is not closed
  // before this reads, so events have to reach the file as they are written.
  std::vector<Json> FileLines(const fs::path& path) {
    std::vector<Json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
    return lines;
  }

  fs::path dir;
};

TEST_F(EventLogTest, LineCarriesGameTimeFrameKindAndFields) {
  driver.Step(90);  // 1.5 s at 60 frames a second
  EventLog::Write("coins", {{"balance", 120}, {"reason", "drop"}});
  ASSERT_EQ(EventLog::Get().events().size(), 1u);
  // Comparing the text, not the parsed object, fixes the order of the keys as well.
  EXPECT_EQ(EventLog::Get().events()[0].Line(),
            R"({"t":1.5,"frame":90,"event":"coins","balance":120,"reason":"drop"})");
}

TEST_F(EventLogTest, FileHoldsOneJsonLinePerEventInOrder) {
  auto& events = EventLog::Get();
  ASSERT_TRUE(events.UseFile(dir / "sub" / "events.jsonl"));  // the folder is created
  EventLog::Write("state", {{"state", "Home"}});
  driver.Step(30);
  EventLog::Write("state", {{"state", "Gameplay"}});
  const auto lines = FileLines(dir / "sub" / "events.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["state"], "Home");
  EXPECT_EQ(lines[1]["state"], "Gameplay");
  EXPECT_DOUBLE_EQ(lines[1]["t"].get<double>(), 0.5);
}

TEST_F(EventLogTest, ReservedNamesAndNonObjectsAreKeptSafe) {
  EventLog::Write("riders", 4);
  EventLog::Write("riders", {{"t", 99}, {"count", 3}});
  const auto& e = EventLog::Get().events();
  // A bare value has no field name, so it is stored under `value`: 4 becomes {"value": 4}.
  EXPECT_EQ(e[0].fields, content::EventFields({{"value", 4}}));
  EXPECT_FALSE(e[1].fields.contains("t"));
  EXPECT_EQ(e[1].fields["count"], 3);
  EXPECT_EQ(log.Count("EventLog: the field 't' of a 'riders' event is the line's own; it was dropped"), 1);
}

TEST_F(EventLogTest, UnwritableFileIsRefusedWithOneLine) {
  fs::create_directories(dir);
  EXPECT_FALSE(EventLog::Get().UseFile(dir));  // a folder, not a file
  EXPECT_EQ(log.ErrorCount(), 1);
  EventLog::Write("coins", {{"balance", 1}});  // still kept in memory
  EXPECT_EQ(EventLog::Get().Count("coins"), 1);
}

TEST_F(EventLogTest, EveryServiceCallIsForwardedOnceAtTheEndOfItsFrame) {
  auto& events = EventLog::Get();
  auto& services = engine::Services::Get();
  services.attribution().SendEvent("af_level_achieved", {{"af_level", "0"}});
  services.analytics().LogEvent("level_start");
  driver.Step();
  ASSERT_EQ(events.Count("service"), 2);
  EXPECT_EQ(events.events()[0].fields["service"], "attribution");
  EXPECT_EQ(events.events()[0].fields["args"]["name"], "af_level_achieved");
  EXPECT_EQ(events.events()[1].fields["call"], "LogEvent");
  driver.Step(3);
  EXPECT_EQ(events.Count("service"), 2);  // nothing twice
  services.analytics().LogEvent("level_end");
  driver.Step();
  EXPECT_EQ(events.Count("service"), 3);
}

TEST_F(EventLogTest, ServiceCallsKeepComingAfterTheCallLogIsFull) {
  auto& events = EventLog::Get();
  auto& services = engine::Services::Get();
  for (std::size_t i = 0; i < engine::ServiceLog::kCapacity; ++i) services.log().Record("analytics", "Fill");
  driver.Step();
  // Drops the events of the filling calls, so that the count below covers the new ones only. With
  // the call log full, its size no longer tells how many calls are new.
  events.Clear();
  for (int i = 0; i < 3; ++i) services.log().Record("analytics", "More", {{"i", i}});
  driver.Step();
  ASSERT_EQ(events.Count("service"), 3);
  EXPECT_EQ(events.events()[2].fields["args"]["i"], 2);
}

TEST_F(EventLogTest, HandlersSeeEachEventAsItIsRecorded) {
  std::vector<std::string> seen;
  EventLog::Get().recorded.Add([&](const content::LoggedEvent& e) { seen.push_back(e.kind); });
  EventLog::Write("purchase", {{"item", "speed"}});
  EventLog::Write("unlock", {{"save", "L01Bridge"}});
  // No frame is stepped between the writes and this check, so handlers have to run within Write
  // itself.
  EXPECT_EQ(seen, (std::vector<std::string>{"purchase", "unlock"}));
}

}  // namespace
