// The command line of holdline. Parsing never exits: it returns the options or one message, and
// main turns a message into exit code 2.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace app {

struct AppOptions {
  bool headless = false;
  bool autoplay = false;
  int levels = 1;                     // levels to play in a row (Complete or Fail each count)
  bool levelsGiven = false;           // --levels was on the command line
  std::string inputFile;              // a timeline of holds and taps, in place of the autopilot
  std::string replayFile;             // a recorded run (--record) to play again exactly
  std::string recordFile;             // the window's run is written here as a timeline
  std::string eventsFile;             // JSON lines of notable events
  double sampleSpeed = 0.0;           // seconds between logged speed samples; 0: none
  std::string dataDir;                // the profile's folder; empty: the default choice
  std::optional<std::uint64_t> seed;  // fixes the random draws
  bool verbose = false;               // the engine's whole log on stderr, not only warnings
  std::string screenshotFile;         // render the frame at screenshotAt to this PNG and exit
  std::optional<double> screenshotAt; // seconds of game time
  int width = 540;                    // the screenshot's size, pixels
  int height = 960;
  bool help = false;
};

struct OptionsResult {
  AppOptions options;
  std::string error;  // empty when the command line is good
};

// args excludes the program name. Values go as "--flag value" or "--flag=value".
OptionsResult ParseOptions(std::span<const std::string_view> args);

// The --help text.
const char* UsageText();

}  // namespace app
