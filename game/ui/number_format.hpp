// Number-to-text conversions used by the HUD widgets, in the shapes the labels expect: the
// shortest text that reads back as the same float, a fixed number of decimals, and zero-padded
// integer digits. All use '.' as the decimal point.
#pragma once

#include <string>

namespace holdline::text {

// Shortest round-trip text of the float: 5 -> "5", 2.5 -> "2.5", 0.1f -> "0.1".
std::string General(float value);
// Exactly `decimals` decimals: Fixed(2.5f, 1) -> "2.5", Fixed(3, 2) -> "3.00".
std::string Fixed(float value, int decimals);
// At least `digits` integer digits and exactly `decimals` decimals, the sign before the padding:
// Padded(3, 2, 2) -> "03.00", Padded(-3, 2, 2) -> "-03.00", Padded(123.456f, 2, 2) -> "123.46".
std::string Padded(float value, int digits, int decimals);
// At least `digits` digits, the sign before the padding: Padded(1, 2) -> "01", Padded(-4, 2) -> "-04".
std::string Padded(long long value, int digits);

}  // namespace holdline::text
