// The main bus's counters: two-digit texts, the "Pop" tween, the pick and drop sounds, the
// capacity taken from the store at start, and the scene bindings that change the counts.
#include "game/convoy/bus.hpp"

#include <gtest/gtest.h>

#include "engine/audio/audio_system.hpp"
#include "engine/tween/tween_animation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/convoy/count_text.hpp"
#include "game/economy/extended_prefs.hpp"
#include "game/flow/event_manager.hpp"
#include "game/ui/sound_manager.hpp"
#include "tests/support/engine_fixture.hpp"

using namespace engine;

namespace {

TEST(CountText, OneDigitValuesGetALeadingZero) {
  const struct {
    int value;
    const char* text;
  } cases[] = {{0, "00"}, {5, "05"}, {9, "09"}, {10, "10"}, {123, "123"}, {-3, "-3"}};
  for (const auto& c : cases) EXPECT_EQ(holdline::convoy::CountText(c.value), c.text) << c.value;
}

class BusTest : public holdline::testing::EngineTest {
 protected:
  Bus* bus = nullptr;
  Text* riders = nullptr;
  Text* capacity = nullptr;
  TweenAnimation* pop = nullptr;

  // A bus with both counters, their "Pop" clip and a sound manager, riders aboard as the scene
  // says; its components are created when the build closes.
  void BuildBus(int aboard, bool withSound = true) {
    engine.BeginBuild();
    if (withSound) {
      GameObject* root = Make("Sound");
      auto* sound = root->AddComponent<Olvesta::SoundManager>();
      sound->sFXSoundSource = Make("Effects", &root->transform())->AddComponent<AudioSource>();
      sound->pick = AudioClip::Tone("pick", 880.0f, 0.1f);
      sound->drop = AudioClip::Tone("drop", 440.0f, 0.1f);
    }
    GameObject* b = Make("Bus");
    bus = b->AddComponent<Bus>();
    bus->currentPessenger = aboard;
    GameObject* board = Make("CapacityBoard", &b->transform());
    pop = board->AddComponent<TweenAnimation>(std::vector<TweenClip>{
        TweenClip{.id = "Pop", .kind = TweenClipKind::Scale, .to = Vec3(1.2f), .duration = 0.2f}});
    riders = Make("Riders", &board->transform())->AddComponent<Text>();
    capacity = Make("Capacity", &board->transform())->AddComponent<Text>();
    bus->availableCapacity = riders;
    bus->Totalcapacity = capacity;
    bus->animationCapacityText = pop;
    engine.EndBuild();
  }

  RecordingAudio& Audio() { return *AudioSystem::Get().recording(); }
  // Lets the pop that creation started play out, so the next restart can be seen.
  void SettlePop() {
    ASSERT_TRUE(driver.StepUntil([&] { return !pop->IsPlaying("Pop"); }, 2.0f));
  }
};

TEST_F(BusTest, CreationShowsTheRidersAboardAndTheFirstFrameTheStoredCapacity) {
  Dovrane::ExtendedPrefs::SetCurrentCapacity(7);
  BuildBus(5);
  EXPECT_EQ(riders->text(), "05");
  EXPECT_TRUE(pop->IsPlaying("Pop"));
  EXPECT_EQ(capacity->text(), "");
  driver.Step();
  EXPECT_EQ(capacity->text(), "07");
  EXPECT_EQ(bus->pessengerCapacity, 7);
}

TEST_F(BusTest, ACapacityBoughtDuringPlayIsTakenOnlyWhenABusNextStarts) {
  Dovrane::ExtendedPrefs::SetCurrentCapacity(4);
  BuildBus(0);
  driver.Step();
  Dovrane::ExtendedPrefs::SetCurrentCapacity(6);
  driver.Step(5);
  EXPECT_EQ(bus->pessengerCapacity, 4);
  EXPECT_EQ(capacity->text(), "04");
}

TEST_F(BusTest, AddingARiderCountsItLogsItAndPlaysThePickSoundAtFullVolume) {
  BuildBus(9);
  driver.Step();
  SettlePop();
  bus->AddPessenger();
  EXPECT_EQ(bus->currentPessenger, 10);
  EXPECT_EQ(riders->text(), "10");
  EXPECT_TRUE(log.Has("Add Pass"));
  EXPECT_TRUE(pop->IsPlaying("Pop"));
  driver.Step();
  ASSERT_EQ(Audio().PlayCount("pick"), 1);
  EXPECT_FLOAT_EQ(Audio().played().back().volume, 1.0f);
  EXPECT_TRUE(Audio().played().back().oneShot);
}

TEST_F(BusTest, DroppingARiderCountsDownAndAnEmptyBusIsLeftAlone) {
  const struct {
    int aboard;
    int after;
    const char* text;  // the rider counter after the drop
    bool sound;
    bool pops;
  } cases[] = {
      {3, 2, "02", true, true},
      {10, 9, "09", true, true},
      {0, 0, "00", false, false},
      {-1, -1, "-1", false, false},  // a bad scene count does not run further below zero
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.aboard);
    BuildBus(c.aboard);
    driver.Step();
    SettlePop();
    Audio().Clear();
    bus->DropPessenger();
    driver.Step();
    EXPECT_EQ(bus->currentPessenger, c.after);
    EXPECT_EQ(riders->text(), c.text);
    EXPECT_EQ(Audio().PlayCount("drop"), c.sound ? 1 : 0);
    EXPECT_EQ(pop->IsPlaying("Pop"), c.pops);
    Destroy(&bus->gameObject());
    Destroy(engine::Find("Sound"));
    driver.Step();
  }
}

