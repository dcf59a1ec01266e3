#include "app/app_options.hpp"

#include <charconv>

namespace app {

namespace {

template <class T>
bool ParseNumber(std::string_view text, T& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

const char* UsageText() {
  return "Usage: holdline [options]\n"
         "  --headless       run without a window (the autopilot plays unless --input is given)\n"
         "  --autoplay       let the built-in autopilot play\n"
         "  --levels N       play N levels in a row (default 1), then print a summary\n"
         "  --input FILE     play a timeline of 'hold T1 T2' and 'tap X Y T' lines\n"
         "                   (seconds of game time, pixels from the bottom left)\n"
         "  --events FILE    write one JSON line per notable event, with the game time\n"
         "  --data DIR       the profile's folder (default: $HOLDLINE_DATA, else\n"
         "                   $XDG_DATA_HOME/holdline, else ~/.local/share/holdline)\n"
         "  --seed N         fix the random draws\n"
         "  --help           show this text\n";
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
    if (const auto eq = flag.find('='); flag.starts_with("--") && eq != std::string_view::npos) {
      inlineValue = flag.substr(eq + 1);
      flag = flag.substr(0, eq);
    }
    const bool takesValue =
        flag == "--levels" || flag == "--input" || flag == "--events" || flag == "--data" || flag == "--seed";
    std::string_view value;
    if (takesValue) {
      if (inlineValue) {
        value = *inlineValue;
      } else if (i + 1 < args.size()) {
        value = args[++i];
      } else {
        return fail(std::string(flag) + " needs a value");
      }
      if (value.empty()) return fail(std::string(flag) + " needs a value");
    } else if (inlineValue) {
      return fail(std::string(flag) + " takes no value");
    }

    if (flag == "--headless") {
      o.headless = true;
    } else if (flag == "--autoplay") {
      o.autoplay = true;
    } else if (flag == "--help" || flag == "-h") {
      o.help = true;
    } else if (flag == "--levels") {
      if (!ParseNumber(value, o.levels) || o.levels < 1)
        return fail("--levels expects a whole number of at least 1, not '" + std::string(value) + "'");
    } else if (flag == "--seed") {
      std::uint64_t seed = 0;
      if (!ParseNumber(value, seed))
        return fail("--seed expects a whole number, not '" + std::string(value) + "'");
      o.seed = seed;
    } else if (flag == "--input") {
      o.inputFile = std::string(value);
    } else if (flag == "--events") {
      o.eventsFile = std::string(value);
    } else if (flag == "--data") {
      o.dataDir = std::string(value);
    } else {
      return fail("unknown option '" + std::string(args[i]) + "'");
    }
  }
  if (o.autoplay && !o.inputFile.empty())
    return fail("--input replaces the autopilot; give --autoplay or --input, not both");
  return result;
}

}  // namespace app
