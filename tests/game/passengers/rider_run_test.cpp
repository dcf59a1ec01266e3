// A whole rider run on a small track: the level manager switches on three cars with six riders,
// the start point seats them, the player taps to play and holds; a TopDown zone passed fast makes
// the riders cheer, an Up zone passed too fast throws two of them off as ragdolls, the end of the
// track stops the train, the four left jump out and the level completes with the next number
// stored.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/prefs/prefs.hpp"
#include "engine/spline/spline_computer.hpp"
#include "game/economy/stored_keys.hpp"
#include "game/flow/level_manager.hpp"
#include "game/flow/theme_manager.hpp"
#include "game/passengers/create_ragdoll.hpp"
#include "game/passengers/particle_manager.hpp"
#include "game/passengers/pessenger_sponer.hpp"
#include "game/passengers/start_ending.hpp"
#include "game/passengers/zone_handler.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/vehicle/bus_behaviour.hpp"
#include "tests/game/passengers/track_scene.hpp"
#include "tests/game/scene_parts.hpp"

using namespace engine;
using Kestrova::CharacterController3::BusBehaviour;

namespace {

// A humanoid figure that turns into a ragdoll on its first frame.
Template TumblerTemplate() {
  // The bones form one chain, Hips, Spine, Head, with 0.5 between neighbours, and CreateRagdoll is
  // added once they exist.
  return Template("Tumbler", [](GameObject& root) {
    root.AddComponent<Animator>();
    GameObject* hips = GameObject::Create("Hips", &root.transform());
    GameObject* spine = GameObject::Create("Spine", &hips->transform());
    spine->transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
    GameObject::Create("Head", &spine->transform())->transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
    root.AddComponent<CreateRagdoll>();
  });
}

class RiderRunTest : public holdline::testing::EngineTest, public holdline::testing::PopupScene {
 protected:
  static constexpr int kCars = 3;
  // Two riders per car, so 6; the expected counts at the end of the run derive from this.
  static constexpr int kRiders = 2 * kCars;

  std::shared_ptr<BusBehaviour> drive = std::make_shared<BusBehaviour>();
  // Keeps the holders within the test's reach, so that popups can be counted by type.
  std::map<PopupType, std::shared_ptr<Olvesta::PopUpDataHolder>> pools;
  Ref<PessengerData> tally;
  Ref<SplineFollower> follower;
  Ref<PessengerSponer> start, end;
  Ref<UIManager> ui;
  Ref<GameObject> bus, wind;
  std::vector<Ref<GameObject>> riders, flags;
  int reachedEnd = 0;
  // Records state changes in the order they arrive, so a repeated or unexpected one fails the
  // final comparison.
  std::vector<GameState> states;

  void SetUp() override {
    drive->isTesting = true;  // its authored top speed
    drive->moveSpeed = 40.0f;
    drive->speedUpFactor = 5.0f;
    drive->slowDownFactor = 5.0f;
    engine.scenes().Register("GameScene", [this] { Build(); });
    engine.scenes().LoadSceneNow("GameScene");
  }

  // Counts popups handed out and not yet returned: 16 in the pool with 15 free means 1.
  int Shown(PopupType type) const {
    const auto& pool = pools.at(type)->pool;
    return pool->Count() - pool->FreeCount();
  }
  // Counts by name over all the engine's objects, skipping empty references and objects already
  // destroyed.
  int Live(const std::string& name) const {
    int n = 0;
    for (const auto& o : engine.objects()) n += o && o->IsAlive() && o->name() == name ? 1 : 0;
    return n;
  }

