/*
 * Splits a float into significant digits and a power of ten, lays these out in fixed and
 * scientific form and returns the shorter. The sign is taken off first and put back last, so the
 * helpers see only magnitudes.
 */
#include "game/util/float_text.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace holdline {

namespace {

// The fewest significant digits that read back exactly, and the decimal exponent of the first.
void ShortestDigits(float magnitude, std::string& digits, int& exponent) {
  char buffer[32];
  // Nine significant digits are enough to read any float back exactly, so the search can stop
  // there. For 0.1f the first try, "1e-01", already matches.
  for (int precision = 1; precision <= 9; ++precision) {
    std::snprintf(buffer, sizeof(buffer), "%.*e", precision - 1, static_cast<double>(magnitude));
    if (std::strtof(buffer, nullptr) == magnitude || precision == 9) break;
  }
  const std::string text(buffer);  // d.ddde+XX
  const std::size_t e = text.find('e');
  digits.clear();
  for (std::size_t i = 0; i < e; ++i)
    if (text[i] != '.') digits += text[i];
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  exponent = std::atoi(text.c_str() + e + 1);
}

std::string Fixed(const std::string& digits, int exponent) {
  const int n = static_cast<int>(digits.size());
  // The digits "15" give "0.0015" for exponent -3, "1.5" for 0 and "1500" for 3.
  if (exponent < 0) return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  if (exponent + 1 >= n) return digits + std::string(static_cast<std::size_t>(exponent + 1 - n), '0');
  return digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
         digits.substr(static_cast<std::size_t>(exponent + 1));
}

std::string Scientific(const std::string& digits, int exponent) {
  std::string out = digits.substr(0, 1);
  if (digits.size() > 1) out += "." + digits.substr(1);
  char tail[16];
  std::snprintf(tail, sizeof(tail), "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return out + tail;
}

}  // namespace

std::string ShortestText(float value) {
  if (std::isnan(value)) return "nan";
  // signbit also sees the sign of negative zero, which comes out as "-0".
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isinf(value)) return sign + "inf";
  std::string digits;
  int exponent = 0;
  ShortestDigits(std::fabs(value), digits, exponent);
  std::string fixed = Fixed(digits, exponent);
  std::string scientific = Scientific(digits, exponent);
  // 100000 becomes "1e+05" (5 characters against 6), while 10000 ties at 5 and stays fixed.
  return sign + (scientific.size() < fixed.size() ? scientific : fixed);
}

}  // namespace holdline
