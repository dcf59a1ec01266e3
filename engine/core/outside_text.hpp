// Text that came from outside (a file, the command line, the environment) on its way into a log
// line. A log line is one line of modest length whatever the text holds: control bytes, quotes and
// backslashes are escaped, bytes that are not UTF-8 are shown as \xNN, and what would take the
// quoted text past the limit is cut with "..." and the number of bytes left out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The most bytes one log line spends on one outside text (escapes included, before the "...").
inline constexpr std::size_t kOutsideTextLimit = 80;

// text escaped and cut: "a\nb" -> a\nb; 200 x 'k' -> 80 x 'k' + "...(120 more bytes)".
std::string OutsideText(std::string_view text, std::size_t limit = kOutsideTextLimit);

// OutsideText between double quotes.
std::string QuotedOutsideText(std::string_view text, std::size_t limit = kOutsideTextLimit);

}  // namespace engine
