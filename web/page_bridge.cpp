/*
 * Carries values between the C++ game and the page's JavaScript through small EM_JS functions.
 * Reading the address takes two calls, one to measure a value and one to copy it, and the flag and
 * number readers build on that. In the other direction, status, timing marks and problem text are
 * handed over as plain numbers and C strings, which the JavaScript side decodes during the call.
 */
#include "web/page_bridge.hpp"

#include <emscripten.h>

#include <charconv>
#include <optional>

#include "engine/core/log.hpp"

// clang-format off
// NOLINTBEGIN
// The value's size in bytes with its terminating zero, or 0 when the address has no such parameter.
EM_JS(int, holdline_url_parameter_size, (const char* name), {
  var value = null;
  try { value = new URLSearchParams(location.search).get(UTF8ToString(name)); } catch (e) {}
  return value === null ? 0 : lengthBytesUTF8(value) + 1;
});
EM_JS(void, holdline_url_parameter_copy, (const char* name, char* out, int size), {
  stringToUTF8(new URLSearchParams(location.search).get(UTF8ToString(name)) || "", out, size);
});
// Builds a new object on each call, so a script that kept the previous one still holds the old
// snapshot. The int flags become real booleans through !!.
EM_JS(void, holdline_report_status, (double frames, double time, const char* state, int playReady, float playX, float playY, int level, int coins, float speed, int held,
                                     int width, int height, int completed, int failed), {
  window.holdlineStatus = {frames : frames, time : time, state : UTF8ToString(state), playReady : !!playReady, playX : playX, playY : playY, level : level, coins : coins,
    speed : speed, held : !!held, width : width, height : height, completed : completed, failed : failed};
});
// The browser's own list of marks is the memory here, so calling this every frame keeps the first
// time.
EM_JS(void, holdline_mark_once, (const char* name), {
  var n = UTF8ToString(name);
  if (performance.getEntriesByName(n, "mark").length === 0) performance.mark(n);
});
EM_JS(void, holdline_show_problem, (const char* text), {
  if (window.holdlineShowProblem) window.holdlineShowProblem(UTF8ToString(text));
});
// NOLINTEND
// clang-format on

namespace holdline::page {

namespace {

// The parameter's value, or nothing when absent.
std::optional<std::string> Parameter(const char* name) {
  // The size separates absent (0) from present but empty (1, just the terminator). For "levels=3"
  // it is 2: the copy fills "3" and a zero, and pop_back drops the zero.
  const int size = holdline_url_parameter_size(name);
  if (size <= 0) return std::nullopt;
  std::string value(static_cast<std::size_t>(size), '\0');
  holdline_url_parameter_copy(name, value.data(), size);
  value.pop_back();
  return value;
}

}  // namespace

std::string UrlParameter(const char* name) { return Parameter(name).value_or(std::string()); }

bool UrlFlag(const char* name) {
  const std::optional<std::string> value = Parameter(name);
  return value && (value->empty() || *value == "1" || *value == "true" || *value == "yes");
}

int UrlInt(const char* name, int fallback) {
  const std::string text = UrlParameter(name);
  // An absent parameter and a bare "?name" both end here, without a warning.
  if (text.empty()) return fallback;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Text left over after the digits, as in "12x", or a number too large for int gives the fallback
  // too.
  if (error != std::errc() || end != text.data() + text.size()) {
    engine::log::Warning(std::string("Page: the address' ") + name + "=" + text +
                         " is not a whole number; using " + std::to_string(fallback));
    return fallback;
  }
  return value;
}

void ReportStatus(const PageStatus& s) {
  holdline_report_status(static_cast<double>(s.frames), s.time, s.state, s.playReady, s.playX, s.playY,
                         s.level, s.coins, s.speed, s.held, s.width, s.height, s.completed, s.failed);
}

void MarkOnce(const char* name) { holdline_mark_once(name); }

void ShowProblem(const std::string& text) { holdline_show_problem(text.c_str()); }

}  // namespace holdline::page
