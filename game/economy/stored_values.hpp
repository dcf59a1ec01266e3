// The values a stored key may hold for the game to use it. The store is outside input (a file a
// player can edit or a crash can leave odd), so every read of an economy value goes through here:
// a value outside its range is replaced in the store by the nearest usable one, with one warning
// naming the key, and sums of stored amounts saturate instead of overflowing.
//
// The bounds are far above anything play reaches and far below int overflow: two amounts summed
// (a balance plus a fare, a price plus its step) always fit an int.
#pragma once

#include <string_view>

namespace Dovrane::StoredValues {

inline constexpr int kMaxAmount = 1'000'000'000;  // coins, prices, income, capacity, coins owed
inline constexpr int kMaxCount = 100'000;         // bus cars, seats, unlocked entries
inline constexpr int kMaxLevelNumber = 1'000'000;  // levels completed
inline constexpr float kMaxSpeed = 10'000.0f;     // top speed, world units per second

// The range of a stored integer key (by the game's fixed keys; any other key is an amount).
struct IntRange {
  int lo = 0;
  int hi = kMaxAmount;
};
IntRange RangeOf(std::string_view key);

// The key as an integer (absentValue when absent or of another type). A stored value outside
// range is clamped into it, written back and reported once.
int ReadInt(std::string_view key, IntRange range, int absentValue = 0);
int ReadInt(std::string_view key);

// The top speed: absent reads 0 (not seeded yet). A stored value that is not finite or not above
// 0 is removed (so the seeding puts the starting value back); one above kMaxSpeed is clamped.
// Either is reported once.
float ReadSpeed(std::string_view key);

// True when the key holds a value its reader takes as it is (present, of its type, in range).
bool IsUsableInt(std::string_view key, IntRange range);
bool IsUsableSpeed(std::string_view key);

// a + b kept within lo..hi of the range (no overflow for any ints).
int Add(int a, int b, IntRange range = {});

}  // namespace Dovrane::StoredValues
