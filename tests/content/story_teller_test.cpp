// The run's story told from the event log's events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/story/story_teller.hpp"

namespace {

using content::EventFields;
using content::LoggedEvent;

// Arguments follow the order of LoggedEvent's members: seconds, frame, kind, fields. Left out, the
// fields are an empty object.
LoggedEvent Ev(double t, std::int64_t frame, const char* kind, EventFields fields = EventFields::object()) {
  return {t, frame, kind, std::move(fields)};
}

// The start of every case: a level begins with its baselines (riders, passengers, coins).
std::vector<LoggedEvent> LevelStart(int riders = 4, int coins = 5) {
  // The rows count from these values: with 5 coins at the start, a later balance of 7 is 2 earned
  // and one of 2 is 3 paid. Only the level and riders events produce lines here; the Home state,
  // the empty bus and the first balance are silent.
  return {Ev(3.0, 180, "state", {{"state", "Home"}}), Ev(3.0, 180, "level", {{"number", 2}, {"index", 1}}),
          Ev(3.0, 180, "riders", {{"count", riders}, {"total", riders}}), Ev(3.0, 180, "passengers", {{"count", 0}}),
          Ev(3.0, 180, "coins", {{"balance", coins}})};
}

// A row holds only what follows the common start. Its name becomes the test's name, so it must be
// unique and free of spaces.
struct StoryCase {
  const char* name;
  std::vector<LoggedEvent> events;  // after LevelStart()
  std::vector<std::string> lines;   // after the start's two lines
};

// Runs a whole log through a single teller, in order. One teller has to see it all, because a line
// such as "Lost 2 riders" comes from comparing a count with the one before it.
std::vector<std::string> Tell(const std::vector<LoggedEvent>& events) {
  content::StoryTeller teller;
  std::vector<std::string> lines;
  for (const auto& e : events)
    for (auto& l : teller.Tell(e)) lines.push_back(std::move(l));
  // The teller can hold a line back until it knows whether more belongs to it. Without this flush
  // a payment at the very end of the log, as in PaymentHeldToTheEnd, would never be told.
  for (auto& l : teller.Flush()) lines.push_back(std::move(l));
  return lines;
}

class StoryLines : public ::testing::TestWithParam<StoryCase> {};

TEST_P(StoryLines, TellWhatHappened) {
  std::vector<LoggedEvent> events = LevelStart();
  events.insert(events.end(), GetParam().events.begin(), GetParam().events.end());
  // Times are padded to eight characters with two decimals, so 3.0 has four spaces before it and
  // 10.0 has three. The level is named by its number, 2, and not by its index, 1.
  std::vector<std::string> expected = {"    3.00 s  Level 2 begins", "    3.00 s  4 riders seated"};
  expected.insert(expected.end(), GetParam().lines.begin(), GetParam().lines.end());
  EXPECT_EQ(Tell(events), expected);
}

// In zone rows lost picks the wording: 0 is "Passed", more is "Took", too slowly for TopDown and
// too fast for Up and Right. In PayZone the balance goes 5, 4, 3, 2, which makes one line of 3
// coins, stamped with the first payment's 12.00 and told before the unlock at 13.00. In Upgrade
// the drop from 5 to 0 looks like a payment until the purchase arrives in the same frame, 210, so
// a drop cannot be told at once. A purchase's price is what the next one costs, not what was just
// paid.
INSTANTIATE_TEST_SUITE_P(
    Table, StoryLines,
    ::testing::Values(
        StoryCase{"Start", {Ev(4.0, 240, "state", {{"state", "Gameplay"}})}, {"    4.00 s  Tap to play: the bus sets off"}},
        StoryCase{"RidersLost",
                  {Ev(9.5, 570, "riders", {{"count", 2}, {"total", 4}})},
                  {"    9.50 s  Lost 2 riders (2 of 4 left)"}},
        StoryCase{"ZonePassed",
                  {Ev(10.0, 600, "zone", {{"kind", "Left"}, {"lost", 0}, {"speed", 24.04}})},
                  {"   10.00 s  Passed a Left zone (speed 24.0)"}},
        StoryCase{"UpZonePassed",
                  {Ev(10.0, 600, "zone", {{"kind", "Up"}, {"lost", 0}, {"speed", 18.0}})},
                  {"   10.00 s  Passed an Up zone (speed 18.0)"}},
        StoryCase{"UpZoneTooFast",
                  {Ev(10.0, 600, "zone", {{"kind", "Up"}, {"lost", 1}, {"speed", 31.0}})},
                  {"   10.00 s  Took an Up zone too fast (speed 31.0): 1 rider thrown off"}},
        StoryCase{"ZoneTooFast",
                  {Ev(10.0, 600, "zone", {{"kind", "Right"}, {"lost", 2}, {"speed", 33.2}})},
                  {"   10.00 s  Took a Right zone too fast (speed 33.2): 2 riders thrown off"}},
        StoryCase{"ZoneTooSlow",
                  {Ev(10.0, 600, "zone", {{"kind", "TopDown"}, {"lost", 1}, {"speed", 12.0}})},
                  {"   10.00 s  Took a TopDown zone too slowly (speed 12.0): 1 rider thrown off"}},
        // At the end riders get off one by one: that is no loss.
        StoryCase{"EndOfTrack",
                  {Ev(20.0, 1200, "end", {{"riders", 3}}), Ev(20.1, 1206, "riders", {{"count", 2}, {"total", 4}}),
                   Ev(21.0, 1260, "state", {{"state", "Complete"}})},
                  {"   20.00 s  End of the track: 3 riders get off", "   21.00 s  Level 2 complete"}},
        StoryCase{"Failed", {Ev(15.0, 900, "state", {{"state", "Fail"}})}, {"   15.00 s  Level 2 failed"}},
        // Getting off is told by the coins it earns.
        StoryCase{"PassengersBoardAndPay",
                  {Ev(6.0, 360, "passengers", {{"count", 1}}), Ev(6.2, 372, "passengers", {{"count", 3}}),
                   Ev(9.0, 540, "passengers", {{"count", 2}}), Ev(9.0, 540, "coins", {{"balance", 7}})},
                  {"    6.00 s  A passenger boards (1 on the bus)", "    6.20 s  2 passengers board (3 on the bus)",
                   "    9.00 s  Earned 2 coins (balance 7)"}},
        // Coins paid a few frames apart are one payment, told when something else happens.
        StoryCase{"PayZone",
                  {Ev(12.0, 720, "coins", {{"balance", 4}}), Ev(12.1, 724, "coins", {{"balance", 3}}),
                   Ev(12.2, 728, "coins", {{"balance", 2}}), Ev(13.0, 780, "unlock", {{"save", "bridge"}})},
                  {"   12.00 s  Paid 3 coins into a pay zone (balance 2)",
                   "   13.00 s  Paid off the pay zone 'bridge'"}},
        StoryCase{"PaymentHeldToTheEnd",
                  {Ev(12.0, 720, "coins", {{"balance", 4}})},
                  {"   12.00 s  Paid 1 coin into a pay zone (balance 4)"}},
        // An upgrade's price comes off the balance in the frame it is bought: no payment.
        StoryCase{"Upgrade",
                  {Ev(3.5, 210, "coins", {{"balance", 0}}),
                   Ev(3.5, 210, "purchase", {{"item", "speed"}, {"level", 22}, {"price", 18}})},
                  {"    3.50 s  Bought a speed upgrade: speed now 22, next costs 18"}},
        StoryCase{"IncomeUpgrade",
                  {Ev(3.5, 210, "coins", {{"balance", 1}}),
                   Ev(3.5, 210, "purchase", {{"item", "income"}, {"level", 2}, {"price", 25}})},
                  {"    3.50 s  Bought an income upgrade: income now 2, next costs 25"}},
        StoryCase{"ServiceCallsStayOut",
                  {Ev(3.1, 186, "service", {{"service", "analytics"}, {"call", "LogEvent"}, {"args", EventFields::object()}})},
                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A second level follows in the same log, with fewer riders and more coins than the first. The
// level event has to clear the old counts before the new ones arrive.
TEST(StoryTeller, EachLevelStartsItsOwnBaselines) {
  std::vector<LoggedEvent> events = LevelStart(4, 5);
  // The next level's scene writes its counts again: no loss, no earnings.
  events.push_back(Ev(25.0, 1500, "level", {{"number", 3}, {"index", 2}}));
  // Measured against the first level's 4 riders this would read as 2 lost; as a new baseline it
  // reads as 2 seated.
  events.push_back(Ev(25.0, 1500, "riders", {{"count", 2}, {"total", 2}}));
  // Against the old balance of 5 this would be 4 coins earned. As the level's first balance it
  // gives no line.
  events.push_back(Ev(25.0, 1500, "coins", {{"balance", 9}}));
  // Tell flushes at the end, so a coin line wrongly held back would show up here as a fifth line
  // and fail the comparison.
  EXPECT_EQ(Tell(events), (std::vector<std::string>{"    3.00 s  Level 2 begins", "    3.00 s  4 riders seated",
                                                    "   25.00 s  Level 3 begins", "   25.00 s  2 riders seated"}));
}

}  // namespace
