// What a program tells the front end that runs it, one description for all three: the headless
// driver (headless.hpp), the desktop window (desktop/window.hpp) and the web page
// (web/web_front_end.hpp), each platform's pieces in its own folder here, chosen by the build.
//
//   FrontEndDesc desc{.title = "My game"};
//   desc.beforeFrame = [&] { player.Feed(); };
//   desc.afterFrame = [&] { log.Flush(); };
//   desc.done = [&] { return player.Done(); };
//   RunWindow(engine, std::move(desc));  // or driver.Run(std::move(desc), n), webFrontEnd.Start(...)
//
// Every front end starts by installing the description's back ends (InstallBackends) and runs a
// frame the same way: beforeFrame (the input fed since the last frame is not yet sampled),
// Engine::Frame (which renders through Engine::onRender), afterFrame; it stops once done() holds.
// What a front end has no use for it ignores (the headless driver has no title, pointer or keys).
// The program's names (the title, its variables, keys and folders) come from the program: the
// engine has none of its own.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/fx/haptics.hpp"
#include "engine/math/math.hpp"
#include "engine/prefs/prefs_backend.hpp"

namespace engine {

struct FrontEndDesc {
  std::string title{};               // the window's title (the page keeps its document's)
  Vec2 size{540.0f, 960.0f};         // the drawing size to start with, in pixels
  bool platformPointer = true;       // the mouse or touch is the finger; false when the program
                                     // injects its own pointer (an autopilot, a timeline)
  std::function<void()> beforeFrame{};
  std::function<void()> afterFrame{};
  std::function<bool(char letter)> onLetter{};  // a letter key (A-Z) went down; true when taken
  std::function<bool()> done{};                 // true ends the run (the window closes)
  // The length of the coming frame, asked after beforeFrame with the one the window measured;
  // empty: the measured one (a replay gives its recorded frames). The window asks it; the page
  // and the headless driver keep their own (the driver's is SetFrameTime).
  std::function<float(float measured)> frameTime{};
  // Installed when the front end starts, before its first frame; null keeps what the engine has
  // (haptics: the recording back end; the store: its current back end, memory at first).
  std::unique_ptr<HapticsBackend> haptics{};
  std::unique_ptr<PrefsBackend> store{};
};

// Moves the description's back ends into the engine (each one given).
void InstallBackends(Engine& engine, FrontEndDesc& frontEnd);

}  // namespace engine
