// An on-screen switch for the music or the effects: its caption says the channel's state, a tap
// flips it (and the profile keeps it). The first toggle to start applies the stored switches.
#pragma once

#include <cstdint>
#include <string>

#include "content/sound_settings.hpp"
#include "engine/core/engine.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace content {

class SoundToggle : public engine::Component {
 public:
  SoundChannel channel = SoundChannel::Music;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Text> caption;
  engine::Ref<engine::Image> face;
  engine::Color onColor, offColor;

  void Start() override {
    ApplySoundSettings();
    if (button) button->onClick.Add(this, &SoundToggle::Flip);
    Refresh();
  }
  void Update() override {
    if (engine::PrefsStore::ChangeClock() != seen_) Refresh();
  }

 private:
  void Flip() {
    SetSoundOn(channel, !SoundOn(channel));
    Refresh();
  }
  void Refresh() {
    seen_ = engine::PrefsStore::ChangeClock();
    const bool on = SoundOn(channel);
    if (shown_ == (on ? 1 : 0)) return;
    shown_ = on ? 1 : 0;
    const char* name = channel == SoundChannel::Music ? "MUSIC" : "SOUND";
    if (caption) caption->SetText(std::string(name) + (on ? " ON" : " OFF"));
    if (face) face->SetColor(on ? onColor : offColor);
  }
  int shown_ = -1;
  std::uint64_t seen_ = 0;  // the store's change clock at the last look
};

}  // namespace content
