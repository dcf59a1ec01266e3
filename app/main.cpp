// holdline: the game's executable. With a display it opens the window; --headless (or no
// display) plays without one and prints the story; --screenshot saves one frame as a PNG.
#include <cstdio>
#include <string_view>
#include <vector>

#include "app/app_options.hpp"
#include "app/run.hpp"
#include "app/screenshot_run.hpp"
#include "app/window_run.hpp"

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  const app::OptionsResult parsed = app::ParseOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "holdline: %s\nRun 'holdline --help' for the options.\n", parsed.error.c_str());
    return 2;
  }
  app::AppOptions options = parsed.options;
  if (options.help) {
    std::fputs(app::UsageText(), stdout);
    return 0;
  }
  if (!options.screenshotFile.empty()) return app::RunScreenshot(options);
  if (options.headless) return app::RunHeadless(options);
  if (app::HasDisplay()) return app::RunInWindow(options);
  std::puts("Holdline: no display here, so the autopilot plays the stored level headless.");
  const int code = app::RunHeadless(options);
  if (code == 0)
    std::puts("To play it yourself in a window, run ./play.sh on a machine with a display.");
  return code;
}
