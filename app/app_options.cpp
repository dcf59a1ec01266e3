/*
 * Reads the arguments in one pass, splitting each into a flag and perhaps a value, then checking
 * the value and storing it in AppOptions. Once the loop ends, a second round of checks looks at
 * options that need or exclude one another, so the order they were typed in does not matter there.
 * The first problem found ends the parse with one message. The options returned beside a message
 * may be half filled, so a caller has to look at the error first, as main does.
 */
#include "app/app_options.hpp"

#include <charconv>

namespace app {

namespace {

template <class T>
bool ParseNumber(std::string_view text, T& out) {
  // from_chars skips no spaces and takes no leading '+'. It stops at the first character it cannot
  // use, so "12x" ends at the 'x' and is refused by the check on end. A number too large for T
  // comes back as an error code.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// "540x960": two whole numbers from 16 to 8192.
bool ParseSize(std::string_view text, int& width, int& height) {
  const auto x = text.find('x');
  if (x == std::string_view::npos) return false;
  int w = 0, h = 0;
  // The split is at the first 'x', so "540x960x2" leaves "960x2" for the height, which ParseNumber
  // refuses.
  if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h)) return false;
  if (w < 16 || h < 16 || w > 8192 || h > 8192) return false;
  // Written only once both numbers have passed, so a refused size leaves the caller's values as
  // they were.
  width = w;
  height = h;
  return true;
}

}  // namespace

// The defaults quoted here (1 level, 540x960) repeat the initial values in AppOptions; change them
// together.
const char* UsageText() {
  return "Usage: holdline [options]\n"
         "  --headless       run without a window (the autopilot plays unless --input is given)\n"
         "  --autoplay       let the built-in autopilot play\n"
         "  --levels N       play N levels in a row (default 1), then print a summary\n"
         "  --input FILE     play a timeline of 'hold T1 T2', 'tap X Y T', 'end T'... lines\n"
         "                   (seconds of the run, pixels from the bottom left; 'from scene'\n"
         "                   or 'from play' counts from the game scene or the play button)\n"
         "  --record FILE    write the window's run, as played, to FILE as a timeline\n"
         "  --replay FILE    play a recorded run again: its seed, screen, profile and frames\n"
         "                   (the saved profile is left alone)\n"
         "  --events FILE    write one JSON line per event, with the game time and frame\n"
         "                   (every kind and field: docs/EVENTS.md)\n"
         "  --sample-speed S also log the bus's speed and distance every S seconds of game time\n"
         "  --data DIR       the profile's folder (default: $HOLDLINE_DATA, else\n"
         "                   $XDG_DATA_HOME/holdline, else ~/.local/share/holdline)\n"
         "  --seed N         fix the random draws\n"
         "  --verbose        the engine's whole log on stderr, each line with the game time and\n"
         "                   frame (else warnings and errors only)\n"
         "  --screenshot FILE.png --at SECONDS\n"
         "                   play headless to that game time (autopilot or --input), save the\n"
         "                   frame as a PNG and exit (needs a display or xvfb-run)\n"
         "  --size WxH       the screenshot's size in pixels (default 540x960)\n"
         "  --help           show this text\n"
         "Without --headless the game opens a window when there is a display: the mouse is the\n"
         "finger, M switches the music and S the sound effects on and off.\n"
         "With no display the autopilot plays headless.\n";
}