TEST_F(BusTest, WithoutASoundManagerTheCountersStillChange) {
  BuildBus(1, /*withSound=*/false);
  driver.Step();
  bus->AddPessenger();
  bus->DropPessenger();
  bus->DropPessenger();
  EXPECT_EQ(bus->currentPessenger, 0);
  EXPECT_EQ(riders->text(), "00");
}

TEST_F(BusTest, ANewCapacityIsTakenShownAndPopped) {
  BuildBus(0);
  driver.Step();
  SettlePop();
  bus->UpdateBusCapicity(8);
  EXPECT_EQ(bus->pessengerCapacity, 8);
  EXPECT_EQ(capacity->text(), "08");
  EXPECT_TRUE(pop->IsPlaying("Pop"));
  bus->UpdateBusCapicity(12);
  EXPECT_EQ(capacity->text(), "12");
}

// What a scene builder does to make the counters live: the capacity follows the upgrade event, a
// drop follows the hub's drop event and a control adds a rider.
TEST_F(BusTest, SceneBindingsToTheHubAndAControlChangeTheCounts) {
  BuildBus(2);
  engine.BeginBuild();
  auto* hub = Make("EventManager")->AddComponent<EventManager>();
  auto* boardButton = Make("Board")->AddComponent<Button>();
  engine.EndBuild();
  EventManager::onCossterDataUpdate.Add(bus, &Bus::UpdateBusCapicity);
  Ref<Bus> bound = bus;
  EventManager::onPassengerDrop.Add([bound](Transform*) {
    if (bound) bound->DropPessenger();
  });
  boardButton->onClick.Add(bus, &Bus::AddPessenger);
  driver.Step();

  hub->InvokOnBusCapicityUpgrade(9);
  EXPECT_EQ(bus->pessengerCapacity, 9);
  EXPECT_EQ(capacity->text(), "09");

  hub->InvokOnDrop(&bus->transform());
  EXPECT_EQ(bus->currentPessenger, 1);
  ASSERT_TRUE(boardButton->Click());
  ASSERT_TRUE(boardButton->Click());
  EXPECT_EQ(bus->currentPessenger, 3);
  EXPECT_EQ(riders->text(), "03");
  driver.Step();
  EXPECT_EQ(Audio().PlayCount("pick"), 2);
  EXPECT_EQ(Audio().PlayCount("drop"), 1);

  // The hub's events go with the hub: the bus hears nothing more.
  Destroy(&hub->gameObject());
  driver.Step();
  EventManager::onCossterDataUpdate.Raise(20);
  EXPECT_EQ(bus->pessengerCapacity, 9);
}

TEST_F(BusTest, StationsFindTheBusAsItsBusData) {
  BuildBus(4);
  const BusBase* data = bus->gameObject().GetComponent<BusBase>();
  ASSERT_EQ(data, bus);
  EXPECT_EQ(data->currentPessenger, 4);
  EXPECT_EQ(data->busState, BusState::Full);
}

}  // namespace
