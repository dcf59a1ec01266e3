/*
 * Runs the passenger spawner in a loaded track scene in both of its roles: filling the bus seats
 * at the start of a track and emptying them at its end. Each fixture puts its objects into the
 * scene through the extra callback, which runs again on each load. At the start, waiting figures
 * jump to the seats and are swapped for the seated riders. At the end, the trigger raises a static
 * event, the spawner counts the riders off and the level completes. Because that event outlives a
 * scene, the last test checks that its handlers do not. Times are measured in whole frames, with a
 * tolerance of two.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/fx/particle_system.hpp"
#include "game/passengers/pessenger_sponer.hpp"
#include "game/passengers/start_ending.hpp"
#include "tests/game/passengers/track_scene.hpp"

using namespace engine;

namespace {

// The spawners' figure: an animator on the root and a quiet particle effect below it.
Template FigureWithEffect(const std::string& name) {
  return Template(name, [](GameObject& root) {
    root.AddComponent<Animator>();
    // The effect neither loops nor plays on awake, so finding it playing after a landing shows
    // that the landing started it.
    GameObject::Create("Confetti", &root.transform())
        ->AddComponent<ParticleSystem>(ParticleSettings{.looping = false, .playOnAwake = false});
  });
}

// Seconds from the first step until each watched transform first moved away from where it was.
class MoveClock {
 public:
  // Start positions are taken here, so the clock must be built before the movement it is to time.
  // A time of -1 means not moved yet.
  explicit MoveClock(std::vector<Ref<Transform>> watched) : watched_(std::move(watched)) {
    for (const auto& t : watched_) {
      start_.push_back(t->position());
      moved_.push_back(-1.0f);
    }
  }
  void Run(HeadlessDriver& driver, float seconds) {
    const int frames = static_cast<int>(seconds / driver.frameTime());
    // Counting from 1 gives a move seen after the first step the time of one full frame. Later
    // moves do not overwrite the first time, and a transform destroyed during the run is skipped.
    for (int f = 1; f <= frames; ++f) {
      driver.Step();
      for (std::size_t i = 0; i < watched_.size(); ++i)
        if (moved_[i] < 0.0f && watched_[i] && Distance(watched_[i]->position(), start_[i]) > 1e-4f)
          moved_[i] = static_cast<float>(f) * driver.frameTime();
    }
  }
  // Stays at -1 for a transform that never moved, which fails the time comparisons in the tests.
  float MovedAt(std::size_t i) const { return moved_[i]; }

 private:
  std::vector<Ref<Transform>> watched_;
  std::vector<Vec3> start_;
  std::vector<float> moved_;
};

constexpr float kFrame = 1.0f / 60.0f;

class StartPointTest : public holdline::testing::TrackScene {
 protected:
  Ref<PessengerSponer> spawner;
  std::vector<Ref<Transform>> spots;
  int spotCount = -1;  // -1: one per rider

  void SetUp() override {
    TrackScene::SetUp();
    riders = 6;
    // riders and spotCount are read when the scene is built, not here, so a test can still change
    // them between SetUp and Load.
    extra = [this] {
      auto* s = GameObject::Create("StartPoint")->AddComponent<PessengerSponer>();
      s->isStartPoint = true;
      s->spawnPrefeb = FigureWithEffect("Waiting");
      spots.clear();
      const int n = spotCount < 0 ? riders : spotCount;
      for (int i = 0; i < n; ++i) {
        GameObject* spot = GameObject::Create("Spot" + std::to_string(i));
        spot->transform().SetPosition({riderSpacing * static_cast<float>(i + 1), 0.0f, -4.0f});
        // Each spot gets its own angle, 30 degrees for spot 3 for example, so the rotation check
        // also notices figures standing at the wrong spot.
        spot->transform().SetEulerAngles({0.0f, 10.0f * static_cast<float>(i), 0.0f});
        spots.emplace_back(&spot->transform());
        s->SpawnPosition.emplace_back(&spot->transform());
      }
      // Seats are listed in the same order as the spots, so figure i is the one expected to land
      // on seat i.
      for (const auto& r : seated) s->target.emplace_back(&r->transform());
      spawner = s;
    };
  }
};

TEST_F(StartPointTest, OnItsFirstFrameTheSeatsEmptyAndAWaitingFigureStandsAtEachSpot) {
  Load();
  for (const auto& r : seated) EXPECT_TRUE(r->activeSelf());
  driver.Step();
  ASSERT_EQ(spawner->character.size(), 6u);
  EXPECT_EQ(Named("Waiting").size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_FALSE(seated[i]->activeSelf());
    EXPECT_EQ(spawner->character[i]->position(), spots[i]->position());
    EXPECT_LT(Angle(spawner->character[i]->rotation(), spots[i]->rotation()), 1e-3f);
  }
}

TEST_F(StartPointTest, TheRidersJumpIntoTheirSeatsOneEveryTenthOfASecondFromSevenTenthsOn) {
  Load();
  driver.Step();
  // Built after the first frame, since the figures do not exist before it; the expected times
  // count from there. Rider 3, for example, is due at 0.7 + 0.3 = 1.0 s.
  MoveClock clock(spawner->character);
  clock.Run(driver, 2.5f);
  for (std::size_t i = 0; i < 6; ++i)
    EXPECT_NEAR(clock.MovedAt(i), 0.7f + 0.1f * static_cast<float>(i), 2.0f * kFrame) << "rider " << i;
  // The sixth starts at 0.2 + 5 x 0.1 s after the load call, 1.2 s after the first frame.
  EXPECT_NEAR(clock.MovedAt(5), 1.2f, 2.0f * kFrame);

  // The run of 2.5 s leaves time for the last jump to finish. By then each figure has reached its
  // seat and is hidden, and the real rider is shown in its place.
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_FALSE(spawner->character[i]->gameObject().activeSelf()) << "rider " << i;
    EXPECT_TRUE(seated[i]->activeSelf()) << "rider " << i;
    EXPECT_LT(Distance(spawner->character[i]->position(), seated[i]->transform().position()), 1e-3f);
  }
}

TEST_F(StartPointTest, OnlyTheRidersStillCountedJumpIn) {
  Load();
  driver.Step();
  tally->currentPessenger = 3;  // read anew before every jump
  driver.StepSeconds(2.5f);
  for (std::size_t i = 0; i < 6; ++i) {
    // With a count of 3, riders 0 to 2 are seated, while figures 3 to 5 stay visible at their
    // spots and their seats stay empty.
    EXPECT_EQ(seated[i]->activeSelf(), i < 3) << "rider " << i;
    EXPECT_EQ(spawner->character[i]->gameObject().activeSelf(), i >= 3) << "rider " << i;
  }
}

TEST_F(StartPointTest, ListsShorterThanTheRidersAreLoggedOnceAndTheRestGetNoFigure) {
  spotCount = 4;
  Load();
  driver.StepSeconds(2.5f);
  // Two riders lack a spot, yet one error is expected in all, not one per missing spot.
  EXPECT_EQ(log.ErrorCount(), 1);
  EXPECT_EQ(spawner->character.size(), 4u);
  // A rider without a waiting figure is simply shown in its seat.
  for (std::size_t i = 0; i < 6; ++i) EXPECT_TRUE(seated[i]->activeSelf()) << "rider " << i;
}

class EndPointTest : public holdline::testing::TrackScene {
 protected:
  Ref<PessengerSponer> spawner;
  Ref<StartEnding> ending;
  Ref<BoxCollider> endCollider;
  std::vector<Ref<Transform>> spots;
  std::vector<Ref<GameObject>> flags;
  int reached = 0;

  void SetUp() override {
    TrackScene::SetUp();
    extra = [this] {
      GameObject* end = GameObject::Create("EndOfTrack");
      end->transform().SetPosition({0.0f, 0.0f, 50.0f});
      endCollider = end->AddComponent<BoxCollider>();
      endCollider->isTrigger = true;
      // Only 2 deep along the track: centred at z = 50, it spans z from 49 to 51, so the tests put
      // the vehicle at z = 50 to set it off.
      endCollider->size = {60.0f, 10.0f, 2.0f};
      ending = end->AddComponent<StartEnding>();

      auto* s = GameObject::Create("EndPoint")->AddComponent<PessengerSponer>();
      s->spawnPrefeb = FigureWithEffect("Leaving");
      spots.clear();
      flags.clear();
      for (int i = 0; i < riders; ++i) {
        GameObject* spot = GameObject::Create("Landing" + std::to_string(i));
        spot->transform().SetPosition({riderSpacing * static_cast<float>(i + 1), 0.0f, 60.0f});
        spots.emplace_back(&spot->transform());
        s->SpawnPosition.emplace_back(&spot->transform());
        GameObject* f = GameObject::Create("Flag" + std::to_string(i));
        // Hidden from the start, so an active flag means that the spawner raised it.
        f->SetActive(false);
        flags.emplace_back(f);
        s->flag.emplace_back(f);
      }
      spawner = s;
      // Added on each scene build, so after a reload the test has a handler again if the old ones
      // were cleared. The count itself is not reset.
      StartEnding::OnEndPointReached.Add([this] { ++reached; });
    };
    // The scene is loaded here already, so the tests below change the spawner's lists or the tally
    // directly, before they call ReachTheEnd.
    Load();
    driver.Step();
    drive->SetCanControl(true);  // the run is live
    SetSpeed(12.0f);
  }
  // Ends with the frame in which the vehicle reached the end.
  void ReachTheEnd() {
    // Compares with the earlier count instead of zero, so the wait still works if the end was
    // reached before.
    const int before = reached;
    bus->transform().SetPosition({0.0f, 0.0f, 50.0f});
    driver.StepUntil([&] { return reached > before; }, 0.5f);
  }
};

TEST_F(EndPointTest, TheEndTriggerFiresOnceAndStopsTheVehicle) {
  ReachTheEnd();
  EXPECT_EQ(reached, 1);
  EXPECT_FALSE(endCollider->enabled());
  EXPECT_FALSE(drive->CanControl());
  EXPECT_FLOAT_EQ(follower->followSpeed, 0.0f);

  // Driving out and in again would be a second entry. The frames between the moves let the physics
  // see the vehicle away from the trigger first.
  bus->transform().SetPosition({0.0f, 0.0f, 0.0f});
  driver.Step(2);
  bus->transform().SetPosition({0.0f, 0.0f, 50.0f});
  driver.Step(2);
  EXPECT_EQ(reached, 1);
}

TEST_F(EndPointTest, OtherCollidersDoNotEndTheTrack) {
  Add([] {
    GameObject* stray = GameObject::Create("Stray");
    stray->transform().SetPosition({0.0f, 0.0f, 50.0f});
    stray->AddComponent<BoxCollider>();
    // The stray sits right in the end volume with a collider and a body of its own, so overlapping
    // alone must not be enough.
    stray->AddComponent<Rigidbody>()->isKinematic = true;
  });
  driver.Step(2);
  EXPECT_EQ(reached, 0);
  EXPECT_TRUE(endCollider->enabled());
}

TEST_F(EndPointTest, TheRidersJumpOutOneByOneAndTheLevelCompletesAfterTheLast) {
  ReachTheEnd();
  std::vector<std::pair<float, std::string>> shown;  // seconds after the end, count on the HUD
  std::vector<float> flagsUp(4, -1.0f);
  float completedAt = -1.0f;
  std::string last = tally->currentPes->text();
  // 150 frames are 2.5 s, an upper limit; completion is due at about 1.9 s and leaves the loop
  // early.
  for (int f = 1; f <= 150; ++f) {
    drive->SetCanControl(true);  // whatever moved it meanwhile, completion stops the vehicle again
    SetSpeed(3.0f);
    driver.Step();
    const float t = static_cast<float>(f) * kFrame;
    // A change of the HUD text marks the moment a rider is counted off, so the test needs no
    // access to the spawner's timing.
    if (tally->currentPes->text() != last) {
      last = tally->currentPes->text();
      shown.emplace_back(t, last);
    }
    for (std::size_t i = 0; i < 4; ++i)
      if (flagsUp[i] < 0.0f && flags[i]->activeSelf()) flagsUp[i] = t;
    if (completedAt < 0.0f && !states.empty() && states.back() == GameState::Complete) {
      completedAt = t;
      break;
    }
  }
  ASSERT_EQ(shown.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    // Four riders count down as "3", "2", "1", "0"; the text shows who is left after each jump.
    EXPECT_EQ(shown[i].second, std::to_string(3 - static_cast<int>(i)));
    EXPECT_NEAR(shown[i].first, 0.5f + 0.1f * static_cast<float>(i), 2.0f * kFrame) << "rider " << i;
    // A flag goes up 0.8 s after its rider starts: rider 3 starts at 0.8 s, so flag 3 is due at
    // 1.6 s.
    EXPECT_NEAR(flagsUp[i], 0.5f + 0.1f * static_cast<float>(i) + 0.8f, 2.0f * kFrame) << "flag " << i;
    EXPECT_FALSE(seated[i]->activeSelf());
  }
  // 1.1 s after the fourth rider started its jump.
  EXPECT_NEAR(completedAt, 0.8f + 1.1f, 2.0f * kFrame);
  EXPECT_FALSE(drive->CanControl());
  EXPECT_FLOAT_EQ(follower->followSpeed, 0.0f);
  // The total keeps its 4 while the current count runs down to 0.
  EXPECT_EQ(tally->TotalPessenger, 4);

  const std::vector<GameObject*> leaving = Named("Leaving");
  ASSERT_EQ(leaving.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_LT(Distance(leaving[i]->transform().position(), spots[i]->position()), 1e-3f);
    EXPECT_TRUE(leaving[i]->GetComponentInChildren<ParticleSystem>()->isPlaying());
    EXPECT_EQ(leaving[i]->GetComponent<Animator>()->TriggerCount("Win"), 1);
  }
}

TEST_F(EndPointTest, RidersLostOnTheWayAreSimplyAbsentAtTheEnd) {
  tally->DropPessenger(false);
  tally->DropPessenger(false);
  // Copied before the end is reached, so the check below does not depend on what happens to the
  // tally's own list meanwhile.
  const std::vector<Ref<GameObject>> aboard(tally->Pessenger.begin(), tally->Pessenger.end());
  ReachTheEnd();
  driver.StepSeconds(1.0f);
  EXPECT_EQ(tally->currentPessenger, 0);
  EXPECT_EQ(Named("Leaving").size(), 2u);
  for (const auto& r : aboard) EXPECT_FALSE(r->activeSelf());
  // The two riders start at 0.5 and 0.6 s, so their flags are due at 1.3 and 1.4 s and completion
  // at 1.7 s, all within the 2 s run so far.
  driver.StepSeconds(1.0f);
  EXPECT_TRUE(flags[0]->activeSelf());
  EXPECT_TRUE(flags[1]->activeSelf());
  EXPECT_FALSE(flags[2]->activeSelf());
  EXPECT_THAT(states, ::testing::ElementsAre(GameState::Home, GameState::Complete));
}

TEST_F(EndPointTest, ShortLandingListsAreLoggedOnceAndEveryRiderIsStillCountedOff) {
  // Two flags and three spots for four riders: still four figures and a full countdown, but flag 2
  // stays down because it is no longer in the spawner's list.
  spawner->flag.resize(2);
  spawner->SpawnPosition.resize(3);
  ReachTheEnd();
  driver.StepSeconds(2.5f);
  EXPECT_EQ(log.ErrorCount(), 1);
  EXPECT_EQ(tally->currentPessenger, 0);
  EXPECT_THAT(states, ::testing::ElementsAre(GameState::Home, GameState::Complete));
  EXPECT_TRUE(flags[1]->activeSelf());
  EXPECT_FALSE(flags[2]->activeSelf());
  const std::vector<GameObject*> leaving = Named("Leaving");
  ASSERT_EQ(leaving.size(), 4u);
  // Index 2 is the last figure with a spot of its own; where the fourth one lands is not checked.
  EXPECT_LT(Distance(leaving[2]->transform().position(), spots[2]->position()), 1e-3f);
}

TEST_F(EndPointTest, WithNoRiderLeftTheEndDoesNotCompleteTheLevel) {
  tally->currentPessenger = 0;
  ReachTheEnd();
  // Longer than the 1.9 s that a full bus of four needs, so a late completion would still be
  // caught.
  driver.StepSeconds(3.0f);
  EXPECT_THAT(states, ::testing::Not(::testing::Contains(GameState::Complete)));
  EXPECT_TRUE(Named("Leaving").empty());
}

TEST_F(EndPointTest, DestroyingTheEndTriggerClearsTheEventSoNoOldHandlerRunsAfterAReload) {
  EXPECT_EQ(StartEnding::OnEndPointReached.Count(), 2);  // the spawner and the test
  int oldScene = 0;
  StartEnding::OnEndPointReached.Add([&] { ++oldScene; });
  Load();
  driver.Step();
  EXPECT_EQ(StartEnding::OnEndPointReached.Count(), 2);  // the new scene's own
  // Raised by hand, so no vehicle is needed. Had the reload kept the three old handlers, there
  // would be five, oldScene would be 1 and reached 2.
  StartEnding::OnEndPointReached.Raise();
  EXPECT_EQ(oldScene, 0);
  EXPECT_EQ(reached, 1);  // the new scene's handler of the test
}

}  // namespace