 private:
  void Build() {
    // Comes first because the bus controller and the tally are stored in this registry further
    // down.
    ReferenceManager* refs = holdline::testing::BuildHubs().registry;
    GameController::onGameplay.Add([this] { states.push_back(GameState::Gameplay); });
    GameController::onLevelComplete.Add([this] { states.push_back(GameState::Complete); });
    GameController::onLevelFail.Add([this] { states.push_back(GameState::Fail); });

    BuildStage();
    std::vector<std::shared_ptr<Olvesta::PopUpDataHolder>> holders;
    for (auto [type, label] : {std::pair{PopupType::Smile, "Smile"}, std::pair{PopupType::Sad, "Sad"},
                               std::pair{PopupType::Cool, "Cool"}, std::pair{PopupType::Happy, "Happy"}}) {
      pools[type] = holdline::testing::Holder(type, 16, label);
      holders.push_back(pools[type]);
    }
    AddManager(holders);
    BuildScreens();

    // The bus, its emoji anchor first, and the cars behind it with two riders each.
    GameObject* busObject = GameObject::Create("Bus");
    bus = busObject;
    GameObject::Create("EmojiAnchor", &busObject->transform())
        ->transform()
        .SetLocalPosition({0.0f, 2.0f, 0.0f});
    busObject->SetTag("Player");
    busObject->AddComponent<BoxCollider>()->size = {2.0f, 2.0f, 4.0f};
    auto* rb = busObject->AddComponent<Rigidbody>();
    // The follower moves the bus along the track, so physics must neither push it nor let it fall;
    // a kinematic body still sets off triggers.
    rb->isKinematic = true;
    rb->useGravity = false;
    follower = busObject->AddComponent<SplineFollower>();
    auto* controller = busObject->AddComponent<Kestrova::CharacterController3::BusController>();
    controller->behaviours.push_back(drive);
    refs->busController = controller;

    PessengerData* data = holdline::testing::BuildTally();
    refs->pessengerData = data;
    tally = data;

    std::vector<Ref<GameObject>> cars;
    // The list belongs to the fixture, not the scene, so building again would otherwise append to
    // stale entries.
    riders.clear();
    for (int c = 0; c < kCars; ++c) {
      GameObject* car = GameObject::Create("Car" + std::to_string(c), &busObject->transform());
      // Cars stand at z -4, -8 and -12 behind the bus and move with it as its children.
      car->transform().SetLocalPosition({0.0f, 0.0f, -4.0f * static_cast<float>(c + 1)});
      // Off until the level manager switches on as many as the level asks for.
      car->SetActive(false);
      cars.emplace_back(car);
      for (int side = 0; side < 2; ++side) {
        GameObject* rider = GameObject::Create("Rider", &car->transform());
        rider->transform().SetLocalPosition({side == 0 ? -0.5f : 0.5f, 1.0f, 0.0f});
        GameObject::Create("Seat", &rider->transform());
        riders.emplace_back(rider);
        // Both lists grow together, so car c holds riders 2c and 2c + 1 in either: car 1 has
        // riders 2 and 3.
        data->Pessenger.emplace_back(rider);
      }
    }

    // The level: a straight track of 300 units.
    GameObject* root = GameObject::Create("Level0");
    root->SetActive(false);
    auto* level = root->AddComponent<LevelData>();
    auto* track = GameObject::Create("Track", &root->transform())->AddComponent<SplineComputer>();
    track->SetPoints({{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 150.0f}, {0.0f, 0.0f, 300.0f}});
    level->initialSpline = track;
    auto* themes = GameObject::Create("Themes")->AddComponent<ThemeManager>();
    themes->_themeColor.push_back({});
    auto* levels = GameObject::Create("Levels")->AddComponent<LevelManager>();
    levels->levels.push_back({level, kCars, 0, {}, {}});
    levels->splineFollower = follower;
    levels->cooster = cars;
    levels->pessengerData = data;
    levels->themeManager = themes;

    // Start of the track: waiting spots beside the cars.
    auto* s = GameObject::Create("StartPoint")->AddComponent<PessengerSponer>();
    s->isStartPoint = true;
    s->spawnPrefeb = holdline::testing::FigureTemplate("Waiting");
    for (int i = 0; i < kRiders; ++i) {
      GameObject* spot = GameObject::Create("StartSpot");
      // Integer division pairs the spots with the cars: i = 0 and 1 give z -4, 2 and 3 give -8, 4
      // and 5 give -12.
      spot->transform().SetPosition({3.0f, 0.0f, -4.0f * static_cast<float>(i / 2 + 1)});
      s->SpawnPosition.emplace_back(&spot->transform());
      // Spot i jumps to rider i, so the start point's lists must keep the same order as the
      // riders.
      s->target.emplace_back(&riders[static_cast<std::size_t>(i)]->transform());
    }
    start = s;

    AddZone(ZoneType::TopDown, 50.0f);
    // Zones are 20 deep, so this one spans z 100 to 120 and the one before it 40 to 60; the gap
    // keeps the bus from touching both at once.
    AddZone(ZoneType::Up, 110.0f);

    // End of the track: the trigger, then landing spots with their flags.
    GameObject* endOfTrack = GameObject::Create("EndOfTrack");
    endOfTrack->transform().SetPosition({0.0f, 0.0f, 250.0f});
    auto* endBox = endOfTrack->AddComponent<BoxCollider>();
    endBox->isTrigger = true;
    // Spans z 248 to 252. The bus box reaches 2 ahead of its centre, so contact comes at about z
    // 246, well before the track ends at 300.
    endBox->size = {30.0f, 10.0f, 4.0f};
    endOfTrack->AddComponent<StartEnding>();
    StartEnding::OnEndPointReached.Add([this] { ++reachedEnd; });
    auto* e = GameObject::Create("EndPoint")->AddComponent<PessengerSponer>();
    e->spawnPrefeb = holdline::testing::FigureTemplate("Leaving");
    flags.clear();
    for (int i = 0; i < kRiders; ++i) {
      GameObject* spot = GameObject::Create("EndSpot");
      spot->transform().SetPosition({6.0f + static_cast<float>(i), 0.0f, 260.0f});
      e->SpawnPosition.emplace_back(&spot->transform());
      GameObject* flag = GameObject::Create("Flag");
      // Hidden at first, so a flag found showing at the end marks a spot where a rider landed.
      flag->SetActive(false);
      flags.emplace_back(flag);
      e->flag.emplace_back(flag);
    }
    end = e;

    wind = GameObject::Create("Wind");
    GameObject::Create("WindEffects")->AddComponent<ParticleManager>()->windParticle = wind;
  }

