/*
 * Holds the registered sources and the one back end they play through. Sources join in OnEnable
 * and leave in OnDisable or their destructor, and AfterUpdate advances them once per call. Source
 * and system point at each other, so whichever is destroyed first clears the link.
 */
#include "engine/audio/audio_system.hpp"

#include <algorithm>

#include "engine/audio/audio_source.hpp"

namespace engine {

AudioSystem::AudioSystem() : backend_(std::make_unique<RecordingAudio>()) {}

AudioSystem::~AudioSystem() {
  for (AudioSource* s : sources_)
    if (s) s->system_ = nullptr;
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  if (!backend) backend = std::make_unique<NullAudio>();
  // Both back ends must be alive here: voices stop on the old one and restart on the new one
  // before the assignment destroys the old.
  for (AudioSource* s : sources_)
    if (s) s->Migrate(*backend_, *backend);
  backend_ = std::move(backend);
}

RecordingAudio& AudioSystem::Record() {
  auto recording = std::make_unique<RecordingAudio>();
  RecordingAudio& ref = *recording;
  SetBackend(std::move(recording));
  // Valid until another SetBackend or Record call replaces this back end.
  return ref;
}

int AudioSystem::sourceCount() const {
  return static_cast<int>(std::count_if(sources_.begin(), sources_.end(), [](AudioSource* s) { return s; }));
}

void AudioSystem::Register(AudioSource& source) {
  if (source.system_ == this) return;
  source.system_ = this;
  sources_.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) {
  if (source.system_ != this) return;
  source.system_ = nullptr;
  const auto it = std::find(sources_.begin(), sources_.end(), &source);
  if (it == sources_.end()) return;
  // Erasing would shift slots under AfterUpdate's index loop, so the slot is blanked and swept
  // afterwards.
  if (iterating_)
    *it = nullptr;
  else
    sources_.erase(it);
}

void AudioSystem::AfterUpdate(float /*scaled dt*/) {
  // Sound runs on real time: a paused game keeps its music going.
  const TimeState& time = Engine::Get().time();
  const double dt = time.unscaledDeltaTime;
  iterating_ = true;
  for (std::size_t i = 0; i < sources_.size(); ++i)
    if (sources_[i]) sources_[i]->Advance(dt, time.frameCount, *backend_);
  iterating_ = false;
  std::erase(sources_, nullptr);
}

}  // namespace engine