OptionsResult ParseOptions(std::span<const std::string_view> args) {
  OptionsResult result;
  AppOptions& o = result.options;
  const auto fail = [&](std::string message) {
    result.error = std::move(message);
    return result;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view flag = args[i];
    std::optional<std::string_view> inlineValue;
    // Only the first '=' splits: "--data=/a=b" gives the value "/a=b". A word without the leading
    // "--" stays whole.
    if (const auto eq = flag.find('='); flag.starts_with("--") && eq != std::string_view::npos) {
      inlineValue = flag.substr(eq + 1);
      flag = flag.substr(0, eq);
    }
    // This list must agree with the branches below. A flag that reads a value there but is missing
    // here would get an empty one, and its value would be taken for the next option.
    const bool takesValue =
        flag == "--levels" || flag == "--input" || flag == "--replay" || flag == "--record" || flag == "--events" ||
        flag == "--data" || flag == "--seed" || flag == "--sample-speed" ||
                            flag == "--screenshot" || flag == "--at" || flag == "--size";
    std::string_view value;
    if (takesValue) {
      if (inlineValue) {
        value = *inlineValue;
      } else if (i + 1 < args.size()) {
        // The next argument is taken whatever it looks like: "--input --autoplay" names a file
        // called "--autoplay".
        value = args[++i];
      } else {
        return fail(std::string(flag) + " needs a value");
      }
      // Refusing empty values in both forms lets the checks after the loop read an empty file name
      // as "not given".
      if (value.empty()) return fail(std::string(flag) + " needs a value");
    } else if (inlineValue) {
      return fail(std::string(flag) + " takes no value");
    }

    if (flag == "--headless") {
      o.headless = true;
    } else if (flag == "--autoplay") {
      o.autoplay = true;
    } else if (flag == "--verbose") {
      o.verbose = true;
    } else if (flag == "--screenshot") {
      o.screenshotFile = std::string(value);
    } else if (flag == "--at") {
      double at = 0.0;
      // Written as !(at >= 0.0) because from_chars also accepts "nan", for which at < 0.0 would be
      // false. The upper limit stops "inf" as well.
      if (!ParseNumber(value, at) || !(at >= 0.0) || at > 1e6)
        return fail("--at expects seconds of game time (0 or more), not '" + std::string(value) + "'");
      o.screenshotAt = at;
    } else if (flag == "--size") {
      if (!ParseSize(value, o.width, o.height))
        return fail("--size expects WIDTHxHEIGHT in pixels from 16 to 8192 (e.g. 540x960), not '" +
                    std::string(value) + "'");
    } else if (flag == "--help" || flag == "-h") {
      // Parsing goes on after --help, so a bad option later in the line still yields an error,
      // which main reports in place of the help.
      o.help = true;
    } else if (flag == "--levels") {
      if (!ParseNumber(value, o.levels) || o.levels < 1)
        return fail("--levels expects a whole number of at least 1, not '" + std::string(value) + "'");
      // Tells a typed "--levels 1" from the default of 1: a replay runs to its recorded end unless
      // the count was given.
      o.levelsGiven = true;
    } else if (flag == "--seed") {
      std::uint64_t seed = 0;
      if (!ParseNumber(value, seed))
        return fail("--seed expects a whole number, not '" + std::string(value) + "'");
      o.seed = seed;
    } else if (flag == "--input") {
      o.inputFile = std::string(value);
    } else if (flag == "--replay") {
      o.replayFile = std::string(value);
    } else if (flag == "--record") {
      o.recordFile = std::string(value);
    } else if (flag == "--events") {
      o.eventsFile = std::string(value);
    } else if (flag == "--sample-speed") {
      double every = 0.0;
      // Zero is refused here because a sampleSpeed of 0 means no samples.
      if (!ParseNumber(value, every) || !(every >= 0.01) || every > 3600.0)
        return fail("--sample-speed expects seconds from 0.01 to 3600, not '" + std::string(value) + "'");
      o.sampleSpeed = every;
    } else if (flag == "--data") {
      o.dataDir = std::string(value);
    } else {
      // Quotes the argument as typed, with its "=value" part; i has not moved, since an unknown
      // flag takes no value.
      return fail("unknown option '" + std::string(args[i]) + "'");
    }
  }
  // screenshotAt is an optional, so "--at 0" counts as given in both of these checks.
  if (o.screenshotFile.empty() && o.screenshotAt) return fail("--at goes with --screenshot FILE.png");
  if (!o.screenshotFile.empty() && !o.screenshotAt)
    return fail("--screenshot needs --at SECONDS: the game time of the frame to save");
  if (o.autoplay && !o.inputFile.empty())
    return fail("--input replaces the autopilot; give --autoplay or --input, not both");
  if (!o.replayFile.empty()) {
    if (o.autoplay || !o.inputFile.empty())
      return fail("--replay plays a recorded run; give it without --autoplay or --input");
    // Tests whether a seed was given, not its value, so "--seed 0" is refused too.
    if (o.seed) return fail("--replay uses the seed the recording names; leave out --seed");
  }
  if (!o.recordFile.empty()) {
    if (o.headless || !o.screenshotFile.empty())
      return fail("--record records play in the window; leave out --headless and --screenshot");
    if (o.autoplay || !o.inputFile.empty() || !o.replayFile.empty())
      return fail("--record records a person's play; leave out --autoplay, --input and --replay");
  }
  return result;
}

}  // namespace app
