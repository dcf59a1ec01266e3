/*
 * Drives a bus onto trigger zones that take coins one at a time until nothing is owed and the zone
 * unlocks. A test sets `layouts`, then calls Start, which loads the scene and so runs BuildZones
 * through `content`; layouts changed later count only from the next Reload. Moving the bus in or
 * out begins and ends a visit, and stepping the driver lets payments happen. Results are read from
 * the stored keys, the labels, the camera rig's triggers and the popups. Reload builds new zones
 * over the same store, which is how a later run of the game is played out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.hpp"
#include "engine/fx/text_label.hpp"
#include "engine/prefs/prefs.hpp"
#include "game/convoy/bus_follower_manager.hpp"
#include "game/economy/new_world_unlock.hpp"
#include "game/economy/unlock_track.hpp"
#include "tests/game/economy/economy_fixture.hpp"

using namespace holdline::testing;
using Dovrane::ExtendedPrefs;
using engine::Vec3;

namespace {

// Rides on each paid coin: where it was made and where it was when destroyed.
class CoinProbe : public engine::Component {
 public:
  // Both pointers are used unchecked, so they must be set before the coin is created; the template
  // in BuildZones does that.
  std::vector<Vec3>* starts = nullptr;
  std::vector<Vec3>* ends = nullptr;
  void OnCreate() override { starts->push_back(transform().position()); }
  void OnDestroy() override { ends->push_back(transform().position()); }
};

// The tests name these members in braces, and C++ wants them in declaration order, so reordering
// them breaks those initialisers.
struct ZoneLayout {
  bool world = false;  // NewWorldUnlock instead of UnlockTrack
  int price = 3;
  // With the default name, a track zone keeps what it owes under "gateZone1" and its unlock under
  // "Lockgate". A world zone uses its name alone for the owed amount.
  std::string save = "gate";
  std::string name = "Zone1";
  Vec3 at{0.0f};
};

class PayZoneTest : public EconomyTest {
 protected:
  std::vector<ZoneLayout> layouts = {ZoneLayout{}};
  std::vector<engine::Ref<PayZone>> zones;
  std::vector<engine::Ref<engine::GameObject>> displays;
  std::vector<engine::Ref<engine::TextLabel>> labels;
  std::vector<engine::Ref<engine::Transform>> piles;
  // Not cleared by BuildZones, unlike the lists above, so they go on growing over a Reload.
  std::vector<Vec3> coinStarts, coinEnds;

  void SetUp() override {
    EconomyTest::SetUp();
    // Runs at the end of the common scene, when mainBus and registry are already set; BuildZones
    // uses both.
    content = [this] { BuildZones(); };
  }

  // Loads the scene and lets every zone start.
  void Start() {
    Load();
    driver.Step();
  }

  PayZone& Zone(std::size_t i = 0) { return *zones.at(i); }
  // The track zone's owed amount is stored under its save stem and name.
  static int TrackOwed(const std::string& key = "gateZone1") { return engine::Prefs::GetInt(key); }
  static bool Unlocked(const std::string& save = "gate") { return ExtendedPrefs::GetBool("Lock" + save); }
  int PaidCoinsAlive() const {
    int n = 0;
    // The engine's list can hold empty or dead entries, so both are ruled out before the name is
    // read.
    for (const auto& o : engine.objects()) n += o && o->IsAlive() && o->name() == "PaidCoin" ? 1 : 0;
    return n;
  }

  // Zone boxes reach 3 units from their centre, so a bus put at the centre is well inside.
  void EnterZone(std::size_t i = 0) { MoveBus(layouts.at(i).at); }
  // Back to where the fixture first puts the bus, clear of the zones laid out in these tests.
  void LeaveZone() { MoveBus({0.0f, 0.0f, 50.0f}); }

  // Steps until the stored value under key changes or seconds pass; the game time of each change.
  std::vector<double> ChangesOf(const std::string& key, int count, float seconds) {
    std::vector<double> times;
    // Call this after Start: an absent key reads 0, so the seeding would be taken for a change and
    // fail the check for one coin at a time.
    int last = engine::Prefs::GetInt(key);
    driver.StepUntil(
        [&] {
          const int now = engine::Prefs::GetInt(key);
          if (now != last) {
            EXPECT_EQ(now, last - 1) << "one coin at a time";
            times.push_back(engine::Time::time());
            last = now;
          }
          return static_cast<int>(times.size()) >= count;
        },
        seconds);
    // Shorter than count when the time runs out, so callers check the size before they index.
    return times;
  }

 private:
  void BuildZones() {
    using namespace engine;
    // Reload runs this again. Without clearing, index 0 would still name a zone of the previous
    // scene.
    zones.clear();
    displays.clear();
    labels.clear();
    piles.clear();
    auto* follow = Make("BusFollowerManager")->AddComponent<BusFollowerManager>();
    follow->mainBus = &mainBus->gameObject();
    registry->followerManager = follow;
    for (const ZoneLayout& layout : layouts) {
      GameObject* zoneObject = Make(layout.name);
      zoneObject->transform().SetPosition(layout.at);
      auto* box = zoneObject->AddComponent<BoxCollider>();
      box->isTrigger = true;
      box->size = Vec3{6.0f};
      // The two branches have different pointer types, so each is cast to the shared base to give
      // the conditional one type.
      PayZone* zone = layout.world ? static_cast<PayZone*>(zoneObject->AddComponent<NewWorldUnlock>())
                                 : static_cast<PayZone*>(zoneObject->AddComponent<UnlockTrack>());
      GameObject* display = Make("Price", &zoneObject->transform());
      auto* label = display->AddComponent<TextLabel>();
      GameObject* pile = Make("Pile", &zoneObject->transform());
      // Set apart from the zone's centre, so a coin that lands on the pile can be told from one
      // that lands on the zone.
      pile->transform().SetLocalPosition({0.0f, 0.0f, 3.0f});
      zone->cashPrefeb = Template("PaidCoin", [this](GameObject& root) {
        auto* probe = root.AddComponent<CoinProbe>();
        probe->starts = &coinStarts;
        probe->ends = &coinEnds;
      });
      zone->cashJumpTarget = &pile->transform();
      zone->requiredCashtext = label;
      // Only the scene's price. Once the stem has been seeded, the stored amount takes its place.
      zone->requiredCash = layout.price;
      zone->textPopUp = display->AddComponent<TweenAnimation>(std::vector<TweenClip>{PopClip()});
      zone->CashCanvusdata = display;
      zone->save = layout.save;
      zones.emplace_back(zone);
      displays.emplace_back(display);
      labels.emplace_back(label);
      piles.emplace_back(&pile->transform());
    }
  }
};

TEST_F(PayZoneTest, ATrackZonePaidInFullUnlocksAndShowsTheTopView) {
  Store(10);
  Start();
  EXPECT_EQ(TrackOwed(), 3);
  EXPECT_EQ(labels[0]->text(), "3$");
  EnterZone();
  const std::vector<double> paid = ChangesOf("gateZone1", 3, 2.0f);
  ASSERT_EQ(paid.size(), 3u);
  // Starts at 1 because the first payment has none before it to measure from.
  for (std::size_t i = 1; i < paid.size(); ++i) {
    const double gap = paid[i] - paid[i - 1];
    EXPECT_GE(gap, 0.05 - 1e-6) << "payment " << i;
    EXPECT_LE(gap, 0.05 + 0.04 + 1e-6) << "payment " << i;  // the wait plus a physics step or two
  }
  EXPECT_EQ(TrackOwed(), 0);
  EXPECT_EQ(Stored(), 7);
  EXPECT_EQ(wallet->_c, 7);
  EXPECT_EQ(labels[0]->text(), "0$");
  EXPECT_TRUE(Zone().canUnlock);
  EXPECT_FALSE(displays[0]->activeSelf());
  EXPECT_TRUE(Unlocked());
  EXPECT_EQ(rig->TriggerCount("Top"), 1);
  EXPECT_EQ(rig->TriggerCount("Main"), 0);
  // The payments are so close together that the first coin is still in the air when the last one
  // leaves.
  EXPECT_EQ(PaidCoinsAlive(), 3);

  // The camera goes back about two seconds after the unlock: not yet after 1.9, but done after
  // 2.1.
  driver.StepSeconds(1.9f);
  EXPECT_EQ(rig->TriggerCount("Main"), 0);
  EXPECT_EQ(PaidCoinsAlive(), 0);  // each coin is gone once its jump lands
  driver.StepSeconds(0.2f);
  EXPECT_EQ(rig->TriggerCount("Main"), 1);
}

TEST_F(PayZoneTest, EachPaymentJumpsACoinFromTheBusIntoTheZoneAndPopsTheBusAndTheLabel) {
  Store(10);
  Start();
  int busPops = 0, labelPops = 0;
  busPop->completed.Add([&](const std::string& id) { busPops += id == "Pop" ? 1 : 0; });
  Zone().textPopUp->completed.Add([&](const std::string& id) { labelPops += id == "Pop" ? 1 : 0; });
  EnterZone();
  ASSERT_EQ(ChangesOf("gateZone1", 1, 1.0f).size(), 1u);
  driver.Step();
  EXPECT_EQ(busPops, 1);
  EXPECT_EQ(labelPops, 1);
  EXPECT_EQ(popsEnded, 1);  // the wallet's counter
  EXPECT_EQ(labels[0]->text(), "2$");
  ASSERT_EQ(coinStarts.size(), 1u);
  // The fixture makes the anchor the first child of the bus, and its own first child is the start
  // point, 1 + 1 = 2 units above the bus. Putting another child first would break this path.
  const Vec3 from = mainBus->transform().GetChild(0)->GetChild(0)->position();
  EXPECT_NEAR(glm::distance(coinStarts[0], from), 0.0f, 1e-4f);
  // Leaving stops further payments, so exactly one coin lands. It also shows that the coin flies
  // to the pile and does not follow the bus.
  LeaveZone();
  driver.StepSeconds(0.6f);
  ASSERT_EQ(coinEnds.size(), 1u);
  EXPECT_NEAR(glm::distance(coinEnds[0], piles[0]->position()), 0.0f, 1e-4f);
}

TEST_F(PayZoneTest, AWorldZonePaidInFullCompletesTheLevelBeforeItStoresTheUnlock) {
  layouts = {ZoneLayout{.world = true, .price = 2, .save = "world", .name = "World"}};
  Store(5);
  Start();
  // Filled inside the handler, so they hold the state at that moment. Comparing whole lists also
  // proves that the event fired exactly once.
  std::vector<bool> lockedWhenComplete, displayWhenComplete;
  GameController::onLevelComplete.Add([&] {
    lockedWhenComplete.push_back(Unlocked("world"));
    displayWhenComplete.push_back(displays[0]->activeSelf());
  });
  EnterZone();
  const std::vector<double> paid = ChangesOf("World", 2, 2.0f);  // stored under the name alone
  ASSERT_EQ(paid.size(), 2u);
  // A world zone waits 0.1 s between coins, twice the track zone's 0.05 s.
  EXPECT_GE(paid[1] - paid[0], 0.1 - 1e-6);
  EXPECT_LE(paid[1] - paid[0], 0.1 + 0.04 + 1e-6);
  EXPECT_EQ(lockedWhenComplete, std::vector<bool>{false});
  // The price is already hidden when the level completes, while the unlock is stored only
  // afterwards.
  EXPECT_EQ(displayWhenComplete, std::vector<bool>{false});
  EXPECT_TRUE(Unlocked("world"));
  EXPECT_EQ(Stored(), 3);
  EXPECT_EQ(rig->TriggerCount("Top"), 0);
  EXPECT_FALSE(engine::Prefs::HasKey("worldWorld"));
}

TEST_F(PayZoneTest, RunningOutOfCoinsStopsSilentlyAndTheNextVisitContinues) {
  Store(2);
  Start();
  EnterZone();
  // Asks for three changes but only two coins exist, so the wait runs its full second and shows
  // that no third payment comes.
  EXPECT_EQ(ChangesOf("gateZone1", 3, 1.0f).size(), 2u);
  EXPECT_EQ(TrackOwed(), 1);
  EXPECT_EQ(Stored(), 0);
  EXPECT_EQ(Showing("Sad"), 0);  // paying had started on this visit
  EXPECT_FALSE(Unlocked());
  EXPECT_TRUE(displays[0]->activeSelf());

  LeaveZone();
  // The exit is noticed in a physics step, so the flags are read only after a few.
  driver.Step(3);
  EXPECT_FALSE(Zone().canPay);
  EXPECT_FALSE(Zone().NotMony);
  // Leaving sends the camera back to the main view even though nothing was unlocked.
  EXPECT_EQ(rig->TriggerCount("Main"), 1);

  Store(4);
  EnterZone();
  EXPECT_EQ(ChangesOf("gateZone1", 1, 1.0f).size(), 1u);
  // Time for more payments than the one still owed: 4 - 1 = 3 coins must remain.
  driver.StepSeconds(0.5f);
  EXPECT_EQ(TrackOwed(), 0);
  EXPECT_EQ(Stored(), 3);
  EXPECT_TRUE(Unlocked());
}

TEST_F(PayZoneTest, WhatIsOwedCarriesOverARestartAndTheSceneNoLongerSeedsIt) {
  Store(2);
  Start();
  EXPECT_EQ(log.Count("gate"), 1);  // the seeding names its stem
  EnterZone();
  driver.StepSeconds(0.5f);
  ASSERT_EQ(TrackOwed(), 1);

  layouts[0].price = 10;  // a later scene price does not reach the store
  log.Clear();
  Reload();
  driver.Step();
  EXPECT_EQ(log.Count("gate"), 0);
  // From the store, 3 - 2 = 1, and not the new scene price of 10.
  EXPECT_EQ(Zone().requiredCash, 1);
  EXPECT_EQ(labels[0]->text(), "1$");
  EXPECT_TRUE(displays[0]->activeSelf());
  Store(1);
  EnterZone();
  driver.StepSeconds(0.5f);
  EXPECT_EQ(TrackOwed(), 0);
  EXPECT_EQ(Stored(), 0);
  EXPECT_TRUE(Unlocked());
}

TEST_F(PayZoneTest, HoldingTheScreenInsideTheZonePaysNothing) {
  Store(10);
  Start();
  driver.PointerDown({540.0f, 300.0f});
  driver.Step();  // the zone's reader sees the finger from its next poll on
  EnterZone();
  driver.StepSeconds(0.5f);
  EXPECT_EQ(TrackOwed(), 3);
  EXPECT_EQ(Stored(), 10);
  EXPECT_EQ(log.Count("HoldFalse"), 0);
  driver.PointerUp();
  // The bus has not moved, so lifting the finger is enough to start paying without entering again.
  driver.StepSeconds(0.5f);
  EXPECT_EQ(TrackOwed(), 0);
  EXPECT_GT(log.Count("HoldFalse"), 0);
}

TEST_F(PayZoneTest, NoCoinsShowsTwoSadReactionsOncePerVisit) {
  Store(0);
  Start();
  EnterZone();
  driver.StepSeconds(0.5f);
  // Half a second inside covers many physics steps, yet only one pair appears for the visit.
  EXPECT_EQ(Showing("Sad"), 2);
  EXPECT_EQ(TrackOwed(), 3);
  LeaveZone();
  driver.Step(3);
  EnterZone();
  driver.StepSeconds(0.5f);
  // The first pair is still showing, so the second visit makes four, within the fixture's pool of
  // six.
  EXPECT_EQ(Showing("Sad"), 4);
  EXPECT_EQ(TrackOwed(), 3);
}

TEST_F(PayZoneTest, AZoneWithNothingOwedTakesNoMoreCoinsAndNeverStoresLessThanZero) {
  layouts[0].price = 2;
  Store(10);
  Start();
  EnterZone();
  driver.StepSeconds(1.0f);  // well past the last payment
  EXPECT_EQ(TrackOwed(), 0);
  EXPECT_EQ(Stored(), 8);
  LeaveZone();
  driver.Step(3);
  EnterZone();
  driver.StepSeconds(0.5f);
  EXPECT_EQ(TrackOwed(), 0);
  EXPECT_EQ(Stored(), 8);
  EXPECT_EQ(Showing("Sad"), 0);
  EXPECT_EQ(rig->TriggerCount("Top"), 1);  // it unlocked once

  // A later run starts the paid zone with its price hidden, and it still takes nothing.
  Reload();
  // Checked before any step, so the price is hidden as the scene loads and does not flash up for a
  // frame.
  EXPECT_FALSE(displays[0]->activeSelf());
  driver.Step();
  EnterZone();
  driver.StepSeconds(0.5f);
  EXPECT_EQ(Stored(), 8);
  EXPECT_EQ(TrackOwed(), 0);
}

TEST_F(PayZoneTest, OnlyAPlayerColliderWithABusPays) {
  Store(10);
  layouts[0].at = Vec3{0.0f, 0.0f, -40.0f};
  // `inner` copies the old `content` before the assignment replaces it. Calling `content` itself
  // inside would recurse without end.
  content = [this, inner = content] {
    inner();
    using namespace engine;
    // Tagged but no bus: gets as far as the hold log. A bus that is not tagged: ignored.
    for (const char* tag : {"Player", "Untagged"}) {
      GameObject* o = Make(std::string("Visitor") + tag);
      o->SetTag(tag);
      o->transform().SetPosition({0.0f, 0.0f, -40.0f});
      o->AddComponent<Rigidbody>()->isKinematic = true;
      o->AddComponent<BoxCollider>();
      if (std::string(tag) == "Untagged") o->AddComponent<FixtureBus>();
    }
  };
  Start();
  driver.StepSeconds(0.5f);
  EXPECT_EQ(TrackOwed(), 3);
  EXPECT_EQ(Stored(), 10);
  // The tagged visitor passed the tag and hold checks and stopped only at the missing bus, so the
  // unchanged amounts are not due to a trigger that never fired.
  EXPECT_GT(log.Count("HoldFalse"), 0);
  EXPECT_EQ(Showing("Sad"), 0);
}

TEST_F(PayZoneTest, ZonesSharingASaveStemShareTheirSeedingAndLock) {
  // The zones lie 100 units apart, so the bus pays into ZoneA alone.
  layouts = {ZoneLayout{.price = 1, .name = "ZoneA"},
           ZoneLayout{.price = 4, .name = "ZoneB", .at = Vec3{0.0f, 0.0f, 100.0f}}};
  Store(10);
  Start();
  EXPECT_EQ(TrackOwed("gateZoneA"), 1);
  EXPECT_FALSE(engine::Prefs::HasKey("gateZoneB"));  // the shared stem was already marked seeded
  // ZoneB's own key was never written, so it reads 0 owed instead of its price of 4.
  EXPECT_EQ(zones[1]->requiredCash, 0);
  EnterZone(0);
  driver.StepSeconds(0.3f);
  EXPECT_TRUE(Unlocked());
  Reload();
  EXPECT_FALSE(displays[0]->activeSelf());
  // ZoneB was never visited. It hides its price because both zones read the same "Lockgate" key.
  EXPECT_FALSE(displays[1]->activeSelf());
}

}  // namespace
