// The event log through the real game scene: what a player does shows up as the lines
// docs/EVENTS.md promises, with the right kinds, names and numbers.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "content/event_kinds.hpp"
#include "content/event_log.hpp"
#include "engine/prefs/prefs.hpp"
#include "game/convoy/bus_base.hpp"
#include "game/economy/new_world_unlock.hpp"
#include "game/economy/stored_keys.hpp"
#include "game/flow/pessenger_data.hpp"
#include "game/passengers/bus_stop.hpp"
#include "game/ui/ui_manager.hpp"
#include "tests/e2e/game_scene_fixture.hpp"

namespace holdline::e2e {
namespace {

namespace keys = Dovrane::StoredKeys;
using content::LoggedEvent;

// Plays short scenes from fixture levels and compares the lines left in the in-memory event log
// with what the scene itself reports, such as riders left or coins owed. A test sets its stored
// keys in the callback given to LoadGameWith, starts play, drives with the fixture's helpers and
// then queries the log. Of copies out the lines of one kind for counts and values, while IndexOf
// gives positions in the whole log for order. TearDown adds a check of field names and order for
// the lines each test leaves behind.
class EventLines : public GameSceneTest {
 protected:
  // The format check runs ahead of the base TearDown and is skipped when no engine is current. A
  // fatal failure inside it returns only from that helper, so the base TearDown still runs.
  void TearDown() override {
    if (engine::Engine::Current()) ExpectEveryLineListed();
    GameSceneTest::TearDown();
  }

  // The copies keep log order and stay usable while the game steps on. Their indexes count within
  // one kind, so comparing the order of different kinds needs IndexOf.
  std::vector<LoggedEvent> Of(std::string_view kind) const {
    std::vector<LoggedEvent> out;
    for (const LoggedEvent& e : content::EventLog::Get().events())
      if (e.kind == kind) out.push_back(e);
    return out;
  }
  // Position of the first line of this kind whose field has this value; -1 when none.
  int IndexOf(std::string_view kind, std::string_view field = {}, const content::EventFields& value = {}) const {
    const auto& events = content::EventLog::Get().events();
    // An empty field name matches on kind alone. A line without the field yields a default-built
    // value instead, so a search for a concrete value such as "Cash" passes over it.
    for (std::size_t i = 0; i < events.size(); ++i)
      if (events[i].kind == kind && (field.empty() || events[i].fields.value(field, content::EventFields()) == value))
        return static_cast<int>(i);
    return -1;
  }

  // Each line has a listed kind and exactly the listed fields, in their order.
  void ExpectEveryLineListed() const {
    for (const LoggedEvent& e : content::EventLog::Get().events()) {
      const content::EventKind* kind = content::FindEventKind(e.kind);
      ASSERT_NE(kind, nullptr) << e.Line();
      std::vector<std::string> written, listed(kind->fields.begin(), kind->fields.end());
      // Names are gathered in the order they are stored and compared as whole vectors, so a
      // missing, extra or swapped field fails alike.
      for (auto it = e.fields.begin(); it != e.fields.end(); ++it) written.push_back(it.key());
      EXPECT_EQ(written, listed) << e.Line();
    }
  }
};

TEST_F(EventLines, TheHomeScreenTellsWhenPlayIsUsableAndWhyAPurchaseWasRefused) {
  LoadGameWith([] { engine::Prefs::SetInt(keys::Coins, 0); });
  const double shownAt = Now();
  ASSERT_TRUE(StepUntil([&] { return IndexOf("play_ready") >= 0; }, 2.0f));
  EXPECT_NEAR(Of("play_ready")[0].time - shownAt, 1.0, 0.05) << "usable one second after the home screen";

  Tap(ButtonNamed("Speed"));
  const auto refused = Of("purchase_refused");
  // One tap must give exactly one line, and the fatal check protects the reads of the first
  // element below.
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].fields["item"], "speed");
  EXPECT_EQ(refused[0].fields["reason"], "coins");
  EXPECT_EQ(refused[0].fields["balance"], 0);
  EXPECT_EQ(refused[0].fields["price"], engine::Prefs::GetInt(keys::SpeedPrice));
  EXPECT_GE(IndexOf("popup", "kind", "Cash"), 0) << "the refusal's cash reaction";

  ASSERT_NO_FATAL_FAILURE(Play());
  // The wait above has already found play_ready, so its index is at least 0. If the Gameplay line
  // were absent, its -1 would make this comparison fail too.
  EXPECT_LT(IndexOf("play_ready"), IndexOf("state", "state", "Gameplay"));
  EXPECT_GE(IndexOf("label", "text", "Level 01"), 0) << "the HUD's level label";
  EXPECT_EQ(content::EventLog::Get().events()[static_cast<std::size_t>(IndexOf("label", "text", "Level 01"))]
                .fields["label"],
            "LevelNo");
}