  void AddZone(ZoneType type, float z) {
    GameObject* o = GameObject::Create("Zone");
    o->transform().SetPosition({0.0f, 0.0f, z});
    auto* box = o->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {20.0f, 10.0f, 20.0f};
    auto* zone = o->AddComponent<ZoneHandler>();
    zone->zoneType = type;
    // Both zones get the ragdoll template, so a count of exactly two tumblers also shows that the
    // TopDown zone threw nobody off.
    zone->prefebOfRagdollCharater = TumblerTemplate();
  }

  void BuildScreens() { ui = holdline::testing::BuildScreens(canvasRect->transform()); }
};

TEST_F(RiderRunTest, FromTheTapToCompleteAndTheNextLevelNumber) {
  // Lets the components start: the riders are tallied and their waiting figures created before
  // anything is checked.
  driver.Step();
  ASSERT_EQ(tally->TotalPessenger, kRiders);
  ASSERT_EQ(start->character.size(), static_cast<std::size_t>(kRiders));
  for (const auto& r : riders) EXPECT_FALSE(r->activeSelf()) << "the seats are shown empty";

  // The riders jump into the cars while the home screen shows.
  driver.StepSeconds(2.0f);
  for (std::size_t i = 0; i < riders.size(); ++i) {
    EXPECT_TRUE(riders[i]->activeSelf()) << "rider " << i;
    // Each seat fills as its waiting figure disappears, so no rider is seen twice.
    EXPECT_FALSE(start->character[i]->gameObject().activeSelf()) << "rider " << i;
  }
  // The train must stand still until the player taps, even with everyone aboard.
  EXPECT_FLOAT_EQ(follower->followSpeed, 0.0f);

  driver.Tap(driver.ScreenCentre());
  driver.Step();
  ASSERT_THAT(states, ::testing::ElementsAre(GameState::Gameplay));
  EXPECT_EQ(ui->levelNoText->text(), "Level 01");

  // Hold through both zones.
  driver.PointerDown(driver.ScreenCentre());
  bool windBlew = false;
  auto pastZ = [&](float z) {
    // The returned check outlives this call, so z is copied while windBlew is shared. The wind is
    // sampled on every step, because it could be off again by the time the bus reaches the mark.
    return [&, z] {
      windBlew = windBlew || wind->activeSelf();
      return bus->transform().position().z > z;
    };
  };
  // At z 125 the rear of the bus box is at 123, clear of the Up zone that ends at 120, so both
  // zones have had their full effect.
  ASSERT_TRUE(driver.StepUntil(pastZ(125.0f), 10.0f));
  EXPECT_TRUE(windBlew);
  EXPECT_GE(Shown(PopupType::Happy), 1) << "cheers in the TopDown zone, passed fast";
  EXPECT_EQ(Shown(PopupType::Cool), 0);
  EXPECT_EQ(tally->currentPessenger, kRiders - 2) << "two thrown off in the Up zone, passed too fast";
  // Two figures for the two riders lost, which leaves 6 - 2 = 4 aboard.
  EXPECT_EQ(Live("Tumbler"), 2);
  EXPECT_EQ(reachedEnd, 0);

  // On to the end of the track, where the train stops.
  ASSERT_TRUE(driver.StepUntil([&] { return reachedEnd > 0; }, 10.0f));
  EXPECT_EQ(tally->currentPessenger, kRiders - 2);
  EXPECT_FLOAT_EQ(follower->followSpeed, 0.0f);
  // The pointer is still down, so this shows that control was taken away and not merely released.
  EXPECT_FALSE(drive->CanControl());

  // The train stands while the riders jump out one by one; then the level is complete.
  const Vec3 stoppedAt = bus->transform().position();
  ASSERT_TRUE(
      driver.StepUntil([&] { return !states.empty() && states.back() == GameState::Complete; }, 3.0f));
  driver.PointerUp();
  driver.Step();
  EXPECT_EQ(bus->transform().position(), stoppedAt);
  EXPECT_EQ(tally->currentPessenger, 0);
  EXPECT_EQ(tally->currentPes->text(), "0");
  // Only the riders still aboard at the stop jump out, 4 figures; those thrown off do not return.
  EXPECT_EQ(Live("Leaving"), kRiders - 2);
  // Landing spots are used from the front: flags 0 to 3 show, while 4 and 5 stay hidden for the
  // two lost riders.
  for (std::size_t i = 0; i < flags.size(); ++i) EXPECT_EQ(flags[i]->activeSelf(), i < 4) << "flag " << i;
  // Exactly one start and one completion, with no failure, even though two riders were lost.
  EXPECT_THAT(states, ::testing::ElementsAre(GameState::Gameplay, GameState::Complete));
  EXPECT_TRUE(ui->competePanel->activeSelf());
  // Completing the first level stores 1; the default of 0 would show that nothing was written.
  EXPECT_EQ(Prefs::GetInt(Dovrane::StoredKeys::LevelNumber, 0), 1);
  EXPECT_FALSE(wind->activeSelf());
  // Covers the whole run, from building the scene to the completed level.
  EXPECT_EQ(log.ErrorCount(), 0);
}

}  // namespace
