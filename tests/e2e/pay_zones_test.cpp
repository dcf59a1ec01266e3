// Pay zones on the track, paid a coin at a time while the bus stands in them.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.hpp"
#include "engine/fx/text_label.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/services/services.hpp"
#include "engine/ui/event_system.hpp"
#include "game/economy/new_world_unlock.hpp"
#include "game/economy/stored_keys.hpp"
#include "game/economy/unlock_track.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/ui/ui_manager.hpp"
#include "tests/e2e/game_scene_fixture.hpp"

namespace holdline::e2e {
namespace {

namespace keys = Dovrane::StoredKeys;

// A descendant of root with this name, active or not.
engine::GameObject* Descendant(engine::GameObject& root, std::string_view name) {
  for (engine::Transform* child : root.transform().children()) {
    engine::GameObject& o = child->gameObject();
    if (o.name() == name) return &o;
    if (engine::GameObject* found = Descendant(o, name)) return found;
  }
  return nullptr;
}

class PayZones : public GameSceneTest {
 protected:
  int Coins() { return engine::Prefs::GetInt(keys::Coins); }
  engine::GameObject* BridgeTrack() { return Descendant(Level().gameObject(), "Track_bridge"); }
};

TEST_F(PayZones, AWorldPayZonePaidOffCompletesTheLevel) {
  LoadGameWith([] {
    engine::Prefs::SetInt(keys::LevelNumber, kWorldGate);
    engine::Prefs::SetInt(keys::Coins, 5);
  });
  NewWorldUnlock* zone = FindInLevel<NewWorldUnlock>();
  ASSERT_NE(zone, nullptr);
  ASSERT_NO_FATAL_FAILURE(Play());

  ASSERT_TRUE(StopAt(kPayZoneAt));
  ASSERT_TRUE(StepUntil([&] { return State() == GameState::Complete; }, 5.0f)) << "owed " << zone->requiredCash;
  EXPECT_LT(Distance(), kPayZoneAt + 20.0) << "completed by the gate, not the end of the track";
  EXPECT_EQ(Coins(), 5 - kWorldGatePrice);
  EXPECT_EQ(engine::Prefs::GetInt(keys::PayZoneUnlocked(kWorldGateSave)), 1);
  EXPECT_EQ(engine::Prefs::GetInt(keys::WorldPayZoneOwed(zone->name())), 0);
  EXPECT_EQ(engine::Prefs::GetInt(keys::LevelNumber), kWorldGate + 1);
  EXPECT_TRUE(Ui().competePanel->activeSelf());
  EXPECT_FALSE(zone->CashCanvusdata->activeSelf());
}

TEST_F(PayZones, AHoldKeptThroughAPaidWorldGateCompletesTheLevelOnce) {
  // No interstitial: one would take the pointer from the game as the level completes.
  StartProcess();
  engine::Services::Get().Configure(engine::ServiceSettings{}.Validated());
  LoadGameWith([] {
    engine::Prefs::SetInt(keys::LevelNumber, kWorldGate);
    engine::Prefs::SetInt(keys::Coins, 5);
  });
  ASSERT_NO_FATAL_FAILURE(Play());
  ASSERT_TRUE(StopAt(kPayZoneAt));
  ASSERT_TRUE(StepUntil([&] { return State() == GameState::Complete; }, 5.0f));
  const double completedAt = Distance();

  // The player holds on while the complete screen shows, where it takes no touch, long enough to
  // reach the end of the track.
  const engine::EventSystem* events = engine::EventSystem::Current();
  ASSERT_NE(events, nullptr);
  engine::Vec2 free{-1.0f, -1.0f};
  for (float y = 900.0f; y > 100.0f && free.x < 0.0f; y -= 20.0f)
    if (!events->PointerOverUI({270.0f, y})) free = {270.0f, y};
  ASSERT_GE(free.x, 0.0f) << "the complete screen takes touches everywhere";
  driver().PointerDown(free);
  StepSeconds(20.0f);
  EXPECT_LT(Distance(), completedAt + 1.0) << "a hold moved the bus after the level was complete";
  EXPECT_EQ(State(), GameState::Complete);
  EXPECT_EQ(engine::Prefs::GetInt(keys::LevelNumber), kWorldGate + 1) << "the level completed twice";
  int finishes = 0;
  for (const std::string& call : ProgressCalls())
    if (call.find("Level_finish") != std::string::npos) ++finishes;
  EXPECT_EQ(finishes, 1);
}

TEST_F(PayZones, ATrackPayZonePaidOverTwoVisitsUnlocksItsTrack) {
  LoadGameWith([] {
    engine::Prefs::SetInt(keys::LevelNumber, kTollBridge);
    engine::Prefs::SetInt(keys::Coins, 3);
  });
  UnlockTrack* zone = FindInLevel<UnlockTrack>();
  ASSERT_NE(zone, nullptr);
  const std::string owedKey = keys::TrackPayZoneOwed(kTollBridgeSave, zone->name());
  EXPECT_EQ(zone->requiredCash, kTollBridgePrice);
  ASSERT_NE(BridgeTrack(), nullptr);
  EXPECT_FALSE(BridgeTrack()->activeSelf());

  // First visit: three coins of five; the bus waits on with nothing left to pay.
  ASSERT_NO_FATAL_FAILURE(Play());
  ASSERT_TRUE(StopAt(kPayZoneAt));
  ASSERT_TRUE(StepUntil([&] { return Coins() == 0; }, 5.0f));
  StepSeconds(1.0f);
  EXPECT_EQ(zone->requiredCash, kTollBridgePrice - 3);
  EXPECT_EQ(engine::Prefs::GetInt(owedKey), kTollBridgePrice - 3);
  EXPECT_EQ(engine::Prefs::GetInt(keys::PayZoneUnlocked(kTollBridgeSave)), 0);
  EXPECT_FALSE(BridgeTrack()->activeSelf());

  // Second visit, in a later run with new coins: the zone starts from what is still owed.
  RestartProcess();
  engine::Prefs::SetInt(keys::Coins, 4);
  LoadGame();
  zone = FindInLevel<UnlockTrack>();
  ASSERT_NE(zone, nullptr);
  EXPECT_EQ(zone->requiredCash, kTollBridgePrice - 3);
  ASSERT_TRUE(zone->requiredCashtext);
  EXPECT_EQ(zone->requiredCashtext->text(), std::to_string(kTollBridgePrice - 3) + "$");

  ASSERT_NO_FATAL_FAILURE(Play());
  // The zone takes coins from the moment the player lets go, while the bus still coasts in.
  ASSERT_TRUE(ReleaseToStopAt(kPayZoneAt));
  ASSERT_TRUE(StepUntil([&] { return engine::Prefs::GetInt(keys::PayZoneUnlocked(kTollBridgeSave)) == 1; }, 5.0f))
      << "owed " << zone->requiredCash;
  // The camera shows the opened track from the top, and two seconds later goes back.
  engine::Animator* rig = ReferenceManager::instance->CameraRigAnimation.Get();
  ASSERT_NE(rig, nullptr);
  driver().Step();
  EXPECT_TRUE(rig->IsInState("Top")) << rig->currentStateName();
  StepSeconds(1.8f);
  EXPECT_TRUE(rig->IsInState("Top")) << rig->currentStateName();
  StepSeconds(0.4f);
  EXPECT_TRUE(rig->IsInState("Main")) << rig->currentStateName();
  StepSeconds(1.0f);
  EXPECT_EQ(Coins(), 4 - 2) << "an unlocked zone takes no more coins";
  EXPECT_EQ(engine::Prefs::GetInt(owedKey), 0);
  EXPECT_TRUE(BridgeTrack()->activeSelf());
  EXPECT_FALSE(zone->CashCanvusdata->activeSelf());
  EXPECT_EQ(State(), GameState::Gameplay) << "a track zone does not end the level";
}

TEST_F(PayZones, StoppingAtAGateWithoutCoinsShowsTwoSadFacesOnce) {
  LoadGameWith([] { engine::Prefs::SetInt(keys::LevelNumber, kWorldGate); });
  ASSERT_EQ(Coins(), 0);
  ASSERT_NO_FATAL_FAILURE(Play());
  // The gate reacts as soon as the player lets go, while the bus still coasts in.
  ASSERT_TRUE(ReleaseToStopAt(kPayZoneAt));
  EXPECT_EQ(CountPopups("Sad", 4.0f), 2);
  EXPECT_EQ(State(), GameState::Gameplay);
  EXPECT_EQ(FindInLevel<NewWorldUnlock>()->requiredCash, kWorldGatePrice);
}

}  // namespace
}  // namespace holdline::e2e
