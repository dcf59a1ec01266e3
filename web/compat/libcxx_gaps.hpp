// Fills two gaps of the C++20 library that ships with the web toolchain (Debian's Emscripten 3.1.6,
// libc++ 13), so the same sources build natively and for the web. Included in front of every web
// translation unit (web/web.cmake); a newer libc++ has both and this adds nothing.
//   std::bit_cast                        - added in libc++ 14;
//   std::to_chars(first, last, float|double) - shortest round-trip text, absent before libc++ 14
//     (a float would otherwise convert to the deleted bool overload).
// The text matches the standard's: the shortest digits that read back exactly, in fixed or
// scientific form, whichever is shorter (fixed on a tie); "inf", "-inf", "nan".
#pragma once

#ifdef __cplusplus
#include <version>  // defines _LIBCPP_VERSION
#endif

#if defined(__cplusplus) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <type_traits>

namespace std {

template <class To, class From>
  requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
inline To bit_cast(const From& from) noexcept {
  To to;
  memcpy(&to, &from, sizeof(To));
  return to;
}

namespace holdline_web_detail {

// Shortest decimal digits of value (positive, finite, non-zero) that read back as it: the digits
// without a point, and the power of ten of the first one.
template <class F>
inline int ShortestDigits(F value, char (&digits)[24], int& exponent) {
  constexpr int kMaxDigits = is_same_v<F, float> ? 9 : 17;
  char text[40];
  for (int precision = 1;; ++precision) {
    snprintf(text, sizeof text, "%.*e", precision - 1, static_cast<double>(value));
    const F back = is_same_v<F, float> ? static_cast<F>(strtof(text, nullptr)) : static_cast<F>(strtod(text, nullptr));
    if (back == value || precision == kMaxDigits) break;
  }
  int count = 0;
  const char* p = text;
  for (; *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits[count++] = *p;
  exponent = atoi(p + 1);
  while (count > 1 && digits[count - 1] == '0') --count;  // "1.50e+00" is "15" at 10^0
  return count;
}

template <class F>
inline to_chars_result ToCharsShortest(char* first, char* last, F value) {
  char out[64];
  int n = 0;
  if (signbit(value)) out[n++] = '-';
  if (isnan(value)) {
    memcpy(out + n, "nan", 3), n += 3;
  } else if (isinf(value)) {
    memcpy(out + n, "inf", 3), n += 3;
  } else if (value == 0) {
    out[n++] = '0';
  } else {
    char digits[24];
    int exponent = 0;
    const int count = ShortestDigits(fabs(value), digits, exponent);

    char fixed[64];
    int f = 0;
    if (exponent >= count - 1) {  // all digits before the point, then zeros
      memcpy(fixed, digits, static_cast<size_t>(count)), f = count;
      for (int i = 0; i < exponent - count + 1 && f < 60; ++i) fixed[f++] = '0';
    } else if (exponent >= 0) {  // the point inside the digits
      memcpy(fixed, digits, static_cast<size_t>(exponent + 1)), f = exponent + 1;
      fixed[f++] = '.';
      memcpy(fixed + f, digits + exponent + 1, static_cast<size_t>(count - exponent - 1));
      f += count - exponent - 1;
    } else {  // 0.000ddd
      fixed[f++] = '0';
      fixed[f++] = '.';
      for (int i = 0; i < -exponent - 1 && f < 40; ++i) fixed[f++] = '0';
      memcpy(fixed + f, digits, static_cast<size_t>(count)), f += count;
    }

    char scientific[40];
    int s = 0;
    scientific[s++] = digits[0];
    if (count > 1) {
      scientific[s++] = '.';
      memcpy(scientific + s, digits + 1, static_cast<size_t>(count - 1)), s += count - 1;
    }
    s += snprintf(scientific + s, sizeof scientific - static_cast<size_t>(s), "e%c%02d", exponent < 0 ? '-' : '+',
                  exponent < 0 ? -exponent : exponent);

    const bool useFixed = f <= s && f < 60;
    memcpy(out + n, useFixed ? fixed : scientific, static_cast<size_t>(useFixed ? f : s));
    n += useFixed ? f : s;
  }
  if (last - first < n) return {last, errc::value_too_large};
  memcpy(first, out, static_cast<size_t>(n));
  return {first + n, errc{}};
}

}  // namespace holdline_web_detail

inline to_chars_result to_chars(char* first, char* last, float value) {
  return holdline_web_detail::ToCharsShortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return holdline_web_detail::ToCharsShortest(first, last, value);
}

}  // namespace std

#endif
