/*
 * Reads stored numbers through range checks, so callers get values the game can use. ReadInt and
 * ReadSpeed repair the store as they read, logging a warning and writing back the nearest bound or
 * deleting the key, while IsUsableInt and IsUsableSpeed only test. Add keeps a sum inside a given
 * range.
 */
#include "game/economy/stored_values.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/outside_text.hpp"
#include "engine/prefs/prefs.hpp"
#include "game/economy/stored_keys.hpp"

namespace Dovrane::StoredValues {

namespace {

namespace Keys = Dovrane::StoredKeys;

void Replaced(std::string_view key, const std::string& found, const std::string& now) {
  engine::log::Warning("Prefs: stored " + engine::QuotedOutsideText(key) + " is " + found +
                       ", which the game cannot use; " + now);
}

std::string FloatText(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

}  // namespace

IntRange RangeOf(std::string_view key) {
  if (key == Keys::LevelNumber) return {0, kMaxLevelNumber};
  if (key == Keys::TotalBus || key == Keys::Seats) return {0, kMaxCount};
  return {0, kMaxAmount};
}

int ReadInt(std::string_view key, IntRange range, int absentValue) {
  // An absent key returns absentValue as given, neither range-checked nor stored.
  if (!engine::Prefs::HasKey(key)) return absentValue;
  const int v = engine::Prefs::GetInt(key, absentValue);
  if (v >= range.lo && v <= range.hi) return v;
  const int fixed = std::clamp(v, range.lo, range.hi);
  Replaced(key, std::to_string(v), "using " + std::to_string(fixed) + " instead");
  // Writing the clamped value back lets the next read pass: with a range of 0 to 100, a stored 130
  // becomes 100.
  engine::Prefs::SetInt(key, fixed);
  return fixed;
}

int ReadInt(std::string_view key) { return ReadInt(key, RangeOf(key)); }

float ReadSpeed(std::string_view key) {
  if (!engine::Prefs::HasKey(key)) return 0.0f;
  const float v = engine::Prefs::GetFloat(key, 0.0f);
  if (std::isfinite(v) && v > 0.0f && v <= kMaxSpeed) return v;
  // Only a finite excess is capped; zero, negatives, NaN and infinities fall through to the
  // delete.
  if (std::isfinite(v) && v > kMaxSpeed) {
    Replaced(key, FloatText(v), "using " + FloatText(kMaxSpeed) + " instead");
    engine::Prefs::SetFloat(key, kMaxSpeed);
    return kMaxSpeed;
  }
  Replaced(key, FloatText(v), "it is removed and the starting value comes back");
  engine::Prefs::DeleteKey(key);
  return 0.0f;
}

bool IsUsableInt(std::string_view key, IntRange range) {
  if (!engine::Prefs::HasKey(key)) return false;
  // A key of another type reads as the default: ask twice with two defaults to tell.
  const int outside = range.lo > INT32_MIN ? range.lo - 1 : range.hi + 1;
  // With a range starting at 0 the default is -1, so a read that falls back to it fails the test
  // below.
  const int a = engine::Prefs::GetInt(key, outside);
  return a >= range.lo && a <= range.hi;
}

bool IsUsableSpeed(std::string_view key) {
  if (!engine::Prefs::HasKey(key)) return false;
  const float v = engine::Prefs::GetFloat(key, -1.0f);
  return std::isfinite(v) && v > 0.0f && v <= kMaxSpeed;
}

int Add(int a, int b, IntRange range) {
  // Summing in 64 bits cannot overflow before the clamp: 90 + 20 in a range up to 100 gives 100.
  const std::int64_t sum = static_cast<std::int64_t>(a) + static_cast<std::int64_t>(b);
  return static_cast<int>(std::clamp<std::int64_t>(sum, range.lo, range.hi));
}

}  // namespace Dovrane::StoredValues
