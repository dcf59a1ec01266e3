/*
 * Passes each pulse from the static Haptics calls to the running engine's HapticsSystem and on to
 * the back end it owns. The system is looked up anew on every call, so the facade holds no state
 * between engines. It starts with a recorder and turns a null back end into NullHaptics, so
 * backend_ is never null and Play tests only the switch.
 */
#include "engine/fx/haptics.hpp"

#include <cassert>

#include "engine/core/enum_names.hpp"

namespace engine {

namespace {

// Durations chosen to feel like a phone's built-in impact styles on a plain vibration motor.
constexpr int kSelection[] = {5};
constexpr int kLight[] = {10};
constexpr int kMedium[] = {20};
constexpr int kHeavy[] = {35};
// On for 15 ms, off for 60, on for 25: an odd count ends on a pulse.
constexpr int kSuccess[] = {15, 60, 25};
constexpr int kWarning[] = {25, 80, 25};
constexpr int kFailure[] = {40, 60, 40, 60, 40};

HapticsSystem* RunningSystem() {
  Engine* e = Engine::Current();
  return e ? &e->System<HapticsSystem>() : nullptr;
}

}  // namespace

constexpr std::array<const char*, 7> kHapticTypeNames = {
    "Selection", "LightImpact", "MediumImpact", "HeavyImpact", "Success", "Warning", "Failure"};
// Only the size is checked here, not that the names follow the enum's order.
static_assert(kHapticTypeNames.size() == kHapticTypeCount);

const char* HapticTypeName(HapticType type) { return EnumName(type, kHapticTypeNames, "Unknown"); }

std::span<const int> VibrationPattern(HapticType type) {
  switch (type) {
    case HapticType::Selection:
      return kSelection;
    case HapticType::LightImpact:
      return kLight;
    case HapticType::MediumImpact:
      return kMedium;
    case HapticType::HeavyImpact:
      return kHeavy;
    case HapticType::Success:
      return kSuccess;
    case HapticType::Warning:
      return kWarning;
    case HapticType::Failure:
      return kFailure;
  }
  // Reached only by a value outside the enum, such as one cast from a number.
  return kLight;
}

void RecordingHaptics::Play(HapticType type) {
  const auto index = static_cast<std::size_t>(type);
  assert(index < kHapticTypeCount);
  // Both records grow together, so the counts add up to Total.
  ++counts_[index];
  history_.push_back(type);
}

void RecordingHaptics::Clear() {
  counts_.fill(0);
  history_.clear();
}

HapticsSystem::HapticsSystem() : backend_(std::make_unique<RecordingHaptics>()) {}

void HapticsSystem::Play(HapticType type) {
  if (enabled_) backend_->Play(type);
}

void HapticsSystem::SetBackend(std::unique_ptr<HapticsBackend> backend) {
  backend_ = backend ? std::move(backend) : std::make_unique<NullHaptics>();
}

void Haptics::Play(HapticType type) {
  if (HapticsSystem* s = RunningSystem()) s->Play(type);
}

void Haptics::SetEnabled(bool enabled) {
  if (HapticsSystem* s = RunningSystem()) s->SetEnabled(enabled);
}

bool Haptics::enabled() {
  HapticsSystem* s = RunningSystem();
  // Reads as off when no engine runs.
  return s && s->enabled();
}

void Haptics::SetBackend(std::unique_ptr<HapticsBackend> backend) {
  HapticsSystem* s = RunningSystem();
  if (!s) {
    // The parameter still owns the back end, so returning destroys it.
    log::Warning("Haptics: no engine runs; the back end is dropped");
    return;
  }
  s->SetBackend(std::move(backend));
}

RecordingHaptics& Haptics::Record() {
  HapticsSystem* s = RunningSystem();
  assert(s && "Haptics::Record needs a running engine");
  auto owned = std::make_unique<RecordingHaptics>();
  // Taken before the move: ownership passes to the system, but the object stays at its address.
  RecordingHaptics& recorder = *owned;
  s->SetBackend(std::move(owned));
  return recorder;
}

RecordingHaptics* Haptics::Recording() {
  HapticsSystem* s = RunningSystem();
  return s ? dynamic_cast<RecordingHaptics*>(&s->backend()) : nullptr;
}

}  // namespace engine
