/*
 * Checks that one name table serves both directions, from enum value to name and back, with a
 * fallback for values and names outside it.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "engine/core/enum_names.hpp"

using namespace engine;

namespace {

enum class Fruit { Apple, Pear, Plum };
// The enum value is the index into this table, so the names must stand in the order of the
// enumerators.
constexpr std::array<const char*, 3> kFruitNames = {"Apple", "Pear", "Plum"};

TEST(EnumNames, NamesAndLooksUpThroughOneTable) {
  for (const Fruit f : {Fruit::Apple, Fruit::Pear, Fruit::Plum}) {
    const char* name = EnumName(f, kFruitNames);
    EXPECT_EQ(EnumFromName<Fruit>(name, kFruitNames), f) << name;
  }
  EXPECT_STREQ(EnumName(Fruit::Plum, kFruitNames), "Plum");
  EXPECT_STREQ(EnumName(static_cast<Fruit>(3), kFruitNames), "?");  // outside the table
  // -1 lies below the table as 3 lies just past it; here the caller's own fallback replaces the
  // default.
  EXPECT_STREQ(EnumName(static_cast<Fruit>(-1), kFruitNames, "Unknown"), "Unknown");
  EXPECT_EQ(EnumFromName<Fruit>("plum", kFruitNames), std::nullopt);  // exact match only
  EXPECT_EQ(EnumFromName<Fruit>("", kFruitNames), std::nullopt);
}

}  // namespace
