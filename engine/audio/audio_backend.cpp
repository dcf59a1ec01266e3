/*
 * Keeps audio calls as data instead of producing sound: each accepted Play adds an entry to a
 * bounded history and a live voice. Later calls look that voice up by id and do nothing once it is
 * gone. The history keeps the parameters a clip started with, while Update changes only the live
 * voice.
 */
#include "engine/audio/audio_backend.hpp"

#include <algorithm>

namespace engine {

VoiceId RecordingAudio::Play(const AudioClipPtr& clip, const VoiceParams& params, float startTime,
                             bool oneShot) {
  if (!clip) return kNoVoice;
  // The oldest entry makes room, so PlayCount covers just the last kHistory plays.
  if (played_.size() == kHistory) played_.pop_front();
  played_.push_back({clip->name(), params.volume, params.loop, params.mute, oneShot, startTime});
  // Incrementing first makes the first id 1, as 0 is kNoVoice.
  const VoiceId id = ++next_;
  voices_.push_back({id, clip->name(), params, oneShot, false});
  return id;
}

RecordingAudio::Voice* RecordingAudio::Find(VoiceId id) {
  for (auto& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

const RecordingAudio::Voice* RecordingAudio::FindVoice(VoiceId id) const {
  return const_cast<RecordingAudio*>(this)->Find(id);
}

const RecordingAudio::Voice* RecordingAudio::FindVoice(std::string_view clip) const {
  for (const auto& v : voices_)
    if (v.clip == clip) return &v;
  return nullptr;
}

void RecordingAudio::Update(VoiceId voice, const VoiceParams& params) {
  if (Voice* v = Find(voice)) v->params = params;
}

void RecordingAudio::Pause(VoiceId voice) {
  if (Voice* v = Find(voice)) v->paused = true;
}

void RecordingAudio::Resume(VoiceId voice) {
  if (Voice* v = Find(voice)) v->paused = false;
}

void RecordingAudio::Stop(VoiceId voice) {
  const auto it =
      std::find_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
  if (it == voices_.end()) return;
  voices_.erase(it);
  ++stops_;
}

int RecordingAudio::PlayCount(std::string_view clip) const {
  return static_cast<int>(
      std::count_if(played_.begin(), played_.end(), [clip](const Played& p) { return p.clip == clip; }));
}

// Live voices and the id counter stay, so ids handed out earlier still work.
void RecordingAudio::Clear() {
  played_.clear();
  stops_ = 0;
}

}  // namespace engine
