// The typed store: every key of the game with its type and default, the JSON encodings and their
// member order, lists and records, and what unreadable text gives.
#include "game/economy/extended_prefs.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/prefs/prefs.hpp"
#include "game/economy/stored_keys.hpp"
#include "game/economy/stored_values.hpp"
#include "tests/support/engine_fixture.hpp"

using Dovrane::ExtendedPrefs;
using engine::Prefs;
namespace Keys = Dovrane::StoredKeys;

namespace {

// Adds nothing to the engine fixture. The tests rely on a store that starts empty, so a key reads
// its default until written, and on the fixture's `log`, which they clear before counting lines.
class ExtendedPrefsTest : public holdline::testing::EngineTest {};

// The member defaults are not zero, so a member missing from stored text can be told from one that
// was read as 0. Member order matters twice: it is the order in the JSON, and the order of the
// values in `Garage{"north", 3, 7.5f, {1, 2}}`.
struct Garage {
  std::string name = "depot";
  int buses = 1;
  float speed = 2.5f;
  std::vector<int> slots;
  DOVRANE_SERIALISABLE(Garage, name, buses, speed, slots)
};

// Listed out of alphabetical order, to show the listed order is the stored order.
struct Ordered {
  int zeta = 1;
  int alpha = 2;
  DOVRANE_SERIALISABLE(Ordered, zeta, alpha)
};

// One accessor pair with the key it must use. The key is written out here, so renaming it in the
// store fails a test instead of silently losing saved values.
struct IntProperty {
  const char* key;
  int (*get)();
  void (*set)(int);
};

// The clamping test also finds its getters here by key, so a row removed from this table makes
// that test fail if it uses the key.
const IntProperty kIntProperties[] = {
    {"TotalBus", &ExtendedPrefs::TotalBus, &ExtendedPrefs::SetTotalBus},
    {"CurrentCapacity", &ExtendedPrefs::CurrentCapacity, &ExtendedPrefs::SetCurrentCapacity},
    {"SpeedPrice", &ExtendedPrefs::SpeedPrice, &ExtendedPrefs::SetSpeedPrice},
    {"CapacityPrice", &ExtendedPrefs::CapacityPrice, &ExtendedPrefs::SetCapacityPrice},
    {"BusPrice", &ExtendedPrefs::BusPrice, &ExtendedPrefs::SetBusPrice},
    {"Coins", &ExtendedPrefs::Coins, &ExtendedPrefs::SetCoins},
    {"Seats", &ExtendedPrefs::Seats, &ExtendedPrefs::SetSeats},
    {"Income", &ExtendedPrefs::Income, &ExtendedPrefs::SetIncome},
    {"IncomePrice", &ExtendedPrefs::IncomePrice, &ExtendedPrefs::SetIncomePrice},
};

TEST_F(ExtendedPrefsTest, EveryIntegerPropertyReadsZeroUntilWrittenAndIsStoredAsAnInteger) {
  // Goes up by one per row, from 7 for TotalBus to 15 for IncomePrice, so no two properties are
  // given the same number.
  int value = 7;
  for (const auto& p : kIntProperties) {
    SCOPED_TRACE(p.key);
    // Also catches two properties sharing a key: the earlier row would have left its value plus
    // 100 there, such as 107.
    EXPECT_EQ(p.get(), 0);
    p.set(value);
    EXPECT_EQ(p.get(), value);
    // The fallback of -1 is never a value written here, so reading it would mean the integer is
    // not under this key.
    EXPECT_EQ(Prefs::GetInt(p.key, -1), value);
    EXPECT_EQ(Prefs::GetFloat(p.key, -1.0f), -1.0f) << "not a float key";
    Prefs::SetInt(p.key, value + 100);  // no cache: the store is read every time
    EXPECT_EQ(p.get(), value + 100);
    ++value;
  }
}

TEST_F(ExtendedPrefsTest, CurrentSpeedIsTheOnlyFloatProperty) {
  EXPECT_EQ(ExtendedPrefs::CurrentSpeed(), 0.0f);
  ExtendedPrefs::SetCurrentSpeed(8.25f);
  EXPECT_EQ(ExtendedPrefs::CurrentSpeed(), 8.25f);
  EXPECT_EQ(Prefs::GetFloat("CurrentSpeed", -1.0f), 8.25f);
  // An integer read of a float key gives the caller's fallback, not 8 cut from 8.25.
  EXPECT_EQ(Prefs::GetInt("CurrentSpeed", -1), -1);
}

TEST_F(ExtendedPrefsTest, TheRemainingKeysOfTheGameReadTheirDefaultsAndRoundTrip) {
  const std::vector<std::string> boolKeys = {std::string(Keys::Start), std::string(Keys::StartBus),
                                             Keys::PayZoneSeeded("zoneA"), Keys::PayZoneUnlocked("zoneA")};
  for (const auto& key : boolKeys) {
    SCOPED_TRACE(key);
    // Each key must still be unset when its turn comes. Two helpers that built the same name would
    // fail here, because the first pass stored true.
    EXPECT_FALSE(ExtendedPrefs::GetBool(key));
    ExtendedPrefs::SetBool(key, true);
    EXPECT_TRUE(ExtendedPrefs::GetBool(key));
  }
  const std::vector<std::string> intKeys = {
      std::string(Keys::LevelNumber), Keys::TrackPayZoneOwed("zoneA", "Pay"), Keys::WorldPayZoneOwed("World"),
      Keys::TrackManagerUnlocked("Tracks")};
  for (const auto& key : intKeys) {
    SCOPED_TRACE(key);
    EXPECT_EQ(Prefs::GetInt(key), 0);
    Prefs::SetInt(key, 3);
    EXPECT_EQ(Prefs::GetInt(key), 3);
  }
  // The two builders join their parts differently: the unlock key puts "Lock" before the stem,
  // while the owed key puts the zone's name after it. Changing either form would orphan amounts
  // and unlocks already saved.
  EXPECT_EQ(Keys::PayZoneUnlocked("zoneA"), "LockzoneA");
  EXPECT_EQ(Keys::TrackPayZoneOwed("zoneA", "Pay"), "zoneAPay");
}

TEST_F(ExtendedPrefsTest, ABoolReadsTrueOnlyForExactlyOne) {
  const struct {
    int stored;
    bool reads;
  } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
  // Both reads must agree for a stored key. With 2 stored the result is false even when the
  // default is true, so neither "non-zero is true" nor "invalid means default" holds.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    Prefs::SetInt("flag", c.stored);
    EXPECT_EQ(ExtendedPrefs::GetBool("flag"), c.reads);
    EXPECT_EQ(ExtendedPrefs::GetBool("flag", true), c.reads);
  }
  EXPECT_FALSE(ExtendedPrefs::GetBool("absent"));
  EXPECT_TRUE(ExtendedPrefs::GetBool("absent", true));
  ExtendedPrefs::SetBool("b", true);
  EXPECT_EQ(Prefs::GetInt("b", -1), 1);
  ExtendedPrefs::SetBool("b", false);
  EXPECT_EQ(Prefs::GetInt("b", -1), 0);
}