TEST_F(EventLines, AZoneTakenTooFastIsEnteredThrowsTwoRidersAndIsLeftWithTheLoss) {
  LoadGameWith([] {
    engine::Prefs::SetInt(keys::LevelNumber, kLeftBend);
    engine::Prefs::SetFloat(keys::CurrentSpeed, 40.0f);
  });
  ASSERT_NO_FATAL_FAILURE(Play());
  // The bend's zone is 12 long, so 20 beyond its centre is past its far end, and the line for
  // leaving it can be expected.
  ASSERT_TRUE(DriveTo(kZoneCentre + 20.0));
  Release();

  const auto entered = Of("zone_entered"), left = Of("zone_left"), thrown = Of("rider_thrown");
  ASSERT_EQ(entered.size(), 1u);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(entered[0].fields["kind"], "Left");
  EXPECT_EQ(entered[0].fields["name"], "ZoneLeft0");
  EXPECT_EQ(left[0].fields["name"], "ZoneLeft0");
  EXPECT_GE(entered[0].fields["speed"].get<double>(), 30.0);
  EXPECT_EQ(left[0].fields["lost"], 2);
  ASSERT_EQ(thrown.size(), 2u);
  for (const LoggedEvent& t : thrown) {
    EXPECT_EQ(t.fields["by"], "Left");
    EXPECT_EQ(t.fields["name"], "ZoneLeft0");
    // The two frame checks are inclusive bounds written with strict comparisons. With entry in
    // frame 100 and exit in frame 130, throws in frames 100 and 130 both pass, since 100 > 99 and
    // 130 < 131.
    EXPECT_GT(t.frame, entered[0].frame - 1);
    EXPECT_LT(t.frame, left[0].frame + 1);
  }
  // The second throw is the last one, so the number it reports must match the riders still aboard
  // now.
  EXPECT_EQ(thrown[1].fields["left"], Riders().currentPessenger);
  EXPECT_GE(IndexOf("label", "text", std::to_string(Riders().currentPessenger)), 0) << "the rider count's label";
}

// Uses the same bend as the test above at half the stored speed, so the line for leaving the zone
// must appear even when its loss is zero.
TEST_F(EventLines, AZoneTakenSafelyIsEnteredAndLeftWithNoLoss) {
  LoadGameWith([] {
    engine::Prefs::SetInt(keys::LevelNumber, kLeftBend);
    engine::Prefs::SetFloat(keys::CurrentSpeed, 20.0f);
  });
  ASSERT_NO_FATAL_FAILURE(Play());
  ASSERT_TRUE(DriveTo(kZoneCentre + 20.0));
  const auto left = Of("zone_left");
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].fields["lost"], 0);
  EXPECT_LT(left[0].fields["speed"].get<double>(), 30.0);
  EXPECT_TRUE(Of("rider_thrown").empty());
}

TEST_F(EventLines, AHurdleRunIntoTooFastIsHitAndItsArmThrowsRiders) {
  LoadGameWith([] {
    engine::Prefs::SetInt(keys::LevelNumber, kHurdle);
    engine::Prefs::SetFloat(keys::CurrentSpeed, 34.0f);
  });
  ASSERT_NO_FATAL_FAILURE(Play());
  Hold();
  // The hurdle level starts at the far end of its track and has its end trigger near the
  // beginning, so distance falls during the run. Below 100 the bus has passed the hurdle placed at
  // 150.
  ASSERT_TRUE(StepUntil([&] { return Distance() < 100.0; }, 20.0f));
  Release();
  const auto hit = Of("hurdle_hit");
  ASSERT_EQ(hit.size(), 1u);
  EXPECT_EQ(hit[0].fields["name"], "Hurdle0");
  const auto thrown = Of("rider_thrown");
  // The level starts with six riders, so with four left there must be two throw lines. The next
  // check rules out a match of zero with zero.
  ASSERT_EQ(static_cast<int>(thrown.size()), 6 - Riders().currentPessenger);
  ASSERT_FALSE(thrown.empty());
  for (const LoggedEvent& t : thrown) {
    EXPECT_EQ(t.fields["by"], "Hurdle");
    EXPECT_EQ(t.fields["name"], "Hurdle0");
  }
}

