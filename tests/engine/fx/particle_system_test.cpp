/*
 * Runs particle effects from short settings and checks emission, lifetimes, motion and restarts.
 * Time reaches an effect either through the driver's frames or directly through Simulate, and Emit
 * adds particles by hand even when nothing plays. Emitting and playing are separate states: an
 * effect that has stopped emitting still plays until its last particle dies. Settings not named in
 * a test keep their defaults.
 */
#include "engine/fx/particle_system.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/engine_fixture.hpp"

using namespace engine;

namespace {

class ParticleTest : public holdline::testing::EngineTest {
 protected:
  // Overwrites the object pointer on each call, so a test that makes two effects must save the
  // first object itself.
  ParticleSystem* MakeEffect(const ParticleSettings& settings) {
    object = Make("Effect");
    return object->AddComponent<ParticleSystem>(settings);
  }
  GameObject* object = nullptr;
};

TEST_F(ParticleTest, AOneShotStopsEmittingAfterItsDurationAndPlaysUntilItsLastParticleDies) {
  // Emission ends at 1 s and a particle lives 0.5 s, so the last one is gone by about 1.5 s. The
  // steps below look at 0.5, 1.05 and 1.55 s, one in each phase.
  ParticleSystem* fx = MakeEffect({.duration = 1.0f, .looping = false, .rate = 10.0f, .startLifetime = 0.5f});
  EXPECT_TRUE(fx->isPlaying());
  driver.StepSeconds(0.5f);
  EXPECT_TRUE(fx->isEmitting());
  EXPECT_GT(fx->particleCount(), 0);

  driver.StepSeconds(0.55f);
  EXPECT_FALSE(fx->isEmitting());
  EXPECT_TRUE(fx->isPlaying());  // the last particles still fly
  // The clock stops at the duration, although 1.05 s have passed.
  EXPECT_FLOAT_EQ(fx->time(), 1.0f);

  driver.StepSeconds(0.5f);
  EXPECT_FALSE(fx->isPlaying());
  EXPECT_EQ(fx->particleCount(), 0);
}

TEST_F(ParticleTest, ALoopingEffectStartsOverAtTheEndOfEachDuration) {
  // With a rate of 0 the burst is the only source, so the count shows directly when a cycle
  // begins.
  ParticleSystem* fx =
      MakeEffect({.duration = 0.5f, .looping = true, .rate = 0.0f, .burst = 3, .startLifetime = 0.1f});
  // No frame has run yet: the burst comes as soon as the effect starts playing, while the
  // component is being added.
  EXPECT_EQ(fx->particleCount(), 3);
  driver.StepSeconds(0.3f);
  EXPECT_EQ(fx->particleCount(), 0);  // the burst has died, the cycle goes on
  // Now at 0.55 s, about 0.05 s into the second cycle, which began at 0.5 s. Its burst lives 0.1 s
  // and is still there.
  driver.StepSeconds(0.25f);
  EXPECT_TRUE(fx->isEmitting());
  EXPECT_EQ(fx->particleCount(), 3);  // the next cycle's burst
  EXPECT_LT(fx->time(), 0.1f);
  driver.StepSeconds(3.0f);
  EXPECT_TRUE(fx->isPlaying());
}

TEST_F(ParticleTest, TheRateEmitsItsCountPerSecond) {
  // The 5 s lifetime means nothing dies within the first second, so the living count equals the
  // number emitted, give or take one at the frame edge.
  ParticleSystem* fx = MakeEffect({.duration = 10.0f, .rate = 20.0f, .startLifetime = 5.0f});
  driver.StepSeconds(1.0f);
  EXPECT_NEAR(fx->particleCount(), 20, 1);
}

TEST_F(ParticleTest, StopEndsTheEmissionAndLetsTheParticlesDieOrClearsThem) {
  ParticleSystem* fx = MakeEffect({.rate = 50.0f, .startLifetime = 0.5f});
  driver.StepSeconds(0.5f);
  const int alive = fx->particleCount();
  ASSERT_GT(alive, 0);
  // Without an argument only the emission ends, and what already flies lives out its 0.5 s.
  fx->Stop();
  EXPECT_FALSE(fx->isEmitting());
  driver.Step();
  EXPECT_LE(fx->particleCount(), alive);
  driver.StepSeconds(0.5f);
  EXPECT_EQ(fx->particleCount(), 0);
  EXPECT_FALSE(fx->isPlaying());

  fx->Play();
  driver.StepSeconds(0.2f);
  // With true the particles go at once, so the effect is no longer playing even before the next
  // frame.
  fx->Stop(true);
  EXPECT_EQ(fx->particleCount(), 0);
  EXPECT_FALSE(fx->isPlaying());
}

TEST_F(ParticleTest, PlayRestartsAFinishedEffectButNotARunningOne) {
  ParticleSystem* fx =
      MakeEffect({.duration = 1.0f, .looping = false, .rate = 0.0f, .burst = 2, .startLifetime = 5.0f});
  driver.StepSeconds(0.5f);
  fx->Play();  // already emitting: the play goes on
  EXPECT_EQ(fx->particleCount(), 2);
  EXPECT_GT(fx->time(), 0.4f);

  driver.StepSeconds(0.6f);
  ASSERT_FALSE(fx->isEmitting());
  ASSERT_TRUE(fx->isPlaying());  // the first burst still flies
  fx->Play();
  EXPECT_TRUE(fx->isEmitting());
  EXPECT_FLOAT_EQ(fx->time(), 0.0f);
  // Two from the first burst, which live 5 s, and two from the new one: a restart does not clear
  // what still flies.
  EXPECT_EQ(fx->particleCount(), 4);
}

TEST_F(ParticleTest, PlayOnAwakeFollowsTheObjectsActivation) {
  ParticleSystem* awake = MakeEffect({.rate = 30.0f});
  // Saved because the next MakeEffect points object at its own new one.
  GameObject* owner = object;
  ParticleSystem* manual = MakeEffect({.playOnAwake = false, .rate = 30.0f});
  EXPECT_TRUE(awake->isPlaying());
  EXPECT_FALSE(manual->isPlaying());
  driver.StepSeconds(0.5f);
  EXPECT_EQ(manual->particleCount(), 0);

  // Deactivating clears the particles at once, and activating again starts the play from time 0
  // instead of resuming it.
  owner->SetActive(false);
  EXPECT_FALSE(awake->isPlaying());
  EXPECT_EQ(awake->particleCount(), 0);
  owner->SetActive(true);
  EXPECT_TRUE(awake->isEmitting());
  EXPECT_FLOAT_EQ(awake->time(), 0.0f);
}

TEST_F(ParticleTest, ParticlesFlyFromTheObjectAlongItsRotatedAxisAndFall) {
  object = Make("Effect");
  object->transform().SetPosition({1.0f, 2.0f, 3.0f});
  // Turns the upward axis sideways, so the launch speed is horizontal and gravity alone changes
  // the vertical speed.
  object->transform().SetRotation(Euler(0.0f, 0.0f, 90.0f));
  auto* fx = object->AddComponent<ParticleSystem>(ParticleSettings{.playOnAwake = false,
                                                                   .startLifetime = 10.0f,
                                                                   .startSpeed = 2.0f,
                                                                   .spreadAngle = 0.0f,
                                                                   .gravity = 1.0f});
  fx->Emit(1);
  const Vec3 axis = object->transform().rotation() * vec3::up;
  ASSERT_EQ(fx->particleCount(), 1);
  EXPECT_NEAR(Distance(fx->particles()[0].position, {1.0f, 2.0f, 3.0f}), 0.0f, 1e-5f);
  EXPECT_NEAR(Distance(fx->particles()[0].velocity, axis * 2.0f), 0.0f, 1e-5f);

  fx->Simulate(0.5f);
  const Particle& p = fx->particles()[0];
  // The gravity setting is a factor on 9.81, so half a second takes about 4.9 off the vertical
  // speed.
  EXPECT_NEAR(p.velocity.y, axis.y * 2.0f - 9.81f * 0.5f, 1e-4f);
  EXPECT_NEAR(p.position.x, 1.0f + axis.x * 2.0f * 0.5f, 1e-4f);
  // Only the direction of the fall is checked; how far it gets depends on the way Simulate divides
  // up the time.
  EXPECT_LT(p.position.y, 2.0f);
}

TEST_F(ParticleTest, SpreadKeepsEveryDirectionInsideTheCone) {
  // The limit is set to the number emitted below, so that none of the 300 samples are cut off.
  ParticleSystem* fx = MakeEffect({.playOnAwake = false, .maxParticles = 300, .spreadAngle = 30.0f});
  fx->Emit(300);
  float widest = 0.0f;
  for (const Particle& p : fx->particles()) widest = std::max(widest, Angle(p.velocity, vec3::up));
  EXPECT_LE(widest, 30.01f);
  EXPECT_GT(widest, 20.0f);  // the cone is used, not only its axis
}

TEST_F(ParticleTest, SizeAndColourMoveTowardsTheirEndValuesOverALife) {
  ParticleSystem* fx = MakeEffect({.playOnAwake = false,
                                   .startLifetime = 2.0f,
                                   .startSize = 2.0f,
                                   .endSize = 0.0f,
                                   .startColor = Color::White(),
                                   .endColor = Color::Clear()});
  fx->Emit(1);
  // Halfway through the 2 s life: size goes from 2 to 0 and stands at 1, alpha goes from 1 to 0
  // and stands at 0.5.
  fx->Simulate(1.0f);
  EXPECT_NEAR(fx->particles()[0].size, 1.0f, 1e-5f);
  EXPECT_NEAR(fx->particles()[0].color.a, 0.5f, 1e-5f);
}

TEST_F(ParticleTest, EmissionStopsAtMaxParticles) {
  // The burst takes 3 of the 5 places and the rate fills the rest almost at once. With a 10 s life
  // no place comes free, and Emit is held to the same limit as the effect's own emission.
  ParticleSystem* fx = MakeEffect({.maxParticles = 5, .rate = 100.0f, .burst = 3, .startLifetime = 10.0f});
  driver.StepSeconds(1.0f);
  EXPECT_EQ(fx->particleCount(), 5);
  fx->Emit(10);
  EXPECT_EQ(fx->particleCount(), 5);
}

TEST_F(ParticleTest, AStoppedClockFreezesTheEffect) {
  ParticleSystem* fx = MakeEffect({.duration = 1.0f, .looping = false, .rate = 10.0f});
  // Stopped before the first frame, so neither the emission nor the effect's clock gets anywhere
  // in 2 s.
  Time::SetTimeScale(0.0f);
  driver.StepSeconds(2.0f);
  EXPECT_TRUE(fx->isEmitting());
  EXPECT_EQ(fx->particleCount(), 0);
  EXPECT_FLOAT_EQ(fx->time(), 0.0f);
  Time::SetTimeScale(1.0f);
}

TEST_F(ParticleTest, BadSettingsAreLoggedAndReplaced) {
  // One bad value in each of five settings. Each is replaced by itself with its own log line, and
  // the effect still starts.
  ParticleSystem* fx = MakeEffect(
      {.duration = 0.0f, .maxParticles = -3, .rate = -1.0f, .startLifetime = -2.0f, .direction = vec3::zero});
  EXPECT_TRUE(log.Has("ParticleSystem: duration 0.000000 is not positive; using 5.000000"));
  EXPECT_TRUE(log.Has("ParticleSystem: rate -1.000000 is negative; using 0.000000"));
  EXPECT_TRUE(log.HasFragment("ParticleSystem: startLifetime -2.000000 is not positive"));
  EXPECT_TRUE(log.Has("ParticleSystem: maxParticles -3 is negative; using 0"));
  EXPECT_TRUE(log.Has("ParticleSystem: direction has no length; emitting upwards"));
  EXPECT_FLOAT_EQ(fx->duration(), 5.0f);
  fx->Emit(4);
  // The limit was replaced with 0, which means no particles at all and not an unlimited number.
  EXPECT_EQ(fx->particleCount(), 0);
  driver.Step(3);  // runs without trouble
  EXPECT_TRUE(fx->isPlaying());
}

}  // namespace
