#include "app/screenshot_run.hpp"

#include "app/log_filter.hpp"
#include "engine/gl/render_target.hpp"
#include "engine/gl/renderer.hpp"
#include "engine/platform/desktop/window.hpp"

namespace app {

int RunScreenshot(const AppOptions& options, const RunEnvironment& environment) {
  std::FILE* out = environment.out;
  std::FILE* err = environment.err;
  LogFilter log(err, options.verbose ? LogDetail::All : LogDetail::Problems);
  PreparedSession prepared = PrepareSession(options, environment, Player::Autopilot);
  if (!prepared.desc) return prepared.exitCode;
  prepared.desc->screenSize = {static_cast<float>(options.width), static_cast<float>(options.height)};

  // The context first: without one there is nothing to play for.
  const std::unique_ptr<engine::GlContext> context = engine::GlContext::CreateHidden(options.width, options.height);
  if (!context) {
    log.Discard();
    std::fprintf(err,
                 "holdline: no OpenGL ES 3.0 context could be made (no display?); no screenshot. "
                 "Try xvfb-run holdline --screenshot ...\n");
    return 1;
  }
  int result = 1;
  {
    engine::GlRenderer renderer;
    engine::RenderTarget target;
    if (!renderer.Init() || !target.Create(options.width, options.height)) {
      log.Flush();
      std::fprintf(err, "holdline: the renderer cannot draw on this GL context; no screenshot\n");
      renderer.Shutdown();
      return 1;
    }
    {
      GameSession session(std::move(*prepared.desc));
      if (!options.eventsFile.empty() && !session.events().UseFile(options.eventsFile)) {
        std::fprintf(err, "holdline: cannot write the events file '%s'\n", options.eventsFile.c_str());
        renderer.Shutdown();
        return 1;
      }
      if (!session.Start()) {
        std::fprintf(err, "holdline: %s\n", session.error().c_str());
        renderer.Shutdown();
        return 1;
      }
      // Frames end on whole frame times: stop at the frame that reaches the time asked for.
      const double at = *options.screenshotAt;
      const double halfFrame = 0.5 * session.driver().frameTime();
      // Once the levels asked for are played the player lets go, so a finished level's screen
      // stays up for its shot.
      const auto step = [&] { session.Done() ? session.driver().Step() : session.Step(); };
      while (session.time() + halfFrame < at - session.driver().frameTime()) {
        step();
        log.Flush();
      }
      // The last frame is drawn into the target.
      session.engine().onRender = [&] {
        target.Bind();
        renderer.Render(session.engine(), target.width(), target.height());
      };
      step();
      session.engine().onRender = nullptr;
      target.Bind();
      if (engine::SaveScreenshot(options.screenshotFile)) {
        std::fprintf(out, "Saved %s (%dx%d) at %.2f s of game time\n", options.screenshotFile.c_str(),
                     options.width, options.height, session.time());
        result = 0;
      } else {
        std::fprintf(err, "holdline: cannot write the screenshot '%s'\n", options.screenshotFile.c_str());
      }
      session.Finish();
    }
    log.Flush();
    renderer.Shutdown();
  }
  return result;
}

}  // namespace app
