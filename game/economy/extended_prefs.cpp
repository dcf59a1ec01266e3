/*
 * Gives typed access to stored preferences. Vectors, colours and quaternions travel as records
 * through the generic Get and Set, bools as 1 or 0, and the game's counters as integers under
 * their property names. The accessors of the record kinds and of the counters come from two
 * macros, so an edit to a macro body changes its whole group.
 */
#include "game/economy/extended_prefs.hpp"

#include "engine/core/log.hpp"
#include "engine/core/outside_text.hpp"
#include "engine/prefs/prefs.hpp"
#include "game/economy/stored_values.hpp"

namespace Dovrane {

namespace {

// The stored shapes of the fixed kinds; members in their stored order.
struct Vector2Record {
  float x = 0, y = 0;
  DOVRANE_SERIALISABLE(Vector2Record, x, y)
};
struct Vector3Record {
  float x = 0, y = 0, z = 0;
  DOVRANE_SERIALISABLE(Vector3Record, x, y, z)
};
struct Vector4Record {
  float x = 0, y = 0, z = 0, w = 0;
  DOVRANE_SERIALISABLE(Vector4Record, x, y, z, w)
};
struct ColorRecord {
  float r = 0, g = 0, b = 0, a = 0;
  DOVRANE_SERIALISABLE(ColorRecord, r, g, b, a)
};
struct QuaternionRecord {
  // With w at 1 a default record is the identity rotation; all zeros would be no rotation.
  float x = 0, y = 0, z = 0, w = 1;
  DOVRANE_SERIALISABLE(QuaternionRecord, x, y, z, w)
};

// Overloading on the value type lets one macro body serve each kind; a new kind needs both a
// ToRecord and a FromRecord.
Vector2Record ToRecord(engine::Vec2 v) { return {v.x, v.y}; }
Vector3Record ToRecord(engine::Vec3 v) { return {v.x, v.y, v.z}; }
Vector4Record ToRecord(engine::Vec4 v) { return {v.x, v.y, v.z, v.w}; }
ColorRecord ToRecord(engine::Color c) { return {c.r, c.g, c.b, c.a}; }
QuaternionRecord ToRecord(engine::Quat q) { return {q.x, q.y, q.z, q.w}; }

engine::Vec2 FromRecord(const Vector2Record& r) { return {r.x, r.y}; }
engine::Vec3 FromRecord(const Vector3Record& r) { return {r.x, r.y, r.z}; }
engine::Vec4 FromRecord(const Vector4Record& r) { return {r.x, r.y, r.z, r.w}; }
engine::Color FromRecord(const ColorRecord& r) { return {r.r, r.g, r.b, r.a}; }
// The constructor takes w first, while the record keeps it last. Passed straight through, the
// identity 0, 0, 0, 1 would become w 0 and z 1, a half turn about z.
engine::Quat FromRecord(const QuaternionRecord& r) { return engine::Quat(r.w, r.x, r.y, r.z); }

}  // namespace

std::string ExtendedPrefs::ReadText(std::string_view key, const std::string& fallback) {
  return engine::Prefs::GetString(key, fallback);
}

void ExtendedPrefs::WriteText(std::string_view key, const std::string& text) {
  engine::Prefs::SetString(key, text);
}

void ExtendedPrefs::WarnUnreadable(std::string_view key) {
  engine::log::Warning("ExtendedPrefs: the text stored under " + engine::QuotedOutsideText(key) +
                       " does not read as its type; the default is used instead");
}

// Every fixed kind goes through the generic Get and Set with its record; a stored text that
// parses to no record (empty or null) reads as the default too.
#define DOVRANE_TYPED_ACCESS(Name, ValueType, Absent)                                         \
  ValueType ExtendedPrefs::Get##Name(std::string_view key) { return Get##Name(key, Absent); } \
  ValueType ExtendedPrefs::Get##Name(std::string_view key, ValueType defaultValue) {          \
    const auto fallback = ToRecord(defaultValue);                                             \
    return FromRecord(Get(key, &fallback).value_or(fallback));                                \
  }                                                                                           \
  void ExtendedPrefs::Set##Name(std::string_view key, ValueType value) { Set(key, ToRecord(value)); }

// The last argument is what the getter without a default falls back to: zeros for vectors, the
// clear colour, the identity rotation.
DOVRANE_TYPED_ACCESS(Vector2, engine::Vec2, engine::Vec2(0.0f))
DOVRANE_TYPED_ACCESS(Vector3, engine::Vec3, engine::Vec3(0.0f))
DOVRANE_TYPED_ACCESS(Vector4, engine::Vec4, engine::Vec4(0.0f))
DOVRANE_TYPED_ACCESS(Color, engine::Color, engine::Color::Clear())
DOVRANE_TYPED_ACCESS(Quaternion, engine::Quat, engine::Identity())

#undef DOVRANE_TYPED_ACCESS

bool ExtendedPrefs::GetBool(std::string_view key) { return GetBool(key, false); }

bool ExtendedPrefs::GetBool(std::string_view key, bool defaultValue) {
  // Only a stored 1 is true; a stored 2 or -1 reads as false even when defaultValue is true.
  return engine::Prefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}

void ExtendedPrefs::SetBool(std::string_view key, bool value) { engine::Prefs::SetInt(key, value ? 1 : 0); }

// #Name makes the property name itself the storage key, so renaming a property would leave its
// saved value behind under the old key.
#define DOVRANE_INT_PROPERTY(Name)                                      \
  int ExtendedPrefs::Name() { return StoredValues::ReadInt(#Name); }   \
  void ExtendedPrefs::Set##Name(int value) { engine::Prefs::SetInt(#Name, value); }

// Yields TotalBus() and SetTotalBus(value), both on the key "TotalBus".
DOVRANE_INT_PROPERTY(TotalBus)
DOVRANE_INT_PROPERTY(CurrentCapacity)
DOVRANE_INT_PROPERTY(SpeedPrice)
DOVRANE_INT_PROPERTY(CapacityPrice)
DOVRANE_INT_PROPERTY(BusPrice)
DOVRANE_INT_PROPERTY(Coins)
DOVRANE_INT_PROPERTY(Seats)
DOVRANE_INT_PROPERTY(Income)
DOVRANE_INT_PROPERTY(IncomePrice)

#undef DOVRANE_INT_PROPERTY

float ExtendedPrefs::CurrentSpeed() { return StoredValues::ReadSpeed("CurrentSpeed"); }
// The key is spelled out here and in the getter, and the two must stay equal.
void ExtendedPrefs::SetCurrentSpeed(float value) { engine::Prefs::SetFloat("CurrentSpeed", value); }

}  // namespace Dovrane
