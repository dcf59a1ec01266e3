// The game in the browser: the levels, the engine on the web front end, the GL renderer on the
// page's WebGL 2 canvas, the store in local storage, OpenAL sound (unlocked by the first touch),
// haptics through the vibration API, and the event log's JSON lines on the console, each line
// prefixed "HOLDLINE_EVENT " so tests can pick them out.
//
// Flags of the page's address:
//   ?autoplay=1   the built-in autopilot plays (levels=N stops it after N levels; 0: no end)
//   &fast=N       N game frames per animation frame while the autopilot plays (1..16)
//   &seed=N       fixes the random draws
//   &verbose=1    every line of the engine's log (otherwise each distinct line once: the game
//                 logs some lines every frame)
//   ?record=1     a "Save this run" control: the run so far as a timeline file to replay with
//                 holdline --headless --replay FILE
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "app/app_names.hpp"
#include "app/log_filter.hpp"
#include "app/session.hpp"
#include "content/event_log.hpp"
#include "content/input_timeline_recorder.hpp"
#include "content/profile_folder.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/openal/openal_audio.hpp"
#include "engine/core/log.hpp"
#include "engine/gl/renderer.hpp"
#include "engine/platform/web/audio_unlock.hpp"
#include "engine/platform/web/prefs_local_storage_backend.hpp"
#include "engine/platform/web/web_front_end.hpp"
#include "engine/platform/web/web_haptics.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/services/services.hpp"
#include "game/economy/stored_keys.hpp"
#include "web/page_bridge.hpp"
#include "web/page_record.hpp"
#include "web/run_watch.hpp"

namespace {

// Everything the page keeps for as long as it is open (never destroyed: the page just goes).
struct Page {
  std::optional<app::LogFilter> log;
  std::unique_ptr<app::GameSession> session;
  engine::web::WebFrontEnd front;
  engine::GlRenderer renderer;
  holdline::page::RunWatch watch;
  std::optional<content::TimelineRecorder> recorder;  // ?record=1
  bool autoplay = false;
  int fastFrames = 1;    // game frames per animation frame while the autopilot plays
  bool drawing = false;  // a WebGL 2 context and a working renderer
  bool skipRender = false;
};

bool CreateContext() {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.antialias = EM_TRUE;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
  if (context <= 0) return false;
  return emscripten_webgl_make_context_current(context) == EMSCRIPTEN_RESULT_SUCCESS;
}

void BeforeFrame(Page& page) {
  if (!page.autoplay) return;
  app::GameSession& session = *page.session;
  if (session.Done()) {
    if (session.engine().input().PointerHeld()) session.driver().PointerUp();
    return;
  }
  // Extra frames first, unseen; the last one is the animation frame's own.
  page.skipRender = true;
  for (int i = 1; i < page.fastFrames && !session.Done(); ++i) session.Step();
  page.skipRender = false;
  if (!session.Done()) session.FeedInput();
}

void AfterFrame(Page& page) {
  if (page.recorder) page.recorder->AfterFrame();
  page.log->Flush();
  page.watch.AfterFrame();
  holdline::page::MarkOnce("holdline-first-frame");
  if (page.watch.home()) holdline::page::MarkOnce("holdline-home");
  if (page.watch.playReady()) holdline::page::MarkOnce("holdline-interactive");
  engine::Engine& engine = page.session->engine();
  const engine::Input& input = engine.input();
  const app::LevelCounter& counter = page.session->counter();
  holdline::page::ReportStatus({.frames = engine.time().frameCount,
                                .time = engine.time().time,
                                .state = page.watch.state().c_str(),
                                .playReady = page.watch.playReady(),
                                .playX = page.watch.playButton().x,
                                .playY = page.watch.playButton().y,
                                .level = engine::Prefs::GetInt(Dovrane::StoredKeys::LevelNumber) + 1,
                                .coins = engine::Prefs::GetInt(Dovrane::StoredKeys::Coins),
                                .speed = page.watch.speed(),
                                .held = input.PointerHeld(),
                                .width = static_cast<int>(input.ScreenWidth()),
                                .height = static_cast<int>(input.ScreenHeight()),
                                .completed = counter.complete,
                                .failed = counter.failed});
}

}  // namespace

