// Outside text on its way into a log line: one line, of bounded length, whatever it holds.
#include "engine/core/outside_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
  std::string in;
  std::string out;
};

TEST(OutsideText, EscapesWhatCouldBreakOrForgeALine) {
  const Case cases[] = {
      {"plain key", "plain key"},
      {"two\nlines", "two\\nlines"},
      {"cr\rtab\t", "cr\\rtab\\t"},
      {"say \"hi\" \\ bye", "say \\\"hi\\\" \\\\ bye"},
      {std::string("nul\0bell\x07", 9), "nul\\x00bell\\x07"},
      {"\x1b[31mred", "\\x1B[31mred"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},   // UTF-8 stays as it is
      {"bad\xC3(", "bad\\xC3("},         // a broken sequence does not
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},  // nor a surrogate
  };
  for (const Case& c : cases) EXPECT_EQ(engine::OutsideText(c.in), c.out) << c.in;
}

TEST(OutsideText, CutsAtTheLimitAndSaysHowMuchWasLeftOut) {
  EXPECT_EQ(engine::OutsideText(std::string(200, 'k')), std::string(80, 'k') + "...(120 more bytes)");
  EXPECT_EQ(engine::OutsideText("abcdef", 3), "abc...(3 more bytes)");
  EXPECT_EQ(engine::OutsideText("abc", 3), "abc");
  // A character that does not fit whole is left out with the rest.
  EXPECT_EQ(engine::OutsideText("ab\xC3\xA9", 3), "ab...(2 more bytes)");
  EXPECT_EQ(engine::QuotedOutsideText("k\n"), "\"k\\n\"");
}

TEST(OutsideText, AHugeTextMakesAShortLine) {
  const std::string huge(2'000'000, '\n');
  EXPECT_LT(engine::OutsideText(huge).size(), 200u);
}

}  // namespace

namespace {

// Escapes count towards the limit: bytes that each need four characters still make a short line.
TEST(OutsideText, EscapesCountTowardsTheLimit) {
  const std::string bytes(100, '\x9D');
  const std::string out = engine::OutsideText(bytes);
  EXPECT_EQ(out, std::string() + [] {
    std::string s;
    for (int i = 0; i < 20; ++i) s += "\\x9D";
    return s;
  }() + "...(80 more bytes)");
}

}  // namespace
