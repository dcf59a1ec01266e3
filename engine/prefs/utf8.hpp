// UTF-8 checks for text that must survive a trip through JSON unchanged.
#pragma once

#include <string>
#include <string_view>

namespace engine::utf8 {

// True when text is well-formed UTF-8 (no overlongs, no surrogates, nothing above U+10FFFF).
bool IsValid(std::string_view text);
// text with every ill-formed sequence replaced by U+FFFD.
std::string Repaired(std::string_view text);

}  // namespace engine::utf8
