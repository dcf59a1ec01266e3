/*
 * Exercises the rider tally by dropping figures from a bus and checking the counts, the HUD, the
 * feedback and the level fail that follows an empty bus. A test adjusts the fixture's counts if it
 * needs to, calls Load() so that BuildScene creates the objects, and steps the driver once before
 * acting. It then calls the drop methods directly and reads tally->temp for the index taken. The
 * log, recorded haptics, emoji container and fail counter show the side effects. Counts and flags
 * must be set before Load(), because BuildScene reads them.
 */
#include "game/flow/pessenger_data.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "engine/fx/haptics.hpp"
#include "engine/spline/spline_follower.hpp"
#include "engine/tween/tween_animation.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/vehicle/bus_controller.hpp"
#include "tests/game/passengers/popup_fixture.hpp"

using namespace engine;
using Kestrova::CharacterController3::BusController;
using Kestrova::CharacterController3::CharacterBehaviour;

namespace {

// Both updates are empty, so the bus gets no driving from it; the tests use only its control flag
// to see whether the run was stopped.
struct IdleBehaviour : CharacterBehaviour {
  void DoUpdate() override {}
  void DoFixedUpdate() override {}
};

// The game scene's parts the tally works with: the hubs, the bus with its emoji anchor and
// follower, a Sad popup pool, the HUD board and a row of rider figures.
class PessengerDataTest : public holdline::testing::EngineTest, public holdline::testing::PopupScene {
 protected:
  // The number of figures listed is kept apart from the number counted aboard, so a test can make
  // them disagree, such as two listed with one aboard.
  int listed = 4;
  int aboard = 4;
  bool withTexts = true;
  int fails = 0;
  // Shared with the bus controller, so the test can read CanControl() on the same object the game
  // code changes.
  std::shared_ptr<IdleBehaviour> drive = std::make_shared<IdleBehaviour>();
  std::shared_ptr<Olvesta::PopUpDataHolder> sad = holdline::testing::Holder(PopupType::Sad, 8, "Sad");
  Ref<PessengerData> tally;
  Ref<GameObject> anchor;
  Ref<SplineFollower> follower;
  Ref<TweenAnimation> board;
  std::vector<Ref<GameObject>> riders;
  RecordingHaptics* haptics = nullptr;

  void SetUp() override {
    haptics = &Haptics::Record();
    engine.scenes().Register("GameScene", [this] { BuildScene(); });
  }
  void Load() {
    engine.scenes().LoadSceneNow("GameScene");
    // Registered after the load so that it belongs to the scene just built; the test that reloads
    // has to add its counter again.
    GameController::onLevelFail.Add([this] { ++fails; });
  }

  void BuildScene() {
    GameObject* hub = GameObject::Create("Hub");
    hub->AddComponent<GameController>();
    auto* refs = hub->AddComponent<ReferenceManager>();
    BuildStage();
    AddManager({sad});

    GameObject* bus = GameObject::Create("Bus");
    bus->transform().SetPosition({0.0f, 0.0f, 20.0f});
    anchor = GameObject::Create("EmojiAnchor", &bus->transform());
    // With the bus unrotated at (0, 0, 20), the anchor's world position is (0, 2, 20).
    anchor->transform().SetLocalPosition({0.0f, 2.0f, 0.0f});
    auto* controller = bus->AddComponent<BusController>();
    controller->behaviours.push_back(drive);
    follower = bus->AddComponent<SplineFollower>();
    follower->followSpeed = 6.0f;
    refs->busController = controller;

    GameObject* hud = GameObject::Create("Board", &canvasRect->transform());
    hud->AddComponent<RectTransform>();
    board = hud->AddComponent<TweenAnimation>();
    board->AddClip({.id = "Pop", .kind = TweenClipKind::Scale, .to = Vec3{1.2f}, .duration = 0.2f});

    auto* data = GameObject::Create("Tally")->AddComponent<PessengerData>();
    // A reload runs this builder again, and indices into riders must match the new figures, not
    // those of the old scene.
    riders.clear();
    for (int i = 0; i < listed; ++i) {
      GameObject* rider = GameObject::Create("Rider" + std::to_string(i), &bus->transform());
      // The rider's child is what a successful drop returns, and its number lets a test match the
      // returned transform to the index in temp.
      GameObject::Create("Seat" + std::to_string(i), &rider->transform());
      riders.emplace_back(rider);
      data->Pessenger.emplace_back(rider);
    }
    data->TotalPessenger = aboard;
    data->currentPessenger = aboard;
    if (withTexts) {
      data->totalPes = GameObject::Create("Total", &hud->transform())->AddComponent<Text>();
      data->currentPes = GameObject::Create("Current", &hud->transform())->AddComponent<Text>();
    }
    data->capacityBoard = board;
    refs->pessengerData = data;
    tally = data;
  }