TEST_F(EventLines, PassengersAreSentBoardAndAreReplaced) {
  LoadGameWith([] { engine::Prefs::SetInt(keys::LevelNumber, kStops); });
  ASSERT_NO_FATAL_FAILURE(Play());
  ASSERT_TRUE(StopAt(kBusStopAt));
  ASSERT_TRUE(StepUntil([&] { return Bus().currentPessenger >= 2; }, 10.0f));
  ASSERT_TRUE(DriveTo(kBusStopAt + 30.0));
  StepSeconds(1.0f);

  const int aboard = Bus().currentPessenger;
  EXPECT_EQ(static_cast<int>(Of("passenger_boarded").size()), aboard);
  // More may be sent than board, because a walker can be turned back when the bus leaves.
  EXPECT_GE(static_cast<int>(Of("passenger_sent").size()), aboard);
  EXPECT_EQ(Of("passenger_respawned").size(), Of("passenger_sent").size()) << "each place sent from is refilled";
  for (const char* kind : {"passenger_sent", "passenger_boarded", "passenger_respawned"})
    for (const LoggedEvent& e : Of(kind)) EXPECT_EQ(e.fields["stop"], "BusStop0") << kind;
  EXPECT_LT(IndexOf("passenger_sent"), IndexOf("passenger_boarded"));
}

TEST_F(EventLines, WalkersTurnedBackAreTold) {
  LoadGameWith([] { engine::Prefs::SetInt(keys::LevelNumber, kStops); });
  BusStop* stop = FindInLevel<BusStop>();
  ASSERT_NE(stop, nullptr);
  ASSERT_NO_FATAL_FAILURE(Play());
  ASSERT_TRUE(DriveTo(kBusStopAt - 5.0));
  Release();
  ASSERT_TRUE(StepUntil([&] { return stop->moveTo > 0; }, 0.5f));
  Hold();
  // The count is taken before another frame is stepped, while the walkers are still on their way.
  // Driving off then has to turn back that same number, with nobody boarding.
  const int sent = stop->moveTo;
  ASSERT_TRUE(DriveTo(kBusStopAt + 30.0));
  EXPECT_EQ(static_cast<int>(Of("passenger_turned_back").size()), sent);
  EXPECT_TRUE(Of("passenger_boarded").empty());
}

TEST_F(EventLines, APayZoneWithNothingToTakeIsRefusedOnceAndAPaidOneCountsDown) {
  LoadGameWith([] {
    engine::Prefs::SetInt(keys::LevelNumber, kWorldGate);
    engine::Prefs::SetInt(keys::Coins, 0);
  });
  NewWorldUnlock* zone = FindInLevel<NewWorldUnlock>();
  ASSERT_NE(zone, nullptr);
  EXPECT_EQ(zone->name(), std::string("PayZone") + kWorldGateSave) << "the object name its stored key is made of";
  ASSERT_NO_FATAL_FAILURE(Play());
  ASSERT_TRUE(StopAt(kPayZoneAt));
  // A whole second of standing in the zone spans many frames, yet the refusal must be logged once
  // and not once a frame.
  StepSeconds(1.0f);
  const auto refused = Of("pay_zone_refused");
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].fields["name"], zone->name());
  EXPECT_EQ(refused[0].fields["save"], kWorldGateSave);
  EXPECT_EQ(refused[0].fields["owed"], kWorldGatePrice);
  EXPECT_EQ(refused[0].fields["reason"], "coins");
  EXPECT_TRUE(Of("pay_zone_paid").empty());

  // The second half counts lines from nothing: its last check expects no refusal at all, although
  // the first half logged one.
  RestartProcess();
  LoadGameWith([] {
    engine::Prefs::SetInt(keys::LevelNumber, kWorldGate);
    engine::Prefs::SetInt(keys::Coins, 5);
  });
  ASSERT_NO_FATAL_FAILURE(Play());
  ASSERT_TRUE(StopAt(kPayZoneAt));
  ASSERT_TRUE(StepUntil([&] { return State() == GameState::Complete; }, 5.0f));
  const auto paid = Of("pay_zone_paid");
  ASSERT_EQ(static_cast<int>(paid.size()), kWorldGatePrice);
  // Each unit paid writes a line with what is still owed afterwards. At the level's price of 3 the
  // lines read 2, 1, 0, and the five coins given cover them.
  for (int i = 0; i < kWorldGatePrice; ++i) EXPECT_EQ(paid[static_cast<std::size_t>(i)].fields["owed"], kWorldGatePrice - 1 - i);
  EXPECT_EQ(engine::Prefs::GetInt(keys::WorldPayZoneOwed(std::string("PayZone") + kWorldGateSave)), 0);
  EXPECT_EQ(engine::Prefs::GetInt(std::string("Lock") + kWorldGateSave), 1);
  EXPECT_TRUE(Of("pay_zone_refused").empty());
}

}  // namespace
}  // namespace holdline::e2e