int main() {
  static Page* const page = new Page;
  namespace bridge = holdline::page;

  page->log.emplace(stdout, bridge::UrlFlag("verbose") ? app::LogDetail::All : app::LogDetail::EachLineOnce);
  page->autoplay = bridge::UrlFlag("autoplay");
  app::SessionDesc desc{
      // No settings file in a page: the services stay local, logging their calls as events.
      .services = engine::ServiceSettings{}.Validated(),
      .player = page->autoplay ? app::Player::Autopilot : app::Player::Person,
  };
  if (!bridge::UrlParameter("seed").empty())
    desc.seed = static_cast<std::uint64_t>(bridge::UrlInt("seed", 0));
  if (page->autoplay) {
    const int levels = bridge::UrlInt("levels", 0);
    desc.levels = levels > 0 ? levels : std::numeric_limits<int>::max() / 2;
    page->fastFrames = std::clamp(bridge::UrlInt("fast", 1), 1, 16);
  }
  page->session = std::make_unique<app::GameSession>(std::move(desc));
  app::GameSession& session = *page->session;
  engine::Engine& engine = session.engine();
  session.events().recorded.Add(
      [](const content::LoggedEvent& e) { std::printf("HOLDLINE_EVENT %s\n", e.Line().c_str()); });
  page->watch.Attach(session.events());

  engine::web::InstallAudioUnlock();
  engine.System<engine::AudioSystem>().SetBackend(std::make_unique<engine::OpenAlAudio>());

  page->drawing = CreateContext();
  if (!page->drawing)
    engine::log::Error("Page: no WebGL 2 context on #canvas; the game runs without drawing");
  else if (!page->renderer.Init())
    page->drawing = false;  // Init logged why
  engine.onRender = [] {
    if (!page->drawing || page->skipRender) return;
    engine::Engine& e = page->session->engine();
    page->renderer.Render(e, static_cast<int>(e.input().ScreenWidth()),
                          static_cast<int>(e.input().ScreenHeight()));
  };

  engine::FrontEndDesc frontEnd{.title = app::kTitle};
  frontEnd.beforeFrame = [] { BeforeFrame(*page); };
  frontEnd.afterFrame = [] { AfterFrame(*page); };
  frontEnd.haptics = std::make_unique<engine::WebHaptics>();
  // Storage switched off keeps nothing: the store runs from memory and the home screen says so.
  if (const std::string problem = engine::LocalStorageProblem(); problem.empty()) {
    frontEnd.store = std::make_unique<engine::LocalStoragePrefsBackend>(app::kLocalStorageKey);
  } else {
    engine::log::Warning("Page: local storage cannot be used (" + problem + "); progress is not being saved");
    frontEnd.store = std::make_unique<content::UnsavedProfileBackend>(problem);
  }
  // Sizes the canvas and opens the store before the session's first frame; frames start after main.
  page->front.Start(engine, std::move(frontEnd), {.canvas = "#canvas"});
  // Before the first frame, with the store open: the recording starts from the profile as it was.
  if (bridge::UrlFlag("record") && !page->autoplay) {
    page->recorder.emplace(engine, session.seed());
    bridge::ShowRecordControl([] { return page->recorder->Text(); });
  }
  if (!session.Start()) {
    engine::log::Error("Page: " + session.error());
    page->log->Flush();
    page->front.Stop();
    bridge::ShowProblem("the game's levels are damaged (" + session.error() + ")");
    return 1;
  }
  if (page->autoplay) engine::log::Info("Page: the autopilot plays");
  page->log->Flush();
  return 0;
}
