/*
 * Turns numbers into label text. Finite floats are formatted as magnitudes, padded on the integer
 * side and only then given their minus, so zeros never land before the sign; Fixed takes the same
 * path with a minimum of one integer digit. NaN and the infinities skip this and come out as words
 * through General.
 */
#include "game/ui/number_format.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace holdline::text {

namespace {

constexpr int kMaxDecimals = 9;

std::string FixedMagnitude(double magnitude, int decimals) {
  std::array<char, 64> buffer{};
  const int n = std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals, magnitude);
  if (n < 0) return "0";
  // snprintf returns the length the whole text needs even when it had to cut it, so n tells both
  // whether the buffer sufficed and how much to allocate. Equality means no room was left for the
  // terminator.
  if (static_cast<std::size_t>(n) < buffer.size())
    return std::string(buffer.data(), static_cast<std::size_t>(n));
  std::string big(static_cast<std::size_t>(n) + 1, '\0');  // only for huge magnitudes
  std::snprintf(big.data(), big.size(), "%.*f", decimals, magnitude);
  big.resize(static_cast<std::size_t>(n));
  return big;
}

// The sign only when the rounded text shows something other than zero.
bool ShowsNegative(float value, const std::string& magnitude) {
  // With one decimal, -0.04 has become "0.0" and loses its sign, while -0.06 has become "0.1" and
  // keeps it.
  return value < 0.0f && magnitude.find_first_not_of("0.") != std::string::npos;
}

}  // namespace

std::string General(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0.0f ? "Infinity" : "-Infinity";
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  // to_chars writes no terminator, so the end of the text must come from result.ptr.
  return std::string(buffer.data(), result.ptr);
}

std::string Fixed(float value, int decimals) { return Padded(value, 1, decimals); }

std::string Padded(float value, int digits, int decimals) {
  if (!std::isfinite(value)) return General(value);
  decimals = std::clamp(decimals, 0, kMaxDecimals);
  std::string magnitude = FixedMagnitude(std::fabs(static_cast<double>(value)), decimals);
  const std::size_t point = magnitude.find('.');
  // Without decimals there is no point, and the whole text counts as integer digits.
  const std::size_t integerDigits = point == std::string::npos ? magnitude.size() : point;
  if (digits > 0 && integerDigits < static_cast<std::size_t>(digits))
    magnitude.insert(0, static_cast<std::size_t>(digits) - integerDigits, '0');
  return ShowsNegative(value, magnitude) ? "-" + magnitude : magnitude;
}

std::string Padded(long long value, int digits) {
  // Through unsigned so that the most negative value has a magnitude too.
  const unsigned long long magnitudeValue =
      value < 0 ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  std::string magnitude = std::to_string(magnitudeValue);
  if (digits > 0 && magnitude.size() < static_cast<std::size_t>(digits))
    magnitude.insert(0, static_cast<std::size_t>(digits) - magnitude.size(), '0');
  return value < 0 ? "-" + magnitude : magnitude;
}

}  // namespace holdline::text
