/*
 * Puts a ZoneHandler over the bus of the track scene, sets the follow speed and reads the outcome
 * from the tally, the popup pools and the live figures. Two parameterised suites cover the speed
 * limits and the launch paths; the single tests cover repetition, the end of the level, popup
 * placement, hurdles and removal. The scene is loaded and stepped once before a zone is added, and
 * the zone reacts only when a later fixed step reports the overlap. A speed meant for the first
 * reaction therefore has to be set before that step.
 */
#include "game/passengers/zone_handler.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/random.hpp"
#include "engine/render/camera.hpp"
#include "tests/game/passengers/track_scene.hpp"

using namespace engine;
using holdline::testing::FigureTemplate;

namespace {

class ZoneTest : public holdline::testing::TrackScene {
 protected:
  // Set by AddZone and replaced by its next call. It turns false once the zone is destroyed, which
  // the removal test relies on.
  Ref<ZoneHandler> zone;

  // A zone of this kind over the bus and its riders.
  ZoneHandler& AddZone(ZoneType type, bool groundHurdle = false, Vec3 at = {0.0f, 0.0f, 0.0f},
                       Vec3 size = {40.0f, 10.0f, 10.0f}) {
    // The default box reaches from -20 to 20 along x, so it holds the bus at the origin and the
    // four default riders at x = 3, 6, 9 and 12.
    Add([&] {
      GameObject* o = GameObject::Create("Zone");
      o->transform().SetPosition(at);
      auto* box = o->AddComponent<BoxCollider>();
      box->isTrigger = true;
      box->size = size;
      auto* z = o->AddComponent<ZoneHandler>();
      z->zoneType = type;
      z->groundHurdle = groundHurdle;
      z->prefebOfRagdollCharater = FigureTemplate("Ragdoll");
      zone = z;
    });
    return *zone;
  }
  // Puts the bus far from every zone.
  void LeaveZone() { bus->transform().SetPosition({0.0f, 0.0f, 500.0f}); }
  // Counts live objects by the template's name, so figures that have been freed drop out of the
  // number.
  int Ragdolls() const { return static_cast<int>(Named("Ragdoll").size()); }
  // Two frames hold at least one fixed step, where the zone hears the colliders inside it.
  void StepAFixedStep() { driver.Step(2); }
};

struct SpeedCase {
  ZoneType type;
  float speed;
  bool throwsOff;
  PopupType cheer;  // shown when nothing falls
};

class ZoneSpeedRule : public ZoneTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(ZoneSpeedRule, TwoRidersFallOutsideTheSafeRangeAndTheRidersCheerInsideIt) {
  const SpeedCase c = GetParam();
  Load();
  driver.Step();
  SetSpeed(c.speed);
  AddZone(c.type);
  StepAFixedStep();

