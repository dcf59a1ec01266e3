// The shortest text that reads back as the same float: "1.5", "999", "1e+09", "0.0001" becomes
// "1e-04". Fixed or scientific, whichever is shorter (fixed on a tie), in the "C" locale.
#pragma once

#include <string>

namespace holdline {

std::string ShortestText(float value);

}  // namespace holdline
