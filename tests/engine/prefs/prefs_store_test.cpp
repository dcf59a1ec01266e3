// The store's typed reads and writes, in memory.
#include "engine/prefs/prefs_store.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "engine/prefs/prefs.hpp"
#include "tests/support/engine_fixture.hpp"

using namespace engine;

namespace {

class PrefsStoreTest : public holdline::testing::EngineTest {};

TEST_F(PrefsStoreTest, AbsentKeysReadAsTheirDefaults) {
  EXPECT_EQ(Prefs::GetInt("Coins"), 0);
  EXPECT_EQ(Prefs::GetInt("Coins", 7), 7);
  EXPECT_EQ(Prefs::GetFloat("CurrentSpeed"), 0.0f);
  EXPECT_EQ(Prefs::GetFloat("CurrentSpeed", 2.5f), 2.5f);
  EXPECT_EQ(Prefs::GetString("Pos"), "");
  EXPECT_EQ(Prefs::GetString("Pos", "{}"), "{}");
  EXPECT_FALSE(Prefs::HasKey("Coins"));
}

// Each key holds one value of one type, and a read as another type converts nothing. The defaults
// -1, -1.0f and "dflt" differ from the stored values, so a default can't pass for a conversion:
// "i" holds 5, yet GetFloat gives -1.0f and not 5.0f.
TEST_F(PrefsStoreTest, ReadingAnotherTypeGivesTheDefault) {
  Prefs::SetInt("i", 5);
  Prefs::SetFloat("f", 1.5f);
  Prefs::SetString("s", "text");
  struct Case {
    const char* key;
    std::int32_t asInt;
    float asFloat;
    const char* asString;
  };
  const Case cases[] = {
      {"i", 5, -1.0f, "dflt"},
      {"f", -1, 1.5f, "dflt"},
      {"s", -1, -1.0f, "text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(Prefs::GetInt(c.key, -1), c.asInt);
    EXPECT_EQ(Prefs::GetFloat(c.key, -1.0f), c.asFloat);
    EXPECT_EQ(Prefs::GetString(c.key, "dflt"), c.asString);
    // A read of the wrong type leaves the key in place, and HasKey is true whatever type the value
    // has.
    EXPECT_TRUE(Prefs::HasKey(c.key));
  }
}

TEST_F(PrefsStoreTest, ASetReplacesTheValueAndItsType) {
  Prefs::SetInt("k", 3);
  Prefs::SetString("k", "now text");
  EXPECT_EQ(Prefs::GetInt("k", -1), -1);
  EXPECT_EQ(Prefs::GetString("k"), "now text");
  Prefs::SetFloat("k", 0.25f);
  EXPECT_EQ(Prefs::GetString("k", "gone"), "gone");
  EXPECT_EQ(Prefs::GetFloat("k"), 0.25f);
  // Three sets under three types leave one entry: the types share one set of keys.
  EXPECT_EQ(Prefs::Store().size(), 1u);
}

TEST_F(PrefsStoreTest, DeleteKeyAndDeleteAll) {
  Prefs::SetInt("a", 1);
  Prefs::SetInt("b", 2);
  Prefs::DeleteKey("a");
  Prefs::DeleteKey("never there");
  EXPECT_FALSE(Prefs::HasKey("a"));
  EXPECT_EQ(Prefs::GetInt("b"), 2);
  Prefs::DeleteAll();
  EXPECT_FALSE(Prefs::HasKey("b"));
  EXPECT_EQ(Prefs::Store().size(), 0u);
}

// Readers that show a stored value look again only when the clock moved: every change must move
// it, and what changes nothing must not.
TEST_F(PrefsStoreTest, TheChangeClockMovesForEveryChangeAndOnlyForChanges) {
  // The cases run in order, each on the state the one before left. Coins is 3 here, so 4 is a
  // change, 4 again is none, and 4.0f differs in type alone.
  Prefs::SetInt("Coins", 3);
  Prefs::SetString("Name", "a");
  struct Case {
    const char* what;
    std::function<void()> act;
    bool moves;
  };
  const std::vector<Case> cases = {
      {"a new value", [] { Prefs::SetInt("Coins", 4); }, true},
      {"the same value", [] { Prefs::SetInt("Coins", 4); }, false},
      {"another type", [] { Prefs::SetFloat("Coins", 4.0f); }, true},
      {"a new key", [] { Prefs::SetFloat("Speed", 1.0f); }, true},
      {"reads", [] { (void)Prefs::GetInt("Coins"); (void)Prefs::HasKey("Name"); }, false},
      {"a key deleted", [] { Prefs::DeleteKey("Name"); }, true},
      {"an absent key deleted", [] { Prefs::DeleteKey("Name"); }, false},
      {"a save", [] { Prefs::Save(); }, false},
      {"everything deleted", [] { Prefs::DeleteAll(); }, true},
  };
  for (const Case& c : cases) {
    const std::uint64_t before = PrefsStore::ChangeClock();
    c.act();
    EXPECT_EQ(PrefsStore::ChangeClock() != before, c.moves) << c.what;
  }
}

TEST_F(PrefsStoreTest, ChangesAreWrittenAtTheEndOfTheFrameThatMadeThem) {
  auto& store = Prefs::Store();
  // The cast is unchecked, so it holds only while the fixture's engine starts on a
  // MemoryPrefsBackend.
  auto& memory = static_cast<MemoryPrefsBackend&>(store.backend());
  Prefs::SetInt("Coins", 12);
  EXPECT_FALSE(memory.storage()->has_value());
  EXPECT_TRUE(store.dirty());
  driver.Step();
  ASSERT_TRUE(memory.storage()->has_value());
  // storage() points to an optional text, hence the two stars. Groups without entries are written
  // too, and the names come in alphabetical order.
  EXPECT_EQ(**memory.storage(), R"({"floats":{},"format":1,"ints":{"Coins":12},"strings":{}})");
  EXPECT_FALSE(store.dirty());
}

// Counts the writes that reach it.
struct CountingBackend final : PrefsBackend {
  // The count belongs to the test, because the store takes the backend over. It must outlive the
  // last write that can arrive.
  int* writes;
  explicit CountingBackend(int* w) : writes(w) {}
  std::string Describe() const override { return "counter"; }
  PrefsReadResult Read() override { return {}; }
  // Reports success, since the store would write a failed snapshot again on a later frame and
  // spoil the count.
  PrefsIoResult Write(std::string_view) override {
    ++*writes;
    return {true, {}};
  }
  PrefsIoResult SetAside() override { return {true, {}}; }
};

TEST_F(PrefsStoreTest, FramesThatChangeNothingWriteNothing) {
  int writes = 0;
  Prefs::Store().UseBackend(std::make_unique<CountingBackend>(&writes));
  Prefs::SetInt("a", 1);
  Prefs::SetInt("b", 2);
  // Both sets share the first frame's write and the next two frames have nothing to write, so
  // three steps count 1.
  driver.Step(3);
  EXPECT_EQ(writes, 1);
  Prefs::SetInt("a", 1);  // the same value
  Prefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  driver.Step();
  EXPECT_EQ(writes, 2);
  // NaN is not equal to itself, so a plain comparison would see a change here and write again. The
  // count stays at 2 only if a stored NaN is recognised as the same value.
  Prefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  Prefs::DeleteKey("missing");
  driver.Step();
  EXPECT_EQ(writes, 2);
  Prefs::SetFloat("nan", 0.0f);
  driver.Step();
  EXPECT_EQ(writes, 3);
}

TEST_F(PrefsStoreTest, SaveWritesAtOnce) {
  auto& memory = static_cast<MemoryPrefsBackend&>(Prefs::Store().backend());
  Prefs::SetString("s", "x");
  // No frame has been stepped since the set, so only Save can have put the text into storage.
  EXPECT_TRUE(Prefs::Save());
  EXPECT_TRUE(memory.storage()->has_value());
  EXPECT_TRUE(Prefs::Save());  // nothing pending
}

TEST_F(PrefsStoreTest, TextThatIsNotUtf8IsRepairedWithOneWarning) {
  // The literal is split because a hex escape takes in every hex digit that follows, and "b" is
  // one. The byte 0xff cannot occur in UTF-8 and is replaced by U+FFFD, the three bytes EF BF BD.
  Prefs::SetString("bad", std::string("a\xff"
                                      "b"));
  EXPECT_EQ(Prefs::GetString("bad"),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.HasFragment("not valid UTF-8"));

  // 0xC3 opens a two-byte sequence that the name never finishes. Set, get and delete must all
  // repair a name alike, or a value stored under it could not be found again.
  const std::string badKey = "k\xc3";
  Prefs::SetInt(badKey, 4);
  EXPECT_EQ(Prefs::GetInt(badKey), 4);  // the same bad name finds the repaired key
  EXPECT_TRUE(Prefs::HasKey("k\xEF\xBF\xBD"));
  Prefs::DeleteKey(badKey);
  EXPECT_FALSE(Prefs::HasKey("k\xEF\xBF\xBD"));
}

TEST_F(PrefsStoreTest, EachEngineHasItsOwnStore) {
  Prefs::SetInt("a", 1);
  {
    // While this engine lives, the static Prefs calls reach its store. Once the block ends they
    // reach the fixture's store again, where "a" is still 1.
    Engine other;
    EXPECT_FALSE(Prefs::HasKey("a"));
    Prefs::SetInt("a", 2);
  }
  EXPECT_EQ(Prefs::GetInt("a"), 1);
}

}  // namespace
