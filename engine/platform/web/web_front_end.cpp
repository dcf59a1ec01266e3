/*
 * Page callbacks get the WebFrontEnd through the data pointer given at registration and feed Input
 * directly for keys, or through PrimaryPointer for touch and mouse. The animation frame enters at
 * FrameThunk and goes to RunFrame, which works out the time step, refreshes the layout and runs
 * the engine between the description's hooks. engine_ doubles as the running flag: Start sets it
 * before the rest and Stop clears it last. lastTime_ and hidden_ tie the visibility callback to
 * frame timing, and keysHeld_ ties the key callback to LetGo.
 */
#include "engine/platform/web/web_front_end.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>
#include <string>
#include <utility>

#include "engine/core/log.hpp"

// NOLINTBEGIN
EM_JS(double, holdline_window_width, (), { return window.innerWidth; });
EM_JS(double, holdline_window_height, (), { return window.innerHeight; });
// NOLINTEND

namespace engine::web {

namespace {

Vec2 Css(long x, long y) { return {static_cast<float>(x), static_cast<float>(y)}; }

// The engine's key for a KeyboardEvent.code; false for keys the game does not read.
bool KeyFor(const char* code, Key& key) {
  static constexpr struct {
    const char* code;
    Key key;
  } kKeys[] = {{"Space", Key::Space},       {"Escape", Key::Escape},  {"Enter", Key::Enter},
               {"NumpadEnter", Key::Enter}, {"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right},
               {"ArrowUp", Key::Up},        {"ArrowDown", Key::Down}};
  for (const auto& k : kKeys)
    if (std::strcmp(code, k.code) == 0) {
      key = k.key;
      return true;
    }
  return false;
}

}  // namespace

// The page's callbacks; returning true keeps the event from the page (no scroll, no zoom).
struct WebCallbacks {
  static EM_BOOL Touch(int type, const EmscriptenTouchEvent* e, void* data) {
    auto& self = *static_cast<WebFrontEnd*>(data);
    for (int i = 0; i < e->numTouches; ++i) {
      const EmscriptenTouchPoint& t = e->touches[i];
      // The list also holds fingers that did not cause this event; without the skip, a second
      // finger lifting would end the first one's touch.
      if (!t.isChanged) continue;
      const Vec2 css = Css(t.targetX, t.targetY);
      switch (type) {
        case EMSCRIPTEN_EVENT_TOUCHSTART:
          self.pointer_->TouchStart(t.identifier, css);
          break;
        case EMSCRIPTEN_EVENT_TOUCHMOVE:
          self.pointer_->TouchMove(t.identifier, css);
          break;
        // Touch end and touch cancel both land here, so a cancelled finger lets go of the pointer
        // too.
        default:
          self.pointer_->TouchEnd(t.identifier, css);
          break;
      }
    }
    // Keeping the touch from the page also stops the browser from following it with imitation
    // mouse events.
    return EM_TRUE;
  }
  static EM_BOOL Mouse(int type, const EmscriptenMouseEvent* e, void* data) {
    auto& self = *static_cast<WebFrontEnd*>(data);
    const Vec2 css = Css(e->targetX, e->targetY);
    switch (type) {
      case EMSCRIPTEN_EVENT_MOUSEDOWN:
        self.pointer_->MouseDown(e->button, css);
        return EM_TRUE;
      case EMSCRIPTEN_EVENT_MOUSEMOVE:
        self.pointer_->MouseMove(css);
        return EM_FALSE;
      default:
        // Mouse up is registered on the window, so css is not relative to the canvas here. MouseUp
        // takes no position, and the release uses the last one from a press or move.
        self.pointer_->MouseUp(e->button);
        return EM_FALSE;
    }
  }
  static EM_BOOL KeyEvent(int type, const EmscriptenKeyboardEvent* e, void* data) {
    auto& self = *static_cast<WebFrontEnd*>(data);
    const char* code = e->code;  // "KeyA".."KeyZ" for the letters
    if (std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z' && code[4] == '\0') {
      // A letter with a modifier is the browser's (Ctrl+R reloads); an untaken one too.
      const auto& onLetter = self.frontEnd_.onLetter;
      if (!onLetter || e->ctrlKey || e->metaKey || e->altKey) return EM_FALSE;
      // The order of the tests matters: onLetter runs only for a fresh press, never for a key up
      // or a repeat. "KeyR" passes 'R', and the event is kept from the page only if onLetter
      // returns true.
      return type == EMSCRIPTEN_EVENT_KEYDOWN && !e->repeat && onLetter(code[3]) ? EM_TRUE : EM_FALSE;
    }
    Key key;
    if (!KeyFor(code, key)) return EM_FALSE;
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    bool& held = self.keysHeld_[static_cast<int>(key)];
    if (held != down) {  // auto-repeat sends downs while held
      held = down;
      self.engine_->input().FeedKey(key, down);
    }
    // Repeats are not fed to Input but are still kept from the page, so a held arrow or Space does
    // not scroll it.
    return EM_TRUE;
  }
  static EM_BOOL Resize(int, const EmscriptenUiEvent*, void* data) {
    static_cast<WebFrontEnd*>(data)->UpdateLayout();
    return EM_FALSE;
  }
  static EM_BOOL Visibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
    auto& self = *static_cast<WebFrontEnd*>(data);
    self.hidden_ = e->hidden;
    if (self.hidden_) self.LetGo();
    // Drops the old time stamp, so the next frame takes resumeFrameTime. After 30 seconds hidden,
    // the difference would otherwise reach the engine as one 30 second step.
    self.lastTime_ = -1.0;
    return EM_FALSE;
  }
  static EM_BOOL Blur(int, const EmscriptenFocusEvent*, void* data) {
    static_cast<WebFrontEnd*>(data)->LetGo();
    return EM_FALSE;
  }
};

WebFrontEnd::~WebFrontEnd() { Stop(); }

// The order matters: desc_ gets its fallbacks before UpdateLayout and Listen use the canvas
// selector, and pointer_ exists before either can reach it. The selector is kept as a pointer, not
// copied, so its characters must stay valid until Stop has removed the listeners.
void WebFrontEnd::Start(Engine& engine, FrontEndDesc frontEnd, const WebFrontEndDesc& desc) {
  if (engine_) {
    log::Error("WebFrontEnd: Start called while running; the running loop is kept");
    return;
  }
  engine_ = &engine;
  frontEnd_ = std::move(frontEnd);
  InstallBackends(engine, frontEnd_);
  desc_ = desc;
  if (!desc_.canvas || !*desc_.canvas) {
    log::Error("WebFrontEnd: no canvas selector given; using \"#canvas\"");
    desc_.canvas = "#canvas";
  }
  // Written as a negated comparison so that NaN gets the fallback as well as zero and negative
  // values.
  if (!(desc_.resumeFrameTime > 0.0f)) desc_.resumeFrameTime = 1.0f / 60.0f;
  pointer_ = std::make_unique<PrimaryPointer>(engine.input());
  EmscriptenVisibilityChangeEvent visibility{};
  // The visibility event reports only changes, so a page opened in a background tab has to be
  // asked once here.
  hidden_ = emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS && visibility.hidden;
  UpdateLayout();
  Listen(true);
  lastTime_ = -1.0;
  // 0 fps: the browser's animation frame; no simulated infinite loop, so Start returns.
  emscripten_set_main_loop_arg(&WebFrontEnd::FrameThunk, this, 0, 0);
}

// Does nothing when not running, so the destructor may call it after an earlier Stop. LetGo has to
// come before pointer_ and engine_ are cleared, because it feeds the final releases through them.
void WebFrontEnd::Stop() {
  if (!engine_) return;
  emscripten_cancel_main_loop();
  Listen(false);
  LetGo();
  pointer_.reset();
  engine_ = nullptr;
}

// The main loop takes a plain function and one argument; Start passes this object as that
// argument.
void WebFrontEnd::FrameThunk(void* self) { static_cast<WebFrontEnd*>(self)->RunFrame(); }

void WebFrontEnd::RunFrame() {
  if (hidden_) return;
  const double now = emscripten_get_now();
  float dt = desc_.resumeFrameTime;
  // Times are in milliseconds: 1000 then 1016 gives a dt of 0.016 seconds. With no earlier stamp,
  // or a clock that has not moved on, dt stays at resumeFrameTime, so it is never zero or
  // negative.
  if (lastTime_ >= 0.0 && now > lastTime_) dt = static_cast<float>((now - lastTime_) / 1000.0);
  lastTime_ = now;
  // A change of pixel ratio (browser zoom, another screen) comes without a resize event.
  if (static_cast<float>(emscripten_get_device_pixel_ratio()) != layout_.pixelRatio) UpdateLayout();
  if (frontEnd_.beforeFrame) frontEnd_.beforeFrame();
  engine_->Frame(dt);
  if (frontEnd_.afterFrame) frontEnd_.afterFrame();
  // Asked last, since Stop clears engine_ and nothing after it in this frame may use the engine.
  if (frontEnd_.done && frontEnd_.done()) Stop();
}

void WebFrontEnd::UpdateLayout() {
  const CanvasLayout next = ComputeCanvasLayout(
      {static_cast<float>(holdline_window_width()), static_cast<float>(holdline_window_height())},
      static_cast<float>(emscripten_get_device_pixel_ratio()), desc_.layout);
  // Setting a canvas's drawing buffer size clears its content, so unchanged sizes leave it alone.
  // Input's size is compared too, because it belongs to the engine and can differ while layout_
  // stays the same.
  if (next == layout_ && engine_->input().ScreenSize() == Vec2(next.pixelWidth, next.pixelHeight)) return;
  layout_ = next;
  emscripten_set_element_css_size(desc_.canvas, layout_.cssSize.x, layout_.cssSize.y);
  if (emscripten_set_canvas_element_size(desc_.canvas, layout_.pixelWidth, layout_.pixelHeight) !=
      EMSCRIPTEN_RESULT_SUCCESS)
    log::Error(std::string("WebFrontEnd: no canvas matches \"") + desc_.canvas +
               "\"; input keeps the window's size");
  engine_->input().SetScreenSize(
      {static_cast<float>(layout_.pixelWidth), static_cast<float>(layout_.pixelHeight)});
  pointer_->SetLayout(layout_);
}

// Registers or removes the whole set: a null callback takes the listener off. Both passes must
// name the same targets, so desc_.canvas must not change between them.
void WebFrontEnd::Listen(bool on) {
  void* self = on ? this : nullptr;
  const char* canvas = desc_.canvas;
  const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_touchstart_callback(canvas, self, EM_FALSE, on ? &WebCallbacks::Touch : nullptr);
  emscripten_set_touchmove_callback(canvas, self, EM_FALSE, on ? &WebCallbacks::Touch : nullptr);
  emscripten_set_touchend_callback(canvas, self, EM_FALSE, on ? &WebCallbacks::Touch : nullptr);
  emscripten_set_touchcancel_callback(canvas, self, EM_FALSE, on ? &WebCallbacks::Touch : nullptr);
  emscripten_set_mousedown_callback(canvas, self, EM_FALSE, on ? &WebCallbacks::Mouse : nullptr);
  emscripten_set_mousemove_callback(canvas, self, EM_FALSE, on ? &WebCallbacks::Mouse : nullptr);
  // Released anywhere, also off the canvas.
  emscripten_set_mouseup_callback(window, self, EM_FALSE, on ? &WebCallbacks::Mouse : nullptr);
  emscripten_set_keydown_callback(window, self, EM_FALSE, on ? &WebCallbacks::KeyEvent : nullptr);
  emscripten_set_keyup_callback(window, self, EM_FALSE, on ? &WebCallbacks::KeyEvent : nullptr);
  emscripten_set_resize_callback(window, self, EM_FALSE, on ? &WebCallbacks::Resize : nullptr);
  emscripten_set_blur_callback(window, self, EM_FALSE, on ? &WebCallbacks::Blur : nullptr);
  emscripten_set_visibilitychange_callback(self, EM_FALSE, on ? &WebCallbacks::Visibility : nullptr);
}

// Feeds a release for what is held, since the page may not see the real key up once it has lost
// focus. Clearing the flag keeps a late key up from being fed twice; if the key is still down when
// focus returns, its next repeat counts as a new press.
void WebFrontEnd::LetGo() {
  if (pointer_) pointer_->Release();
  for (int k = 0; k < static_cast<int>(Key::Count); ++k)
    if (keysHeld_[k]) {
      keysHeld_[k] = false;
      engine_->input().FeedKey(static_cast<Key>(k), false);
    }
}

}  // namespace engine::web
