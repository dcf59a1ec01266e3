/*
 * Emits, moves and retires particles in world space. The constructor replaces unusable settings,
 * so later code can divide by the lifetime without a check. Update feeds Simulate, which ages and
 * moves the existing particles before it emits new ones, so a new particle is not aged in the step
 * that made it. emitting_ says whether more are to come, while playing_ also covers the ones still
 * alive after emission ends.
 */
#include "engine/fx/particle_system.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/fx/fx_world.hpp"

namespace engine {

namespace {

constexpr float kStandardGravity = 9.81f;

void Replace(const char* field, float bad, float& value, float fallback, const char* rule) {
  log::Warning(std::string("ParticleSystem: ") + field + " " + std::to_string(bad) + " " + rule + "; using " +
               std::to_string(fallback));
  value = fallback;
}

// A direction within angle degrees of axis (unit), spread evenly over the cone's cap.
Vec3 InCone(const Vec3& axis, float angleDegrees, Random& random) {
  const float cosMax = std::cos(Clamp(angleDegrees, 0.0f, 180.0f) * kDeg2Rad);
  // Drawing the cosine evenly, not the angle, spreads directions evenly over the cap: at 90
  // degrees a draw of 0.5 gives cosine 0.5, so 60 degrees from the axis.
  const float cosTheta = Lerp(1.0f, cosMax, random.Value());
  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  const float phi = random.Range(0.0f, 2.0f * kPi);
  // A cross product with a parallel vector has no length to normalise, so an axis close to
  // vertical takes another helper.
  const Vec3 helper = std::abs(axis.y) < 0.99f ? vec3::up : vec3::right;
  const Vec3 u = glm::normalize(glm::cross(helper, axis));
  const Vec3 v = glm::cross(axis, u);
  return axis * cosTheta + (u * std::cos(phi) + v * std::sin(phi)) * sinTheta;
}

}  // namespace

ParticleSystem::ParticleSystem(const ParticleSettings& settings)
    : settings_(settings), random_(settings.seed) {
  const ParticleSettings d;
  ParticleSettings& s = settings_;
  // The tests are negated so that NaN, which fails these comparisons, is replaced too.
  if (!(s.duration > 0.0f)) Replace("duration", s.duration, s.duration, d.duration, "is not positive");
  if (!(s.rate >= 0.0f)) Replace("rate", s.rate, s.rate, 0.0f, "is negative");
  if (!(s.startLifetime > 0.0f))
    Replace("startLifetime", s.startLifetime, s.startLifetime, d.startLifetime, "is not positive");
  if (!(s.startSize >= 0.0f)) Replace("startSize", s.startSize, s.startSize, d.startSize, "is negative");
  // startSize has already been checked, so it is a usable fallback.
  if (!(s.endSize >= 0.0f)) Replace("endSize", s.endSize, s.endSize, s.startSize, "is negative");
  if (!(s.spreadAngle >= 0.0f && s.spreadAngle <= 180.0f))
    Replace("spreadAngle", s.spreadAngle, s.spreadAngle, d.spreadAngle, "is outside 0..180");
  if (!std::isfinite(s.startSpeed))
    Replace("startSpeed", s.startSpeed, s.startSpeed, d.startSpeed, "is not finite");
  if (!std::isfinite(s.gravity)) Replace("gravity", s.gravity, s.gravity, 0.0f, "is not finite");
  if (s.maxParticles < 0) {
    log::Warning("ParticleSystem: maxParticles " + std::to_string(s.maxParticles) + " is negative; using 0");
    s.maxParticles = 0;
  }
  if (s.burst < 0) {
    log::Warning("ParticleSystem: burst " + std::to_string(s.burst) + " is negative; using 0");
    s.burst = 0;
  }
  if (SqrMagnitude(s.direction) < kEpsilon || !std::isfinite(SqrMagnitude(s.direction))) {
    log::Warning("ParticleSystem: direction has no length; emitting upwards");
    s.direction = vec3::up;
  }
  s.direction = Normalized(s.direction);
  // Emit stops at the same limit, so its particles fit without a reallocation. A negative limit
  // has to be 0 before this cast, or it would become huge.
  particles_.reserve(static_cast<std::size_t>(s.maxParticles));
}

void ParticleSystem::Play() {
  // After a Stop without clear this starts a new cycle and keeps the particles still alive.
  if (emitting_) return;
  playing_ = true;
  emitting_ = true;
  time_ = 0.0f;
  emitDebt_ = 0.0f;
  Emit(settings_.burst);
}

void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  if (clear) Clear();
  if (particles_.empty()) playing_ = false;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count && particles_.size() < static_cast<std::size_t>(settings_.maxParticles); ++i)
    EmitOne();
}

void ParticleSystem::OnEnable() {
  // Kept so that OnDisable leaves the list that was joined here, whichever engine is current by
  // then.
  world_ = FxWorld::Current();
  if (world_) world_->Add(this);
  if (settings_.playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  Stop(true);
  if (world_) world_->Remove(this);
  world_ = nullptr;
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Simulate(float dt) {
  if (!(dt > 0.0f)) return;

  // The setting is a multiple of standard gravity: 1 pulls down at 9.81, a negative value lifts.
  const Vec3 pull = vec3::down * (settings_.gravity * kStandardGravity);
  // Counting down means that the particle swapped in from the end has already been moved this
  // step.
  for (std::size_t i = particles_.size(); i-- > 0;) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {  // order of particles carries no meaning: swap with the last
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity += pull * dt;
    p.position += p.velocity * dt;
    const float t = p.age / p.lifetime;
    p.size = Lerp(settings_.startSize, settings_.endSize, t);
    p.color = Lerp(settings_.startColor, settings_.endColor, t);
  }

  if (emitting_) {
    // With duration 1, time_ 0.9 and a step of 0.3, end is 1.2: a looping system emits for 0.1 up
    // to the wrap, fires the burst and emits for the remaining 0.2 from the new start.
    float end = time_ + dt;
    // A frame is at most a third of a second, but a tiny looping duration must not spin forever.
    for (int cycles = 0; end >= settings_.duration && emitting_ && cycles < 64; ++cycles) {
      Emission(time_, settings_.duration);
      end -= settings_.duration;
      if (settings_.looping) {
        time_ = 0.0f;
        Emit(settings_.burst);
      } else {
        emitting_ = false;
        time_ = settings_.duration;
      }
    }
    if (emitting_) {
      Emission(time_, std::min(end, settings_.duration));
      time_ = std::min(end, settings_.duration);
    }
  }

  if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Emission(float from, float to) {
  if (to <= from) return;
  // The fraction carries over: at rate 10, a step of 0.25 owes 2.5, emits 2 and keeps 0.5.
  // Particles refused at the limit are not owed again.
  emitDebt_ += settings_.rate * (to - from);
  const int due = static_cast<int>(emitDebt_);
  emitDebt_ -= static_cast<float>(due);
  Emit(due);
}

void ParticleSystem::EmitOne() {
  // The pose is read only at birth, so later moves of the emitter do not carry the particle along.
  const Transform& t = transform();
  const Vec3 axis = Normalized(t.rotation() * settings_.direction);
  Particle p;
  p.position = t.position();
  p.velocity = InCone(axis, settings_.spreadAngle, random_) * settings_.startSpeed;
  p.lifetime = settings_.startLifetime;
  p.size = settings_.startSize;
  p.color = settings_.startColor;
  particles_.push_back(p);
}

}  // namespace engine