  std::vector<std::string> Shown() const { return {tally->totalPes->text(), tally->currentPes->text()}; }
  std::vector<Olvesta::PopUp*> Emojis() { return Showing(*container); }
  // The rider figures still listed, by name.
  std::vector<std::string> Listed() const {
    std::vector<std::string> names;
    for (const auto& r : tally->Pessenger) names.push_back(r->name());
    return names;
  }
};

TEST_F(PessengerDataTest, TheHudShowsBothCountsAndTwoDropsLowerOnlyTheCurrent) {
  Load();
  driver.Step();
  // Both counts are on the board, and its pulse is playing, before any rider has been dropped.
  EXPECT_THAT(Shown(), ::testing::ElementsAre("4", "4"));
  EXPECT_TRUE(board->IsPlaying("Pop"));
  tally->DropPessenger(false);
  tally->DropPessenger(false);
  EXPECT_THAT(Shown(), ::testing::ElementsAre("4", "2"));
  EXPECT_EQ(tally->TotalPessenger, 4);
  EXPECT_EQ(tally->Pessenger.size(), 2u);
}

TEST_F(PessengerDataTest, EachDropPulsesLogsPopsASadEmojiAndSwitchesTheRiderOff) {
  Load();
  driver.Step();
  log.Clear();
  Random::Global().Seed(3);
  Transform* seat = tally->DropPessenger(false);
  ASSERT_NE(seat, nullptr);
  const int index = tally->temp;
  EXPECT_EQ(seat->gameObject().name(), "Seat" + std::to_string(index));
  // The fixture's own list keeps its original order, so the index still finds the figure after the
  // tally has removed it.
  EXPECT_FALSE(riders[static_cast<std::size_t>(index)]->activeSelf());
  EXPECT_THAT(haptics->History(), ::testing::ElementsAre(HapticType::LightImpact));
  ASSERT_GE(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0].text, "PessengerDrop");
  EXPECT_EQ(log.Lines()[1].text, std::to_string(index));
  EXPECT_EQ(Emojis().size(), 1u);
  EXPECT_EQ(tally->currentPessenger, 3);
}

TEST_F(PessengerDataTest, TheLastRiderFailsTheLevelOneSecondLaterAndStopsTheBus) {
  listed = 1;
  aboard = 1;
  Load();
  driver.Step();
  drive->SetCanControl(true);  // the run is live
  Transform* seat = tally->DropPessenger(false);
  EXPECT_EQ(tally->temp, 0);
  EXPECT_EQ(seat->gameObject().name(), "Seat0");
  EXPECT_EQ(tally->currentPes->text(), "0");
  EXPECT_TRUE(tally->Pessenger.empty());

  // The two waits bracket the one-second delay: at 0.9 s nothing has stopped yet, and at 1.1 s the
  // fail has been raised and the bus halted.
  driver.StepSeconds(0.9f);
  EXPECT_EQ(fails, 0);
  EXPECT_FLOAT_EQ(follower->followSpeed, 6.0f);
  EXPECT_TRUE(drive->CanControl());
  driver.StepSeconds(0.2f);
  EXPECT_EQ(fails, 1);
  EXPECT_EQ(follower->followSpeed, 0.0f);
  EXPECT_FALSE(drive->CanControl());
  // Waits well past the delay again to show that the fail is raised once and does not repeat.
  driver.StepSeconds(2.0f);
  EXPECT_EQ(fails, 1);
}

TEST_F(PessengerDataTest, ARandomDropPicksAmongTheRidersLeftAboard) {
  listed = 5;
  aboard = 5;
  Load();
  driver.Step();
  std::set<int> picked;
  // The seeds are fixed, so the draws repeat from run to run, and 200 of them give every reachable
  // index ample chance to appear.
  for (std::uint64_t seed = 0; seed < 200; ++seed) {
    Random::Global().Seed(seed);
    // The drop lowers this count. Without the reset it would reach 0 after five draws, and a drop
    // with nobody aboard does nothing.
    tally->currentPessenger = 5;
    tally->DropPessenger(false);
    picked.insert(tally->temp);
    // Put the figure back where it was for the next draw.
    tally->Pessenger.insert(tally->Pessenger.begin() + tally->temp,
                            riders[static_cast<std::size_t>(tally->temp)]);
  }
  // A random drop leaves out the last listed figure: of indices 0 to 4, only 0 to 3 come up.
  EXPECT_THAT(picked, ::testing::ElementsAre(0, 1, 2, 3));
}

TEST_F(PessengerDataTest, AHurdleDropTakesExactlyTheRiderItHit) {
  listed = 5;
  aboard = 5;
  Load();
  driver.Step();
  tally->DropPassengerOnHurdle(riders[4].Get());  // an index a random drop would never choose
  EXPECT_EQ(tally->temp, 4);
  EXPECT_THAT(Listed(), ::testing::ElementsAre("Rider0", "Rider1", "Rider2", "Rider3"));
  EXPECT_FALSE(riders[4]->activeSelf());
  EXPECT_EQ(tally->currentPessenger, 4);
  EXPECT_EQ(haptics->Total(), 1);
}