// The samples are exact in binary, which keeps the expected text short. Whole floats keep their
// ".0" while integers have none, so 1.0f gives 1.0 and the int 1 gives 1.
TEST_F(ExtendedPrefsTest, CompositeValuesAreCompactJsonWithMembersInTheirOrder) {
  ExtendedPrefs::SetVector2("v2", {1.0f, 5.0f});
  ExtendedPrefs::SetVector3("v3", {1.0f, -2.0f, 3.0f});
  ExtendedPrefs::SetVector4("v4", {1.0f, 2.0f, 3.0f, 4.0f});
  ExtendedPrefs::SetColor("c", {0.0f, 0.5f, 1.0f, 0.25f});
  ExtendedPrefs::SetQuaternion("q", engine::Quat(4.0f, 1.0f, 2.0f, 3.0f));  // w first in glm
  ExtendedPrefs::SetList<int>("l", {1, 2, 3});
  ExtendedPrefs::SetObject("o", Ordered{});
  EXPECT_EQ(Prefs::GetString("v2"), R"({"x":1.0,"y":5.0})");
  EXPECT_EQ(Prefs::GetString("v3"), R"({"x":1.0,"y":-2.0,"z":3.0})");
  EXPECT_EQ(Prefs::GetString("v4"), R"({"x":1.0,"y":2.0,"z":3.0,"w":4.0})");
  EXPECT_EQ(Prefs::GetString("c"), R"({"r":0.0,"g":0.5,"b":1.0,"a":0.25})");
  EXPECT_EQ(Prefs::GetString("q"), R"({"x":1.0,"y":2.0,"z":3.0,"w":4.0})");
  // A list is not stored as a bare array but wrapped in an object with the single member "list".
  // The reader needs that wrapper, as the unreadable-text test shows.
  EXPECT_EQ(Prefs::GetString("l"), R"({"list":[1,2,3]})");
  EXPECT_EQ(Prefs::GetString("o"), R"({"zeta":1,"alpha":2})");
}

