// holdline: the game's executable. The window front end is not part of this build yet, so every
// run is headless; without --headless it says so and how to open the window.
#include <cstdio>
#include <string_view>
#include <vector>

#include "app/app_options.hpp"
#include "app/run.hpp"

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
  if (!options.headless) {
    if (app::HasDisplay())
      std::puts("Holdline: the window front end is not part of this build yet; playing headless instead.");
    else
      std::puts(
          "Holdline: no display found, so the autopilot plays headless. To open the window, run "
          "./play.sh on a machine with a display (or under xvfb-run).");
    options.headless = true;
  }
  return app::RunHeadless(options);
}
