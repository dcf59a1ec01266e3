// Haptic feedback: short vibration pulses a game plays on touches, hits and results.
//
//   Haptics::LightImpact();          // anywhere while an engine runs
//
// The pulses go to the running engine's back end. A fresh engine records them
// (RecordingHaptics), so tests and the headless build need no set-up; a front end installs its
// own back end (the web build maps pulses to the vibration API through VibrationPattern).
// With no engine running, or while haptics are switched off, a pulse does nothing.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/engine.hpp"

namespace engine {

enum class HapticType : std::uint8_t {
  Selection,  // a tick, the lightest
  LightImpact,
  MediumImpact,
  HeavyImpact,
  Success,
  Warning,
  Failure,
};
inline constexpr std::size_t kHapticTypeCount = 7;

const char* HapticTypeName(HapticType type);

// Vibration on/off durations in milliseconds, starting with "on", for back ends that can only
// vibrate (the browser's vibration API takes exactly this form).
std::span<const int> VibrationPattern(HapticType type);

// Where pulses end up. Called on the main thread only.
class HapticsBackend {
 public:
  virtual ~HapticsBackend() = default;
  virtual void Play(HapticType type) = 0;
};

// Drops every pulse.
class NullHaptics final : public HapticsBackend {
 public:
  void Play(HapticType) override {}
};

// Counts pulses per kind and keeps their order; what tests assert on.
class RecordingHaptics final : public HapticsBackend {
 public:
  void Play(HapticType type) override;

  int Count(HapticType type) const { return counts_[static_cast<std::size_t>(type)]; }
  int Total() const { return static_cast<int>(history_.size()); }
  const std::vector<HapticType>& History() const { return history_; }
  void Clear();

 private:
  std::array<int, kHapticTypeCount> counts_{};
  std::vector<HapticType> history_;
};

// The engine's haptics state: the back end and the on/off switch. Reached through Haptics.
class HapticsSystem final : public EngineSystem {
 public:
  HapticsSystem();
  void Play(HapticType type);
  // Takes ownership; a null back end installs NullHaptics.
  void SetBackend(std::unique_ptr<HapticsBackend> backend);
  HapticsBackend& backend() { return *backend_; }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }

 private:
  std::unique_ptr<HapticsBackend> backend_;
  bool enabled_ = true;
};

// Static facade over the running engine's HapticsSystem.
class Haptics {
 public:
  static void Selection() { Play(HapticType::Selection); }
  static void LightImpact() { Play(HapticType::LightImpact); }
  static void MediumImpact() { Play(HapticType::MediumImpact); }
  static void HeavyImpact() { Play(HapticType::HeavyImpact); }
  static void Success() { Play(HapticType::Success); }
  static void Warning() { Play(HapticType::Warning); }
  static void Failure() { Play(HapticType::Failure); }
  static void Play(HapticType type);

  // A player setting: while off, pulses reach no back end.
  static void SetEnabled(bool enabled);
  static bool enabled();

  // Installs a back end on the running engine (ignored, with a log line, when none runs).
  static void SetBackend(std::unique_ptr<HapticsBackend> backend);
  // Installs a fresh recording back end and returns it; valid until the back end is replaced or
  // the engine ends.
  static RecordingHaptics& Record();
  // The running engine's back end when it is a recording one, else null.
  static RecordingHaptics* Recording();
};

}  // namespace engine