  EXPECT_EQ(Lost(), c.throwsOff ? 2 : 0);
  // canDrop reads true just after a throw-off, so it does not mean that another one may start at
  // once.
  EXPECT_EQ(zone->canDrop, c.throwsOff);
  // A GroundHurdle zone takes riders off the tally without launching figures for them.
  EXPECT_EQ(Ragdolls(), c.throwsOff && c.type != ZoneType::GroundHurdle ? 2 : 0);
  // Inside the safe range exactly one popup of the zone's own kind appears; a throw-off shows none
  // of these three.
  for (PopupType t : {PopupType::Smile, PopupType::Cool, PopupType::Happy})
    EXPECT_EQ(Shown(t), !c.throwsOff && t == c.cheer ? 1 : 0) << "popup type " << static_cast<int>(t);
  EXPECT_EQ(Shown(PopupType::Sad), c.throwsOff ? 2 : 0);  // the tally's own for each rider
  EXPECT_EQ(log.Has("Drop"), c.throwsOff && c.type == ZoneType::TopDown);
}

// The pairs 15.0/15.1 and 29.9/30.0 pin the limits, and the limit itself belongs to the falling
// side. TopDown throws riders off at 15 or slower, the other kinds at 30 or faster.
INSTANTIATE_TEST_SUITE_P(Limits, ZoneSpeedRule,
                         ::testing::Values(SpeedCase{ZoneType::TopDown, 15.0f, true, PopupType::Happy},
                                           SpeedCase{ZoneType::TopDown, 0.0f, true, PopupType::Happy},
                                           SpeedCase{ZoneType::TopDown, 15.1f, false, PopupType::Happy},
                                           SpeedCase{ZoneType::TopDown, 40.0f, false, PopupType::Happy},
                                           SpeedCase{ZoneType::Left, 30.0f, true, PopupType::Smile},
                                           SpeedCase{ZoneType::Left, 29.9f, false, PopupType::Smile},
                                           SpeedCase{ZoneType::Right, 30.0f, true, PopupType::Smile},
                                           SpeedCase{ZoneType::Right, 0.0f, false, PopupType::Smile},
                                           SpeedCase{ZoneType::Up, 30.0f, true, PopupType::Cool},
                                           SpeedCase{ZoneType::Up, 29.9f, false, PopupType::Cool},
                                           SpeedCase{ZoneType::GroundHurdle, 30.0f, true, PopupType::Smile},
                                           SpeedCase{ZoneType::GroundHurdle, 29.9f, false,
                                                     PopupType::Smile}));

struct LaunchCase {
  ZoneType type;
  float speed;
  Vec3 offset;     // where each figure ends up, from the seat it was thrown from
  float duration;  // of the launch
};

class ZoneLaunch : public ZoneTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(ZoneLaunch, EachThrownRiderIsLaunchedFromItsSeatByTheZonesKindAndGoneAfterFiveSeconds) {
  const LaunchCase c = GetParam();
  riders = 2;  // both fall, so each figure starts at a known seat
  Load();
  driver.Step();
  // Read before the throw-off, while the riders are still in their seats.
  const std::vector<Vec3> seats{SeatPosition(0), SeatPosition(1)};
  SetSpeed(c.speed);
  AddZone(c.type);
  StepAFixedStep();
  ASSERT_EQ(Lost(), 2);
  std::vector<GameObject*> figures = Named("Ragdoll");
  ASSERT_EQ(figures.size(), 2u);
  std::vector<Ref<GameObject>> thrown(figures.begin(), figures.end());
  for (const auto& f : thrown) EXPECT_LT(Angle(f->transform().rotation(), Identity()), 1e-3f);

  // TopDown has a duration of 0 and no path to measure. For Up, a straight line would be at 1.5 +
  // 1.5 = 3.0 halfway, so the figure must be above 3.1.
  if (c.duration > 0.0f) {
    driver.StepSeconds(c.duration * 0.5f);
    for (const auto& f : thrown) {
      const float y = f->transform().position().y;
      EXPECT_TRUE(y > seats[0].y + c.offset.y * 0.5f + 0.1f) << "an arc, not a straight line";
    }
  }
  driver.StepSeconds(c.duration + 0.2f);
  // Which figure came from which seat is not known, so each may match either landing point. For
  // Left, the seats at x = 3 and 6 give 8 and 11.
  std::vector<Vec3> expected{seats[0] + c.offset, seats[1] + c.offset};
  for (const auto& f : thrown) {
    const Vec3 p = f->transform().position();
    const bool landed =
        std::any_of(expected.begin(), expected.end(), [&](Vec3 e) { return Distance(e, p) < 1e-3f; });
    EXPECT_TRUE(landed) << p.x << ", " << p.y << ", " << p.z;
  }