TEST_F(ExtendedPrefsTest, AbsentCompositeKeysReadTheirOwnZeroOrTheGivenDefault) {
  EXPECT_EQ(ExtendedPrefs::GetVector2("none"), engine::Vec2(0.0f));
  EXPECT_EQ(ExtendedPrefs::GetVector3("none"), engine::Vec3(0.0f));
  EXPECT_EQ(ExtendedPrefs::GetVector4("none"), engine::Vec4(0.0f));
  EXPECT_EQ(ExtendedPrefs::GetColor("none"), (engine::Color{0, 0, 0, 0}));  // not white
  // The zero of a rotation is the identity, with w at 1, and not four zeros, which would be no
  // rotation at all.
  const engine::Quat q = ExtendedPrefs::GetQuaternion("none");
  EXPECT_EQ(q.x, 0.0f);
  EXPECT_EQ(q.y, 0.0f);
  EXPECT_EQ(q.z, 0.0f);
  EXPECT_EQ(q.w, 1.0f);

  EXPECT_EQ(ExtendedPrefs::GetVector2("none", {3, 4}), engine::Vec2(3, 4));
  EXPECT_EQ(ExtendedPrefs::GetVector3("none", {3, 4, 5}), engine::Vec3(3, 4, 5));
  EXPECT_EQ(ExtendedPrefs::GetVector4("none", {3, 4, 5, 6}), engine::Vec4(3, 4, 5, 6));
  EXPECT_EQ(ExtendedPrefs::GetColor("none", engine::Color::White()), engine::Color::White());
  EXPECT_EQ(ExtendedPrefs::GetQuaternion("none", engine::Quat(0.5f, 0.5f, 0.5f, 0.5f)),
            engine::Quat(0.5f, 0.5f, 0.5f, 0.5f));
  EXPECT_FALSE(Prefs::HasKey("none")) << "a read writes nothing";
}

TEST_F(ExtendedPrefsTest, StoredCompositeValuesReadBackExactlyAndWinOverTheDefault) {
  // None of these has a short exact decimal form, so the comparisons below pass only if the text
  // carries enough digits to give back the very same float.
  const engine::Vec3 v{0.1f, -1e-7f, 123456.789f};
  const engine::Color c{0.3f, 0.6f, 0.9f, 1.0f / 3.0f};
  const engine::Quat raw(16.0f, 1.0f, 5.0f, 10.0f);  // not normalised: kept as it is
  ExtendedPrefs::SetVector3("v", v);
  ExtendedPrefs::SetColor("c", c);
  ExtendedPrefs::SetQuaternion("q", raw);
  EXPECT_EQ(ExtendedPrefs::GetVector3("v", {9, 9, 9}), v);
  EXPECT_EQ(ExtendedPrefs::GetColor("c", engine::Color::White()), c);
  EXPECT_EQ(ExtendedPrefs::GetQuaternion("q"), raw);
  // Text written by anyone else is read too: nothing is cached.
  Prefs::SetString("v", R"({"x":7,"y":8,"z":9})");
  // Whole JSON numbers are accepted for float members, although the setter itself would write 7.0.
  EXPECT_EQ(ExtendedPrefs::GetVector3("v"), engine::Vec3(7, 8, 9));
}

