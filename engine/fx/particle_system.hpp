// Particle effects (dust, confetti, wind streaks). Nothing here draws: the component runs a small
// simulation in world space and a renderer reads the live particles.
//
// A play lasts `duration` seconds of game time. While it lasts, the effect emits `burst`
// particles at its start and `rate` per second after that; a looping effect starts over at the
// end of each duration, any other stops emitting there. It stays playing until its last particle
// has died. Stop() ends the emission at once and leaves the live particles to die (or clears them
// when asked). An effect with playOnAwake plays each time it is enabled; disabling it (or
// deactivating its object) stops and clears it.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/random.hpp"
#include "engine/math/color.hpp"
#include "engine/math/math.hpp"

namespace engine {

class FxWorld;

struct ParticleSettings {
  float duration = 5.0f;  // seconds of one play (one cycle when looping)
  bool looping = true;
  bool playOnAwake = true;
  int maxParticles = 200;      // emission beyond this is skipped
  float rate = 10.0f;          // particles per second while emitting
  int burst = 0;               // particles emitted at the start of each cycle
  float startLifetime = 1.0f;  // seconds
  float startSpeed = 5.0f;     // units per second along the emission direction
  float startSize = 1.0f;
  float endSize = 1.0f;  // size at the end of a particle's life
  Color startColor = Color::White();
  Color endColor = Color::White();
  Vec3 direction = vec3::up;  // emission axis in the object's local space
  float spreadAngle = 25.0f;  // degrees between the axis and the widest particle direction
  float gravity = 0.0f;       // multiple of the standard 9.81 pull downwards
  std::uint64_t seed = 1;     // the effect's own generator, so effects leave the game's draws alone
};

struct Particle {
  Vec3 position;
  Vec3 velocity;
  float age = 0.0f;
  float lifetime = 1.0f;
  float size = 1.0f;  // current size, between startSize and endSize
  Color color;        // current colour, between startColor and endColor
};

class ParticleSystem : public Component {
 public:
  // Bad settings are logged and replaced by safe values.
  explicit ParticleSystem(const ParticleSettings& settings = {});

  // Starts a play from its beginning; does nothing while already emitting.
  void Play();
  // Ends the emission; clear also removes the live particles at once.
  void Stop(bool clear = false);
  void Clear();
  // Emits count particles now, playing or not (capped by maxParticles).
  void Emit(int count);

  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  // Seconds into the current cycle.
  float time() const { return time_; }
  float duration() const { return settings_.duration; }
  const ParticleSettings& settings() const { return settings_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  std::span<const Particle> particles() const { return particles_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Advances the effect by dt seconds; Update calls it with the frame's game time.
  void Simulate(float dt);

 private:
  void EmitOne();
  void Emission(float from, float to);

  ParticleSettings settings_;
  Random random_;
  std::vector<Particle> particles_;  // reserved to maxParticles: no allocation while running
  float time_ = 0.0f;
  float emitDebt_ = 0.0f;  // fractional particles owed by the rate
  bool playing_ = false;
  bool emitting_ = false;
  FxWorld* world_ = nullptr;
};

}  // namespace engine
