/*
 * Keeps the rider count and capacity of the bus and mirrors both into their text counters. Rider
 * changes go through UpdateText, which rewrites the rider text and then restarts the "Pop" tween
 * that both counters share; capacity changes write the other text. A text or tween that is not set
 * is skipped, and the numbers are kept all the same.
 */
#include "game/convoy/bus.hpp"

#include "engine/tween/tween_animation.hpp"
#include "engine/ui/text.hpp"
#include "game/convoy/count_text.hpp"
#include "game/economy/extended_prefs.hpp"
#include "game/ui/sound_manager.hpp"

namespace {

// The clip is named by a member pointer, so it is looked up on whichever manager is alive at the
// call; with none, no sound plays.
void PlayEffect(engine::AudioClipPtr Olvesta::SoundManager::*clip) {
  if (const auto& sound = Olvesta::SoundManager::Instance) sound->PlayOneShot((*sound).*clip, 1.0f);
}

}  // namespace

void Bus::OnCreate() { UpdateText(); }

void Bus::Start() {
  // Capacity bought during play reaches the bus only here, when it next starts; no "Pop".
  const int capacity = Dovrane::ExtendedPrefs::CurrentCapacity();
  if (Totalcapacity) Totalcapacity->SetText(holdline::convoy::CountText(capacity));
  pessengerCapacity = capacity;
}

void Bus::AddPessenger() {
  currentPessenger += 1;
  engine::log::Info("Add Pass");
  UpdateText();
  PlayEffect(&Olvesta::SoundManager::pick);
}

void Bus::DropPessenger() {
  if (currentPessenger <= 0) return;  // an empty bus (or a bad negative scene count)
  currentPessenger -= 1;
  UpdateText();
  PlayEffect(&Olvesta::SoundManager::drop);
}

void Bus::UpdateBusCapicity(int capacity) {
  pessengerCapacity = capacity;
  if (Totalcapacity) Totalcapacity->SetText(holdline::convoy::CountText(capacity));
  PopCounters();
}

void Bus::UpdateText() {
  if (availableCapacity) availableCapacity->SetText(holdline::convoy::CountText(currentPessenger));
  PopCounters();
}

void Bus::PopCounters() {
  if (animationCapacityText) animationCapacityText->Restart("Pop");
}