TEST_F(ExtendedPrefsTest, AListFromAnAbsentKeyIsNewAndChangingItStoresNothing) {
  std::vector<int> list = ExtendedPrefs::GetList<int>("listInt");
  EXPECT_TRUE(list.empty());
  // The list belongs to the caller. A change reaches the store only through SetList, so code that
  // edits a list it has read must write it back.
  list.push_back(4);
  EXPECT_FALSE(Prefs::HasKey("listInt"));
  EXPECT_TRUE(ExtendedPrefs::GetList<int>("listInt").empty());

  const std::vector<int> fallback{9, 8};
  std::vector<int> copy = ExtendedPrefs::GetList<int>("listInt", fallback);
  EXPECT_EQ(copy, fallback);
  copy.push_back(7);
  EXPECT_EQ(fallback, (std::vector<int>{9, 8}));

  ExtendedPrefs::SetList<int>("listInt", {1, 2, 3});
  EXPECT_EQ(ExtendedPrefs::GetList<int>("listInt", fallback), (std::vector<int>{1, 2, 3}));
  ExtendedPrefs::SetList<std::string>("names", {"a", "b"});
  EXPECT_EQ(Prefs::GetString("names"), R"({"list":["a","b"]})");
  EXPECT_EQ(ExtendedPrefs::GetList<std::string>("names"), (std::vector<std::string>{"a", "b"}));
}

TEST_F(ExtendedPrefsTest, AnObjectReadsNullWhenAbsentOrACopyOfTheDefault) {
  // Without a default an absent object is null, unlike vectors and lists, so callers have to test
  // the pointer before using it.
  EXPECT_EQ(ExtendedPrefs::GetObject<Garage>("garage"), nullptr);
  Garage fallback;
  fallback.buses = 4;
  auto fromDefault = ExtendedPrefs::GetObject("garage", fallback);
  ASSERT_NE(fromDefault, nullptr);
  // The result is a separate object even when it comes from the default. Otherwise the 99 written
  // below would change the caller's fallback.
  EXPECT_NE(fromDefault.get(), &fallback);
  EXPECT_EQ(fromDefault->buses, 4);
  fromDefault->buses = 99;
  EXPECT_EQ(fallback.buses, 4);
  EXPECT_FALSE(Prefs::HasKey("garage"));

  Garage saved{"north", 3, 7.5f, {1, 2}};
  ExtendedPrefs::SetObject("garage", saved);
  EXPECT_EQ(Prefs::GetString("garage"), R"({"name":"north","buses":3,"speed":7.5,"slots":[1,2]})");
  auto read = ExtendedPrefs::GetObject<Garage>("garage");
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->name, "north");
  EXPECT_EQ(read->buses, 3);
  EXPECT_EQ(read->speed, 7.5f);
  EXPECT_EQ(read->slots, (std::vector<int>{1, 2}));
  // The store keeps text, not the object handed out, so zeroing this copy leaves the next read at
  // 3.
  read->buses = 0;
  EXPECT_EQ(ExtendedPrefs::GetObject<Garage>("garage")->buses, 3);
}

// A missing member is not an error: the record is still returned, with buses at 5 from the text
// and the rest from Garage's own initialisers.
TEST_F(ExtendedPrefsTest, MissingRecordMembersReadAsTheRecordsDefaults) {
  Prefs::SetString("garage", R"({"buses":5})");
  auto read = ExtendedPrefs::GetObject<Garage>("garage");
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->buses, 5);
  EXPECT_EQ(read->name, "depot");
  EXPECT_EQ(read->speed, 2.5f);
}

