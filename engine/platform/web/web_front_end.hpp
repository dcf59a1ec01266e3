// The browser front end: runs Engine::Frame from the browser's animation frame and feeds the
// engine's Input from the page (web build only).
//
//   static engine::Engine engine;           // lives as long as the page
//   static engine::web::WebFrontEnd front;
//   front.Start(engine, std::move(frontEnd), {.canvas = "#canvas"});  // returns at once
//
// - Each animation frame runs as on every front end (front_end.hpp): beforeFrame, the frame,
//   afterFrame; done() stops the frames. The description's haptics back end is installed.
// - The canvas fills the window as canvas_layout.hpp says and follows resizes and changes of the
//   device pixel ratio; Input's screen size is its drawing buffer, in pixels.
// - The first touch is the primary pointer (primary_pointer.hpp), the left mouse button on
//   desktop; touches are kept from the page, so it never scrolls, zooms or selects under a finger.
// - Keys: Space, Escape, Enter and the arrows, without auto-repeat; the letters go to onLetter.
// - While the tab is hidden no frame runs and the pointer and keys are let go; the first frame
//   after it shows again is one ordinary frame long, so game time does not jump.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/engine.hpp"
#include "engine/platform/front_end.hpp"
#include "engine/platform/web/canvas_layout.hpp"
#include "engine/platform/web/primary_pointer.hpp"

namespace engine::web {

struct WebFrontEndDesc {
  const char* canvas = "#canvas";  // CSS selector of the page's canvas
  CanvasLayoutDesc layout{};
  float resumeFrameTime = 1.0f / 60.0f;  // the frame after a pause, and the first one
};

class WebFrontEnd {
 public:
  WebFrontEnd() = default;
  WebFrontEnd(const WebFrontEnd&) = delete;
  WebFrontEnd& operator=(const WebFrontEnd&) = delete;
  ~WebFrontEnd();

  // Sizes the canvas, listens to the page and starts the frames. The engine and this object
  // must outlive the page (make them static); a second Start is refused with a log line.
  void Start(Engine& engine, FrontEndDesc frontEnd, const WebFrontEndDesc& desc = {});
  // Stops the frames and the listeners.
  void Stop();

  bool running() const { return engine_ != nullptr; }
  bool hidden() const { return hidden_; }
  const CanvasLayout& layout() const { return layout_; }

 private:
  static void FrameThunk(void* self);
  void RunFrame();
  void UpdateLayout();
  void Listen(bool on);
  void LetGo();

  Engine* engine_ = nullptr;
  FrontEndDesc frontEnd_;
  WebFrontEndDesc desc_;
  CanvasLayout layout_;
  std::unique_ptr<PrimaryPointer> pointer_;  // built on the engine's input
  double lastTime_ = -1.0;                   // ms; negative: the next frame is a resumed one
  bool hidden_ = false;
  bool keysHeld_[static_cast<int>(Key::Count)] = {};

  friend struct WebCallbacks;
};

}  // namespace engine::web
