/*
 * Checks which level a scene start activates and what completing it reports and stores. A test
 * sets the table size, the stored number or a tweak of the manager before loading, because
 * activation reads them during the load; it then inspects the manager, cars, track follower,
 * cameras, theme and markers that the activation changed. Completion is requested through the
 * state hub and followed in the service log and the store. The stored number and the activated
 * index are separate values: they agree inside the table and part past its end or under the test
 * switch.
 */
#include "game/flow/level_manager.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "game/economy/stored_values.hpp"
#include "tests/game/flow/level_scene.hpp"

using ::testing::ElementsAre;

namespace {

using engine::Spline;

class LevelManagerTest : public holdline::testing::LevelScene {
 protected:
  void Complete() { GameController::changeGameState.Raise(GameState::Complete); }
  // The fallback of -100 is a number no test stores, so reading it back means that the key was
  // never written.
  int Stored() const { return engine::Prefs::GetInt(Dovrane::StoredKeys::LevelNumber, -100); }
};

// One start: the table size and stored number going in, the activated index and travel direction
// expected out.
struct Activation {
  int tableSize;
  int stored;
  int index;
  Spline::Direction direction;
  // Googletest finds this through argument-dependent lookup and prints it for a failing case in
  // place of raw bytes.
  friend void PrintTo(const Activation& a, std::ostream* os) {
    *os << "table of " << a.tableSize << ", stored " << a.stored << " -> index " << a.index;
  }
};

class StoredLevel : public LevelManagerTest, public ::testing::WithParamInterface<Activation> {};

TEST_P(StoredLevel, IsActivatedWithItsContentCarsRidersTrackCamerasThemeAndMarkers) {
  const Activation a = GetParam();
  // Both the table size and the stored number must be set before Load, which builds the table and
  // activates the level.
  levelCount = a.tableSize;
  StoreLevel(a.stored);
  Load();
  const int i = a.index;

  EXPECT_EQ(manager->levelNo, i);
  EXPECT_THAT(ActiveLevels(), ElementsAre(i));
  EXPECT_EQ(manager->currentLevel.levelData.Get(), roots[i]->GetComponent<LevelData>());
  // There are fewer themes than levels, so they repeat through the table by remainder.
  EXPECT_EQ(manager->currentLevel.themId, i % kThemes);

  const int carsOn = RowCars(i, carCount);
  EXPECT_EQ(CarsOn(), carsOn);
  for (int c = 0; c < carsOn; ++c) EXPECT_TRUE(cars[c]->activeSelf()) << c;  // the first ones
  // Every car that is on brings two riders, and both the total and the current count start at that
  // number.
  EXPECT_EQ(tally->TotalPessenger, 2 * carsOn);
  EXPECT_EQ(tally->currentPessenger, 2 * carsOn);
  EXPECT_THAT(Shown(), ElementsAre(std::to_string(2 * carsOn), std::to_string(2 * carsOn)));

  EXPECT_EQ(follower->spline(), tracks[i].Get());
  EXPECT_EQ(follower->direction, a.direction);
  // Each level has its own start position, 0.05 for index 0 and 0.6 for index 11, so a value taken
  // from another row would show.
  EXPECT_FLOAT_EQ(static_cast<float>(follower->startPosition), 0.05f * static_cast<float>(i + 1));

  EXPECT_EQ(startCam->followOffset(), (engine::Vec3{0.0f, 3.0f, -static_cast<float>(i)}));
  EXPECT_EQ(endCam->followOffset(), (engine::Vec3{0.0f, 5.0f, static_cast<float>(i)}));

  const auto& settings = engine::RenderSettings::Current();
  EXPECT_EQ(settings.ambientSkyColor, holdline::testing::ThemeFor(i % kThemes).lightColor);
  EXPECT_TRUE(decor[i % kThemes]->activeSelf());

  EXPECT_TRUE(startMarker->gameObject().activeSelf());
  EXPECT_TRUE(endMarker->gameObject().activeSelf());
  // The markers are compared by distance, as their positions may differ from the level's points by
  // rounding.
  EXPECT_LT(glm::distance(startMarker->position(), StartPointOf(i)), 1e-4f);
  EXPECT_LT(glm::distance(endMarker->position(), EndPointOf(i)), 1e-4f);
  // The turn about y is ten degrees per index, for example 110 for index 11.
  EXPECT_NEAR(startMarker->localEulerAngles().y, static_cast<float>(10 * i), 1e-3f);

  driver.Step();  // the follower takes its place on its first frame
  EXPECT_NEAR(follower->percent(), 0.05 * (i + 1), 1e-5);
}

// Indices 7 and 8 pin the change of direction: up to 7 the track is followed forward, from 8 on
// backward. The table of 12 shows that the change depends on the index, not on the distance from
// the table's end.
INSTANTIATE_TEST_SUITE_P(
    Table, StoredLevel,
    ::testing::Values(Activation{10, 0, 0, Spline::Forward}, Activation{10, 3, 3, Spline::Forward},
                      Activation{10, 7, 7, Spline::Forward}, Activation{10, 8, 8, Spline::Backward},
                      Activation{10, 9, 9, Spline::Backward}, Activation{12, 11, 11, Spline::Backward}));

TEST_F(LevelManagerTest, PastTheEndOfTheTableEveryStartDrawsFromThreeToTheSecondToLast) {
  StoreLevel(10);
  std::set<int> picked;
  for (int run = 0; run < 80; ++run) {
    // A different but fixed seed for each run varies the draws while keeping the whole test
    // repeatable.
    engine::Random::Global().Seed(static_cast<std::uint64_t>(run) * 7919u + 1u);
    engine.scenes().LoadScene("GameScene");
    driver.Step();
    picked.insert(manager->levelNo);
    EXPECT_THAT(ActiveLevels(), ElementsAre(manager->levelNo));
    EXPECT_EQ(follower->direction, manager->levelNo >= 8 ? Spline::Backward : Spline::Forward);
  }
  EXPECT_EQ(*picked.begin(), 3);
  EXPECT_EQ(*picked.rbegin(), 8);
  // The lowest pick is 3 and the highest 8, so six distinct values mean that each index between
  // them was drawn.
  EXPECT_EQ(picked.size(), 6u);
  EXPECT_EQ(Stored(), 10);  // the draw does not change the stored number

  Complete();
  EXPECT_EQ(Stored(), 11);
  // The report names the stored number 10, not the index that was drawn and played.
  EXPECT_NE(services.log().Find("attribution", "SendEvent", "Level_finish_10"), nullptr);
}

class SmallTable : public LevelManagerTest, public ::testing::WithParamInterface<int> {};

// With five levels the lower bound and the second-to-last index are both 3. With four the
// second-to-last index is 2, below the bound, and the draw still gives 3, the last level.
TEST_P(SmallTable, OfFourOrFiveLevelsAlwaysDrawsThree) {
  levelCount = GetParam();
  StoreLevel(20);
  for (int run = 0; run < 20; ++run) {
    engine::Random::Global().Seed(static_cast<std::uint64_t>(run) + 3u);
    engine.scenes().LoadScene("GameScene");
    driver.Step();
    EXPECT_EQ(manager->levelNo, 3);
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SmallTable, ::testing::Values(4, 5));

TEST_F(LevelManagerTest, TheTestSwitchPicksItsLevelAndCompletionStillAdvancesTheStoredNumber) {
  StoreLevel(6);
  tweak = [](LevelManager& m) {
    m.isTesting = true;
    m.testLevel = 2;
  };
  Load();
  EXPECT_EQ(manager->levelNo, 2);
  EXPECT_THAT(ActiveLevels(), ElementsAre(2));
  Complete();
  // The stored 6 advances to 7 although level 2 was played: the switch changes what is activated,
  // not what is counted.
  EXPECT_EQ(Stored(), 7);
  EXPECT_NE(services.log().Find("attribution", "SendEvent", "Level_finish_6"), nullptr);
}

struct Completion {
  int stored;
  std::vector<std::string> events;
};

class CompletingALevel : public LevelManagerTest, public ::testing::WithParamInterface<Completion> {};

TEST_P(CompletingALevel, ReportsTheStoredNumberThenStoresTheNext) {
  StoreLevel(GetParam().stored);
  Load();
  driver.Step(4);  // the start-up events are out of the way
  // Only calls made by the completion itself remain, so the lists below can be compared exactly.
  services.log().Clear();

  Complete();

  EXPECT_THAT(Events(), ::testing::ElementsAreArray(GetParam().events));
  EXPECT_EQ(AdCalls("IsInterstitialReady"), 1);  // then one show attempt
  // The ad query comes last, after all reports. No interstitial is ready here, so nothing follows
  // it.
  EXPECT_EQ(services.log().calls().back().call, "IsInterstitialReady");
  EXPECT_EQ(Stored(), GetParam().stored + 1);
}

// The stored number 0 adds the tutorial event in front; the case of 4 shows that later levels send
// only the other three.
INSTANTIATE_TEST_SUITE_P(
    Stored, CompletingALevel,
    ::testing::Values(
        Completion{
            0,
            {R"(attribution.SendEvent {"name":"af_tutorial_completion","values":{"af_success":"True",)"
             R"("af_tutorial_id":"1","af_content":"GettingStarted"}})",
             R"(attribution.SendEvent {"name":"af_level_achieved","values":{"af_level":"0","af_score":"10"}})",
             R"(attribution.SendEvent {"name":"Level_finish_0","values":{"af_level":"0"}})",
             R"(analytics.LogEvent {"name":"Level-Complete","parameter":"Level no","value":0})"}},
        Completion{
            4,
            {R"(attribution.SendEvent {"name":"af_level_achieved","values":{"af_level":"4","af_score":"10"}})",
             R"(attribution.SendEvent {"name":"Level_finish_4","values":{"af_level":"4"}})",
             R"(analytics.LogEvent {"name":"Level-Complete","parameter":"Level no","value":4})"}}));

TEST_F(LevelManagerTest, WithStoredFourTheStartReportsFiveAndTheNextLoadActivatesTheNextLevel) {
  StoreLevel(4);
  Load();
  driver.Step(4);
  const auto* start = services.log().Find("analytics", "LogEvent", "Level-Start");
  ASSERT_NE(start, nullptr);
  // The start report counts from one, so the stored 4 is sent as 5, while the completion reports
  // send the stored number as it is.
  EXPECT_EQ(start->args["value"], 5);
  Complete();
  engine.scenes().LoadScene("GameScene");
  driver.Step();
  EXPECT_EQ(manager->levelNo, 5);
  EXPECT_THAT(ActiveLevels(), ElementsAre(5));
}

TEST_F(LevelManagerTest, AReadyAdShowsOnCompletionAndItsShowReportCarriesTheAdvancedNumberPlusOne) {
  withBanner = true;
  StoreLevel(0);
  Load();
  // The ad has to be ready before completion, because the completion makes only one attempt to
  // show it.
  ASSERT_TRUE(driver.StepUntil(
      [&] {
        return ads().interstitialState(holdline::testing::kInterId) ==
               engine::LocalAdNetwork::InterstitialState::Ready;
      },
      1.0f));
  Complete();
  driver.Step(2);
  EXPECT_TRUE(ads().IsInterstitialShowing());
  const auto* shown = services.log().Find("attribution", "SendEvent", "af_ad_interstital_show");
  ASSERT_NE(shown, nullptr);
  // The new number is stored before the ad's show report is built; in the reverse order the report
  // would say 1.
  EXPECT_EQ(shown->args["values"]["af_level"], "2");  // stored 1 by then, plus one
}

TEST_F(LevelManagerTest, WithoutTheServiceHubCompletionStillStoresTheNextNumber) {
  withSdk = false;
  StoreLevel(3);
  Load();
  Complete();
  EXPECT_EQ(Stored(), 4);
  // One log line takes the place of the reports, and the store still advances from 3 to 4.
  EXPECT_EQ(log.Count("LevelManager: no SdkManager is running; the finished level is not reported"), 1);
}

struct CarChange {
  int carsAtStart;  // the level's totallCoster
  bool add;
  int carsAfter;
};

class CoasterControls : public LevelManagerTest, public ::testing::WithParamInterface<CarChange> {};

TEST_P(CoasterControls, SwitchCarsAndTheirTwoRidersWithinTheScenesCars) {
  // The scene has four cars, so the count stays between one and four.
  const CarChange c = GetParam();
  tweak = [c](LevelManager& m) { m.levels[0].totallCoster = c.carsAtStart; };
  Load();
  driver.Step();
  if (c.add)
    manager->AddCoaster();
  else
    manager->RemoveCoaster();

  // The controls change the level's own count in memory, and the cars, riders and texts follow it.
  EXPECT_EQ(manager->levels[0].totallCoster, c.carsAfter);
  EXPECT_EQ(CarsOn(), c.carsAfter);
  EXPECT_EQ(tally->TotalPessenger, 2 * c.carsAfter);
  EXPECT_EQ(tally->currentPessenger, 2 * c.carsAfter);
  EXPECT_THAT(Shown(), ElementsAre(std::to_string(2 * c.carsAfter), std::to_string(2 * c.carsAfter)));
  // Even the load wrote no level number, as the key still reads as absent.
  EXPECT_EQ(Stored(), -100);  // nothing is stored
}

INSTANTIATE_TEST_SUITE_P(Cases, CoasterControls,
                         ::testing::Values(CarChange{4, true, 4},     // every car already on
                                           CarChange{1, false, 1},    // one car stays
                                           CarChange{2, true, 3},     // the next car comes on
                                           CarChange{3, false, 2}));  // the last car on goes

TEST_F(LevelManagerTest, RemovingACarSwitchesOffTheLastOneThatWasOn) {
  tweak = [](LevelManager& m) { m.levels[0].totallCoster = 3; };
  Load();
  manager->RemoveCoaster();
  EXPECT_TRUE(cars[0]->activeSelf());
  EXPECT_TRUE(cars[1]->activeSelf());
  // With three cars on, the third is switched off and the first two stay, so the cars that are on
  // remain an unbroken run from the start.
  EXPECT_FALSE(cars[2]->activeSelf());
}

TEST_F(LevelManagerTest, ALevelWithThreeCarsStartsWithSixRiders) {
  tweak = [](LevelManager& m) { m.levels[0].totallCoster = 3; };
  Load();
  driver.Step();
  EXPECT_EQ(tally->TotalPessenger, 6);
  EXPECT_EQ(tally->currentPessenger, 6);
  EXPECT_THAT(Shown(), ElementsAre("6", "6"));
}

TEST_F(LevelManagerTest, AStartPointWithoutAnEndPointLeavesBothMarkersWhereTheyAre) {
  // Only the end point is removed. The markers are placed as a pair or not at all, so the start
  // marker stays inactive at its built position too.
  tweak = [](LevelManager& m) { m.levels[0].levelData->endPoint = nullptr; };
  Load();
  for (const auto& marker : {startMarker, endMarker}) {
    EXPECT_FALSE(marker->gameObject().activeSelf());
    EXPECT_EQ(marker->position(), (engine::Vec3{-5.0f, -5.0f, -5.0f}));
  }
}

TEST_F(LevelManagerTest, MissingCamerasAndTrackSkipOnlyTheirOwnSteps) {
  tweak = [](LevelManager& m) {
    m.startCam = nullptr;
    m.EndCam = nullptr;
    m.levels[0].levelData->initialSpline = nullptr;
  };
  Load();
  EXPECT_EQ(follower->spline(), nullptr);
  EXPECT_EQ(follower->direction, Spline::Forward);
  // The camera object still exists in the scene; the manager merely lost its reference, so the
  // offset keeps its default.
  EXPECT_EQ(startCam->followOffset(), engine::VirtualCameraDesc{}.followOffset);
  // The steps for cars, theme and markers still run after the skipped ones.
  EXPECT_EQ(CarsOn(), 1);
  EXPECT_TRUE(decor[0]->activeSelf());
  EXPECT_TRUE(startMarker->gameObject().activeSelf());
  EXPECT_EQ(log.ErrorCount(), 0);
}

// Content mistakes that would index past a table: one line each, and a level that still plays.
TEST_F(LevelManagerTest, MoreCarsThanTheSceneHasSwitchesOnThoseThereAre) {
  tweak = [](LevelManager& m) { m.levels[0].totallCoster = 7; };
  Load();
  EXPECT_EQ(CarsOn(), 4);
  // Riders are counted from the four cars switched on, 2 * 4 = 8, not from the seven asked for.
  EXPECT_EQ(tally->TotalPessenger, 8);
  EXPECT_TRUE(log.HasFragment("asks for 7 coaster cars but the scene has 4"));
}

TEST_F(LevelManagerTest, AThemeOutsideTheTableLeavesTheLightingAlone) {
  tweak = [](LevelManager& m) { m.levels[0].themId = 9; };
  // Taken before the load, since activating a level with a valid theme would change it.
  const engine::Color before = engine::RenderSettings::Current().ambientSkyColor;
  Load();
  EXPECT_EQ(engine::RenderSettings::Current().ambientSkyColor, before);
  EXPECT_TRUE(log.HasFragment("ThemeManager: theme 9 is not in the table of 3"));
  EXPECT_THAT(ActiveLevels(), ElementsAre(0));
}

TEST_F(LevelManagerTest, ANegativeStoredNumberActivatesTheFirstLevelAndIsReplaced) {
  StoreLevel(-3);
  Load();
  EXPECT_EQ(manager->levelNo, 0);
  EXPECT_TRUE(log.Has("Prefs: stored \"LevelNumber\" is -3, which the game cannot use; using 0 instead"));
  // The corrected number is written back during the load, before any completion.
  EXPECT_EQ(Stored(), 0);
}

TEST_F(LevelManagerTest, ANegativeTestLevelActivatesTheFirstLevel) {
  // A test level does not come from the store, so the manager has to check its sign itself.
  tweak = [](LevelManager& m) {
    m.isTesting = true;
    m.testLevel = -3;
  };
  Load();
  EXPECT_EQ(manager->levelNo, 0);
  EXPECT_TRUE(log.Has("LevelManager: level number -3 is negative; level 0 is activated instead"));
}

// Completing at the largest stored number must not wrap round to a negative level.
TEST_F(LevelManagerTest, AHugeStoredNumberIsCappedAndCompletingDoesNotOverflow) {
  StoreLevel(2147483647);
  Load();
  EXPECT_EQ(Stored(), Dovrane::StoredValues::kMaxLevelNumber);
  Complete();
  // One more than the cap would be outside the usable range, so completion leaves the number where
  // it is.
  EXPECT_EQ(Stored(), Dovrane::StoredValues::kMaxLevelNumber);
  // The line appears once: after the load the store holds the capped number, and completing finds
  // nothing left to correct.
  EXPECT_EQ(log.Count("Prefs: stored \"LevelNumber\" is 2147483647, which the game cannot use; using 1000000 instead"), 1);
}

TEST_F(LevelManagerTest, PastTheEndOfATableTooSmallToDrawFromTheLastLevelIsActivated) {
  levelCount = 3;
  StoreLevel(3);
  Load();
  // The draw starts at index 3, which a table of three does not have, so its last index, 2, is
  // used.
  EXPECT_EQ(manager->levelNo, 2);
  EXPECT_TRUE(log.HasFragment("past the end of a table of 3 levels"));
}

TEST_F(LevelManagerTest, AnEmptyTableActivatesNothingAndCompletionStillCounts) {
  levelCount = 0;
  Load();
  EXPECT_TRUE(log.Has("LevelManager: the level table is empty; no level is activated"));
  EXPECT_EQ(CarsOn(), 0);
  // No level is active, so both controls must return without touching the empty table.
  manager->AddCoaster();
  manager->RemoveCoaster();
  EXPECT_EQ(CarsOn(), 0);
  Complete();
  // With nothing stored the count starts from 0, so completing stores 1.
  EXPECT_EQ(Stored(), 1);
}

}  // namespace