TEST_F(ExtendedPrefsTest, UnreadableTextWarnsOnceAndGivesTheDefault) {
  // Four ways to fail: text that is no JSON, a member of the wrong type, an array where an object
  // is needed, and an object cut off before its closing brace.
  const struct {
    const char* text;
  } bad[] = {{"not json"}, {R"({"x":"one","y":2})"}, {"[1,2]"}, {"{\"x\":1"}};
  for (const auto& b : bad) {
    SCOPED_TRACE(b.text);
    // Cleared on each pass, so the count of one belongs to this text alone.
    log.Clear();
    Prefs::SetString("Pos", b.text);
    // A value is read whole or not at all. In the second case y is a good 2, yet the result is (1,
    // 1) and not (1, 2).
    EXPECT_EQ(ExtendedPrefs::GetVector2("Pos", {1, 1}), engine::Vec2(1, 1));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.HasFragment("\"Pos\""));
  }
  log.Clear();
  // Valid JSON, but without the "list" member it is no list, so the default {5} is used.
  Prefs::SetString("l", R"({"items":[1]})");
  EXPECT_EQ(ExtendedPrefs::GetList<int>("l", {5}), (std::vector<int>{5}));
  Prefs::SetString("o", "garbage");
  EXPECT_EQ(ExtendedPrefs::GetObject<Garage>("o"), nullptr);
  // One line for the list and one for the object, as the log was not cleared between them.
  EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(ExtendedPrefsTest, EmptyOrNullTextIsNoObjectAndAValueFallsBackToItsDefault) {
  log.Clear();
  // For an object, either text counts as a stored null, which is why even a supplied default is
  // not used. That differs from an absent key, where the default is copied. Value types cannot be
  // null and fall back instead.
  for (const char* text : {"", "null"}) {
    SCOPED_TRACE(text);
    Prefs::SetString("o", text);
    EXPECT_EQ(ExtendedPrefs::GetObject<Garage>("o"), nullptr);
    EXPECT_EQ(ExtendedPrefs::GetObject("o", Garage{}), nullptr) << "the stored text wins";
    Prefs::SetString("c", text);
    EXPECT_EQ(ExtendedPrefs::GetColor("c"), engine::Color::Clear());
    Prefs::SetString("l", text);
    EXPECT_TRUE(ExtendedPrefs::GetList<int>("l").empty());
  }
  // Only errors are counted, so this does not settle whether a milder line may be logged.
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(ExtendedPrefsTest, AKeyHoldingAnotherStoredTypeReadsTheDefault) {
  // A stored type that does not match is treated like a missing key. The text "1" further down is
  // likewise not converted to the integer 1, so the flag stays false.
  Prefs::SetInt("Pos", 5);
  EXPECT_EQ(ExtendedPrefs::GetVector2("Pos", {2, 3}), engine::Vec2(2, 3));
  Prefs::SetString("flag", "1");
  EXPECT_FALSE(ExtendedPrefs::GetBool("flag"));
}

}  // namespace

namespace {

// A value outside what the game can use is replaced in the store, with one line naming the key:
// a second read is quiet and sees the replacement.
struct OutOfRange {
  const char* key;
  int stored;
  // Both what the getter returns and what must be in the store afterwards.
  int reads;
};

TEST_F(ExtendedPrefsTest, AnIntegerOutsideItsRangeIsClampedWrittenBackAndReportedOnce) {
  // Amounts and counts have different upper limits, hence TotalBus ends at kMaxCount. The lowest
  // int is written as -2147483647 - 1 because 2147483648 does not fit an int before the minus is
  // applied.
  for (const OutOfRange c : {OutOfRange{"Coins", 2147483647, Dovrane::StoredValues::kMaxAmount},
                             OutOfRange{"Coins", -5, 0},
                             OutOfRange{"Income", 2147483647, Dovrane::StoredValues::kMaxAmount},
                             OutOfRange{"CurrentCapacity", -2147483647 - 1, 0},
                             OutOfRange{"TotalBus", 1 << 30, Dovrane::StoredValues::kMaxCount}}) {
    SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
    log.Clear();
    Prefs::SetInt(c.key, c.stored);
    int (*get)() = nullptr;
    for (const auto& p : kIntProperties)
      if (std::string(p.key) == c.key) get = p.get;
    ASSERT_NE(get, nullptr);
    EXPECT_EQ(get(), c.reads);
    // The second read finds the corrected value and must add no line; the count of one below
    // covers both reads.
    EXPECT_EQ(get(), c.reads);
    EXPECT_EQ(Prefs::GetInt(c.key), c.reads);
    ASSERT_EQ(log.Lines().size(), 1u);
    // The whole sentence is compared, so rewording the warning means changing this test too.
    EXPECT_EQ(log.Lines()[0].text, "Prefs: stored \"" + std::string(c.key) + "\" is " + std::to_string(c.stored) +
                                       ", which the game cannot use; using " + std::to_string(c.reads) +
                                       " instead");
  }
}

TEST_F(ExtendedPrefsTest, AnUnusableTopSpeedIsRemovedSoTheSeedingPutsItBack) {
  // None of these has a sensible nearest speed, so they are not clamped as the integers are.
  for (const float bad : {std::nanf(""), INFINITY, -INFINITY, 0.0f, -3.0f}) {
    SCOPED_TRACE(bad);
    log.Clear();
    Prefs::SetFloat("CurrentSpeed", bad);
    EXPECT_EQ(ExtendedPrefs::CurrentSpeed(), 0.0f);
    // The key must be gone, not hold 0, so the store looks as it did before a speed was written.
    EXPECT_FALSE(Prefs::HasKey("CurrentSpeed"));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.HasFragment("Prefs: stored \"CurrentSpeed\" is "));
  }
  // Too fast but finite, so this one is clamped to the maximum, whereas INFINITY above is removed.
  Prefs::SetFloat("CurrentSpeed", 1e30f);
  EXPECT_EQ(ExtendedPrefs::CurrentSpeed(), Dovrane::StoredValues::kMaxSpeed);
}

