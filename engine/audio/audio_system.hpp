// The audio system: the engine's list of sounding sources and its one audio back end.
//
// Every frame, after the systems' update, it advances each enabled source's voices by the real
// time that passed and passes changed volumes, mutes and loops to the back end. A fresh engine's
// audio system records (RecordingAudio), so tests and headless runs need no set-up; a front end
// installs the OpenAL back end with SetBackend. A back end without a device plays silence.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_backend.hpp"
#include "engine/core/engine.hpp"

namespace engine {

class AudioSource;

class AudioSystem final : public EngineSystem {
 public:
  AudioSystem();
  ~AudioSystem() override;

  // The running engine's audio system (created on first use).
  static AudioSystem& Get() { return Engine::Get().System<AudioSystem>(); }

  // Takes ownership; voices that are playing move over to the new back end at their positions.
  // Null installs NullAudio.
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }
  // The back end when it records, else null.
  RecordingAudio* recording() { return dynamic_cast<RecordingAudio*>(backend_.get()); }
  // Installs a fresh recording back end and returns it (valid until it is replaced).
  RecordingAudio& Record();

  int sourceCount() const;

  void AfterUpdate(float dt) override;
  void EndOfFrame() override { backend_->EndOfFrame(); }

 private:
  friend class AudioSource;
  void Register(AudioSource& source);
  void Unregister(AudioSource& source);

  std::unique_ptr<AudioBackend> backend_;
  std::vector<AudioSource*> sources_;  // enabled ones; null while removed during a pass
  bool iterating_ = false;
};

}  // namespace engine
