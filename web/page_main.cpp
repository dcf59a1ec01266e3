// The page's program until the game's renderer joins: the engine on the web front end, a WebGL 2
// canvas cleared in a colour that follows the finger, and a visit count in local storage. It
// shows the whole web path (loading, input, frames, the store) working in a browser, and reports
// what it sees on window.holdlineStatus for the browser test.
#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <memory>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/web/web_front_end.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/prefs/prefs_local_storage_backend.hpp"
#include "engine/prefs/prefs_store.hpp"

namespace {

// NOLINTBEGIN
EM_JS(void, holdline_report, (int frames, int visits, int held, double x, double y, int w, int h, int presses), {
  window.holdlineStatus = {frames : frames, visits : visits, held : !!held, x : x, y : y, width : w, height : h, presses : presses};
});
// NOLINTEND

// Counts the presses of the pointer and the space key.
class PressCounter final : public engine::Component {
 public:
  int presses = 0;
  void Update() override {
    const engine::Input& in = *engine::Input::Current();
    if (in.PointerDown() || in.KeyDown(engine::Key::Space)) ++presses;
  }
};

engine::Engine& TheEngine() {
  static engine::Engine engine;
  return engine;
}

}  // namespace

int main() {
  engine::Engine& engine = TheEngine();
  static engine::web::WebFrontEnd front;
  engine::Prefs::Store().UseBackend(std::make_unique<engine::LocalStoragePrefsBackend>());
  const int visits = engine::Prefs::GetInt("visits") + 1;
  engine::Prefs::SetInt("visits", visits);

  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.alpha = EM_FALSE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
  if (context <= 0) {
    engine::log::Error("Page: no WebGL 2 context on #canvas; running without drawing");
  } else {
    emscripten_webgl_make_context_current(context);
  }

  auto* counter = engine::GameObject::Create("Presses")->AddComponent<PressCounter>();
  engine.onRender = [&engine, context] {
    if (context <= 0) return;
    const engine::Input& in = engine.input();
    const engine::Vec2 size = in.ScreenSize();
    const engine::Vec2 p = in.PointerPosition();
    glViewport(0, 0, static_cast<int>(size.x), static_cast<int>(size.y));
    if (in.PointerHeld())
      glClearColor(p.x / size.x, p.y / size.y, 0.6f, 1.0f);
    else
      glClearColor(0.25f, 0.55f, 0.85f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  };
  front.afterFrame = [&engine, counter, visits] {
    const engine::Input& in = engine.input();
    holdline_report(static_cast<int>(engine.time().frameCount), visits, in.PointerHeld(), in.PointerPosition().x,
                    in.PointerPosition().y, static_cast<int>(in.ScreenWidth()), static_cast<int>(in.ScreenHeight()),
                    counter->presses);
  };
  front.Start(engine, {.canvas = "#canvas"});
  return 0;
}