TEST_F(ExtendedPrefsTest, SumsOfStoredAmountsSaturate) {
  using Dovrane::StoredValues::Add;
  EXPECT_EQ(Add(Dovrane::StoredValues::kMaxAmount, 1), Dovrane::StoredValues::kMaxAmount);
  // The plain int sum would overflow, which is undefined, so the limit has to hold without forming
  // it in an int. The lower end works alike: the lowest int plus -1 gives 0.
  EXPECT_EQ(Add(2147483647, 2147483647), Dovrane::StoredValues::kMaxAmount);
  EXPECT_EQ(Add(-2147483647 - 1, -1), 0);
  EXPECT_EQ(Add(5, -3), 2);
}

// The library converts a JSON float to an int with a plain cast: out of range that is undefined,
// so such a number must be refused before it gets there.
TEST_F(ExtendedPrefsTest, ListElementsAndRecordMembersThatDoNotFitTheirTypeReadAsTheDefault) {
  // The third text is one above the largest int. The fourth shows that one bad element refuses the
  // list, good ones included. The last is the largest unsigned 64-bit number, which would turn
  // into -1 if it were cast to signed before the range check.
  for (const char* text : {R"({"list":[1e300]})", R"({"list":[-1e300]})", R"({"list":[2147483648]})",
                           R"({"list":[1, 2, 3e10]})", R"({"list":[18446744073709551615]})"}) {
    SCOPED_TRACE(text);
    log.Clear();
    Prefs::SetString("listInt", text);
    EXPECT_EQ(ExtendedPrefs::GetList<int>("listInt", {7}), std::vector<int>{7});
    EXPECT_EQ(log.Lines().size(), 1u);
  }
  // Both ends of the int range are accepted, and a fraction is cut rather than refused: 3.9 reads
  // as 3.
  Prefs::SetString("listInt", R"({"list":[2147483647, -2147483648, 3.9]})");
  EXPECT_EQ(ExtendedPrefs::GetList<int>("listInt"), (std::vector<int>{2147483647, -2147483647 - 1, 3}));
  // A double holds 1e300 but a float ends near 3.4e38, so float lists need their own range check.
  Prefs::SetString("listFloat", R"({"list":[1e300]})");
  EXPECT_EQ(ExtendedPrefs::GetList<float>("listFloat", {1.0f}), std::vector<float>{1.0f});
  Prefs::SetString("garage", R"({"name":"x","buses":1e300})");
  // The default passed here is what makes the direct dereference possible: without one, unreadable
  // text gives null.
  EXPECT_EQ(ExtendedPrefs::GetObject<Garage>("garage", Garage{})->buses, 1);
  Prefs::SetString("garage", R"({"name":"x","slots":[1e19]})");
  // The number inside the nested list is checked as well, and slots comes back empty rather than
  // holding a wrapped value.
  EXPECT_TRUE(ExtendedPrefs::GetObject<Garage>("garage", Garage{})->slots.empty());
}

// Key names reach the log line escaped and cut, so a stored name cannot forge or flood lines.
TEST_F(ExtendedPrefsTest, TheKeyInAWarningIsEscapedAndCut) {
  // 523 characters with a line break near the front, so one key tests both the escaping and the
  // cut.
  const std::string key = "evil\nPrefs: forged line" + std::string(500, 'k');
  Prefs::SetString(key, "not json");
  ExtendedPrefs::GetVector2(key);
  ASSERT_EQ(log.Lines().size(), 1u);
  const std::string& line = log.Lines()[0].text;
  EXPECT_EQ(line.find('\n'), std::string::npos);
  // Looks for a backslash followed by the letter n, and shows that the start of the key survives
  // the cut.
  EXPECT_NE(line.find("evil\\nPrefs: forged line"), std::string::npos);
  EXPECT_LT(line.size(), 250u);
}

}  // namespace
