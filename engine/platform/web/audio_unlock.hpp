// Browsers start Web Audio suspended until the player touches the page. This keeps every audio
// context the page makes (Emscripten's OpenAL makes one per ALCcontext) and resumes them at the
// page's gestures (mobile Chrome takes a resume only from touchend, pointerup, click, mousedown or
// keydown, not from touchstart), and suspends them while the tab is hidden.
//
//   engine::web::InstallAudioUnlock();                  // before the first context is made
//   AudioSystem::Get().SetBackend(std::make_unique<OpenAlAudio>());
//
// The page can read the state of the contexts from window.holdlineAudio.state(): "none",
// "suspended" or "running" (all of them); window.holdlineAudio.contexts lists them. The first
// context that starts running after a gesture logs "Audio: unlocked by the first touch".
#pragma once

namespace engine::web {

// Idempotent; a page without Web Audio keeps "none" and nothing is logged.
void InstallAudioUnlock();

}  // namespace engine::web
