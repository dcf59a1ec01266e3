// The two-digit look of the bus counters: one-digit values get a leading zero.
#pragma once

#include <string>

namespace holdline::convoy {

// 0..9 -> "00".."09"; anything else as plain decimal (10 -> "10", -3 -> "-3").
inline std::string CountText(int value) {
  return (value >= 0 && value <= 9 ? "0" : "") + std::to_string(value);
}

}  // namespace holdline::convoy