  // Brackets the five seconds. With a duration of 1 the steps so far add up to 0.5 + 1.2 + 3.0 =
  // 4.7 s, when the figures still exist; one second more makes 5.7 s, when they are gone.
  driver.StepSeconds(4.0f - c.duration);
  for (const auto& f : thrown) EXPECT_TRUE(f);
  driver.StepSeconds(1.0f);
  for (const auto& f : thrown) EXPECT_FALSE(f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ZoneLaunch,
                         ::testing::Values(LaunchCase{ZoneType::TopDown, 10.0f, {0.0f, 0.0f, 0.0f}, 0.0f},
                                           LaunchCase{ZoneType::Left, 30.0f, {5.0f, 0.0f, -5.0f}, 1.0f},
                                           LaunchCase{ZoneType::Right, 30.0f, {-5.0f, 0.0f, -5.0f}, 1.0f},
                                           LaunchCase{ZoneType::Up, 35.0f, {0.0f, 3.0f, 0.0f}, 0.51f}));

TEST_F(ZoneTest, OverTheLimitTwoRidersFallAtEveryExpiryOfTheCoolDown) {
  struct Case {
    ZoneType type;
    float speed;
    float seconds;  // inside the zone
  };
  // Up: at 0, 1 and 2 s. TopDown: at 0, 0.5 and 1 s.
  for (Case c : {Case{ZoneType::Up, 31.0f, 2.5f}, Case{ZoneType::TopDown, 12.0f, 1.2f}}) {
    // Three throw-offs take six riders, so ten leave enough aboard for the count not to be cut
    // short.
    riders = 10;
    Load();
    driver.Step();
    bus->transform().SetPosition({0.0f, 0.0f, 0.0f});
    SetSpeed(c.speed);
    AddZone(c.type);
    StepAFixedStep();
    EXPECT_EQ(Lost(), 2);
    // Takes off the two frames already stepped, so the bus spends c.seconds in the zone. Up stops
    // at 2.5 s, between the throw-offs due at 2 and 3 s.
    driver.StepSeconds(c.seconds - 2.0f * driver.frameTime());
    EXPECT_EQ(Lost(), 6) << "zone type " << static_cast<int>(c.type);
    LeaveZone();
    driver.StepSeconds(2.0f);
    EXPECT_EQ(Lost(), 6);
    EXPECT_FALSE(zone->canDrop);
  }
}

TEST_F(ZoneTest, InsideTheSafeRangeTheRidersCheerAtMostOnceEveryHalfSecond) {
  Load();
  driver.Step();
  SetSpeed(29.9f);
  AddZone(ZoneType::Left);
  StepAFixedStep();
  EXPECT_EQ(Shown(PopupType::Smile), 1);
  // canPopEmoji is true here although the next cheer is still held back, as the unchanged count
  // after 0.45 s shows.
  EXPECT_TRUE(zone->canPopEmoji);
  driver.StepSeconds(0.45f);
  EXPECT_EQ(Shown(PopupType::Smile), 1);
  driver.StepSeconds(0.1f);
  EXPECT_EQ(Shown(PopupType::Smile), 2);
  EXPECT_EQ(Lost(), 0);
}

TEST_F(ZoneTest, AfterTheLevelIsOverAZoneShowsNoEmojiButStillThrowsRidersOff) {
  for (GameState end : {GameState::Complete, GameState::Fail}) {
    Load();
    driver.Step();
    AddZone(ZoneType::Left);
    // The bus leaves before any frame runs, so the zone has not reacted to it when the level ends.
    LeaveZone();
    GameController::changeGameState.Raise(end);
    EXPECT_TRUE(zone->gameStop);

    bus->transform().SetPosition({0.0f, 0.0f, 0.0f});
    SetSpeed(29.9f);
    // Long enough for more than one cheer at the half-second rate, so a count of 0 shows that they
    // are suppressed.
    driver.StepSeconds(1.0f);
    EXPECT_EQ(Shown(PopupType::Smile), 0);
    SetSpeed(30.0f);
    StepAFixedStep();
    EXPECT_EQ(Lost(), 2);
  }
}

TEST_F(ZoneTest, ACheerAppearsAboveTheEmojiAnchorWhichStaysWhereTheScenePutIt) {
  struct Case {
    ZoneType type;
    float speed;
    PopupType cheer;
    float height;
  };
  for (Case c :
       {Case{ZoneType::Left, 20.0f, PopupType::Smile, 1.0f}, Case{ZoneType::Up, 20.0f, PopupType::Cool, 4.0f},
        Case{ZoneType::TopDown, 20.0f, PopupType::Happy, 4.0f}}) {
    Load();
    driver.Step();
    const Vec3 rest = anchor->transform().position();
    SetSpeed(c.speed);
    AddZone(c.type);
    driver.StepSeconds(1.3f);  // cheers at 0, about 0.5 and about 1 s
    ASSERT_EQ(Shown(c.cheer), 3);
    // An offset added to the anchor and not taken back would pile up over the three cheers.
    EXPECT_EQ(anchor->transform().position(), rest);

    // Every popup sits where the manager places one over the point offsetY above the anchor.
    const Vec3 v = Camera::main()->WorldToViewportPoint(rest + Vec3{0.0f, c.height, 0.0f});
    // Turns viewport coordinates, which run from 0 to 1, into positions from the canvas centre: on
    // a width of 1000, v.x = 0.75 gives 750 - 500 = 250.
    const Vec2 size = canvasRect->rect().size();
    const Vec3 expected{v.x * size.x - size.x * 0.5f, v.y * size.y - size.y * 0.5f, 0.0f};
    for (const auto& p : pools.at(c.cheer)->pool->instances) {
      // The pool also holds instances not in use, which have no position worth checking.
      if (!p->gameObject().activeSelf()) continue;
      EXPECT_LT(Distance(p->transform().localPosition(), expected), 1e-3f);
    }
  }
}

TEST_F(ZoneTest, AGroundHurdleKnocksOffExactlyTheRiderThatTouchesItOnce) {
  struct Case {
    ZoneType type;
    int ragdolls;
  };
  for (Case c : {Case{ZoneType::GroundHurdle, 0}, Case{ZoneType::Left, 1}}) {
    Load();
    driver.Step();
    SetSpeed(50.0f);  // the vehicle itself is ignored, whatever its speed
    // Rider 2 sits at x = 9, so the unit box spans 8.5 to 9.5 and misses its neighbours at 6 and
    // 12, whose radius is 0.4.
    const Vec3 riderAt = seated[2]->transform().position();
    AddZone(c.type, true, riderAt, {1.0f, 1.0f, 1.0f});
    StepAFixedStep();
    EXPECT_EQ(log.Count("Passenger"), 1);
    EXPECT_EQ(Lost(), 1);
    EXPECT_FALSE(seated[2]->activeSelf());
    EXPECT_FALSE(seated[2]->GetComponent<SphereCollider>()->enabled());
    EXPECT_THAT(tally->Pessenger, ::testing::Not(::testing::Contains(seated[2])));
    EXPECT_EQ(Ragdolls(), c.ragdolls);

    driver.StepSeconds(1.2f);
    EXPECT_EQ(Lost(), 1);
    if (c.ragdolls == 1) {
      // This launch starts at the rider's own position, not at its seat child: from (9, 1, 0) to
      // (14, 1, -5).
      EXPECT_LT(Distance(Named("Ragdoll")[0]->transform().position(), riderAt + Vec3{5.0f, 0.0f, -5.0f}),
                1e-3f)
          << "launched from where the rider was";
    }
    EXPECT_EQ(log.Count("Passenger"), 1);
    // Lets the second pass count its "Passenger" entries from zero.
    log.Clear();
  }
}

TEST_F(ZoneTest, AThrowOffWithTooFewRidersLaunchesOnlyForTheRidersThereWere) {
  riders = 1;
  Load();
  driver.Step();
  SetSpeed(0.0f);
  AddZone(ZoneType::TopDown);
  StepAFixedStep();
  // The zone throws off two at a time, but the tally stops at 0 with one rider aboard.
  EXPECT_EQ(tally->currentPessenger, 0);
  EXPECT_EQ(Ragdolls(), 1);
  // Covers two more expiries of TopDown's half-second cool-down, and neither may launch another
  // figure.
  driver.StepSeconds(1.1f);
  EXPECT_THAT(states, ::testing::Contains(GameState::Fail));
  EXPECT_EQ(Ragdolls(), 1);
}

TEST_F(ZoneTest, CollidersOfOtherTagsAreIgnored) {
  Load();
  driver.Step();
  LeaveZone();
  AddZone(ZoneType::TopDown);
  // The stray has no tag set and lies at the zone's centre. A TopDown zone answers the bus with
  // either a throw-off or a cheer, so both are checked.
  Add([&] {
    GameObject* stray = GameObject::Create("Stray");
    stray->AddComponent<BoxCollider>();
    auto* rb = stray->AddComponent<Rigidbody>();
    rb->isKinematic = true;
  });
  driver.StepSeconds(0.5f);
  EXPECT_EQ(Lost(), 0);
  EXPECT_EQ(Shown(PopupType::Happy), 0);
}

TEST_F(ZoneTest, AZoneRemovedBeforeTheLevelEndsIsNotCalled) {
  Load();
  driver.Step();
  AddZone(ZoneType::Left);
  Destroy(&zone->gameObject());
  // The destroyed zone is gone only after a frame has run, so the event is raised after this step.
  driver.Step();
  ASSERT_FALSE(zone);
  GameController::changeGameState.Raise(GameState::Complete);  // must not reach the freed zone
  EXPECT_THAT(states, ::testing::Contains(GameState::Complete));
}

}  // namespace