TEST_F(PessengerDataTest, AHurdleDropOfAnUnlistedFigureChangesNothing) {
  Load();
  driver.Step();
  GameObject* stranger = Make("Stranger");
  // Set to a known value so the check below can tell that a rejected figure leaves the stored
  // index alone.
  tally->temp = 1;
  log.Clear();
  tally->DropPassengerOnHurdle(stranger);
  tally->DropPassengerOnHurdle(nullptr);
  EXPECT_EQ(tally->currentPessenger, 4);
  EXPECT_EQ(tally->temp, 1);
  EXPECT_EQ(tally->Pessenger.size(), 4u);
  EXPECT_EQ(haptics->Total(), 0);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_TRUE(Emojis().empty());
}

TEST_F(PessengerDataTest, EmojisShowAboveTheAnchorWhichStaysWhereTheSceneSetIt) {
  Load();
  driver.Step();
  const Vec3 rest = anchor->transform().position();
  // The emoji's target is 3 units above the anchor, (0, 5, 20) in the world, turned into viewport
  // coordinates.
  const Vec3 expected = camera->WorldToViewportPoint(rest + Vec3{0.0f, 3.0f, 0.0f});
  const Vec2 size = canvasRect->rect().size();
  // Three drops take the count from 4 to 1, so the level fail stays out of this test.
  for (int i = 0; i < 3; ++i) tally->DropPessenger(false);
  EXPECT_EQ(anchor->transform().position(), rest);
  auto emojis = Emojis();
  ASSERT_EQ(emojis.size(), 3u);
  for (auto* e : emojis) {
    // Viewport coordinates run from 0 to 1 while the canvas position is measured from its centre:
    // 0.5 maps to 0 and 1 maps to half the width.
    EXPECT_NEAR(e->transform().localPosition().x, expected.x * size.x - size.x * 0.5f, 1e-2f);
    EXPECT_NEAR(e->transform().localPosition().y, expected.y * size.y - size.y * 0.5f, 1e-2f);
  }
}

TEST_F(PessengerDataTest, AnOutOfRangeHurdleIndexLowersTheCountAndNothingElse) {
  listed = 2;
  aboard = 1;
  Load();
  driver.Step();
  // A marker text: if the drop refreshed the HUD, this word would be replaced by a number.
  tally->currentPes->SetText("unchanged");
  // Passing true makes the drop use the index already in temp, and 7 lies outside the two listed
  // figures.
  tally->temp = 7;
  EXPECT_EQ(tally->DropPessenger(true), nullptr);
  EXPECT_EQ(tally->currentPessenger, 0);
  EXPECT_EQ(tally->currentPes->text(), "unchanged");
  EXPECT_EQ(tally->Pessenger.size(), 2u);
  EXPECT_TRUE(Emojis().empty());
  // The count has reached 0, yet no fail follows even after the usual delay, because no figure was
  // actually dropped.
  driver.StepSeconds(1.5f);
  EXPECT_EQ(fails, 0);
}

TEST_F(PessengerDataTest, NothingHappensWithNoRiderListedOrNoneAboard) {
  listed = 0;
  Load();
  driver.Step();
  EXPECT_EQ(tally->DropPessenger(false), nullptr);
  EXPECT_EQ(tally->currentPessenger, 4);

  // Now the opposite case: a figure is listed but the count says nobody is aboard. The drop must
  // refuse this too, and the count must not fall below 0.
  tally->Pessenger.emplace_back(Make("Spare"));
  tally->currentPessenger = 0;
  EXPECT_EQ(tally->DropPessenger(false), nullptr);
  EXPECT_EQ(tally->currentPessenger, 0);
  EXPECT_EQ(tally->Pessenger.size(), 1u);
  EXPECT_EQ(haptics->Total(), 0);
  driver.StepSeconds(1.5f);
  EXPECT_EQ(fails, 0);
}

TEST_F(PessengerDataTest, LeavingTheSceneFirstCancelsTheFail) {
  listed = 1;
  aboard = 1;
  Load();
  driver.Step();
  tally->DropPessenger(false);
  // Requested while the fail is still pending; the step that follows lets the change of scene
  // happen before the second is up.
  engine.scenes().LoadScene("GameScene");
  driver.Step();
  // Listens in the new scene, so a delayed fail that outlived the old one would be counted here.
  GameController::onLevelFail.Add([this] { ++fails; });
  driver.StepSeconds(1.5f);
  EXPECT_EQ(fails, 0);
}

TEST_F(PessengerDataTest, MissingTextsAreSkippedAndAMissingBoardIsReported) {
  withTexts = false;
  Load();
  driver.Step();
  // Cleared only after the first step, so start-up still had a board and the message checked below
  // comes from the drop.
  tally->capacityBoard.Reset();
  EXPECT_NE(tally->DropPessenger(false), nullptr);
  EXPECT_EQ(tally->currentPessenger, 3);
  EXPECT_TRUE(log.HasFragment("no capacityBoard"));
}

}  // namespace
