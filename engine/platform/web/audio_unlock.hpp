// Browsers start Web Audio suspended until the player touches the page. This keeps every audio
// context the page makes (Emscripten's OpenAL makes one per ALCcontext) and resumes them at the
// first gesture that counts as activation (touchend, pointerup, mousedown, keydown; a touchstart
// alone does not count on mobile Chrome), and suspends them while the tab is hidden.
//
//   engine::web::InstallAudioUnlock();                  // before the first context is made
//   AudioSystem::Get().SetBackend(std::make_unique<OpenAlAudio>());
//
// The page can read the state of the contexts from window.holdlineAudioState(): "none",
// "suspended" or "running". Unlocking logs one line.
#pragma once

namespace engine::web {

// Idempotent; a page without Web Audio keeps "none" and nothing is logged.
void InstallAudioUnlock();

}  // namespace engine::web
