// The toolkit's collection helpers and the deep copy through XML.
#include "game/util/quen_tools_collections.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

namespace QT = TarnwickUtils::QuenTools;

TEST(QuenToolsCollections, AppendRefusesAMissingTail) {
  const std::vector<int> head{1, 2};
  const std::vector<int> tail{3};
  EXPECT_EQ(QT::Append(head, &tail), (std::vector<int>{1, 2, 3}));
  try {
    // The element type is given explicitly because a bare nullptr cannot be deduced as a pointer
    // to a vector.
    QT::Append<int>(head, nullptr);
    FAIL() << "a null tail must be refused";
  } catch (const QT::ArgumentError& e) {
    EXPECT_STREQ(e.what(), "The appended object cannot be null");
    EXPECT_EQ(e.paramName(), "arrayToAppend");
  }
}

TEST(QuenToolsCollections, CopiesReversalsAndDictionaries) {
  std::vector<int> list{1, 2, 3};
  EXPECT_EQ(QT::ToArray(list), list);
  EXPECT_EQ(QT::ToList(std::vector<int>{4, 5}), (std::vector<int>{4, 5}));
  QT::Reverse(list);
  EXPECT_EQ(list, (std::vector<int>{3, 2, 1}));

  // Inserted out of order on purpose: std::map iterates by key, so keys and values come out in the
  // order a, b, c.
  const std::map<std::string, int> dict{{"b", 2}, {"a", 1}, {"c", 3}};
  EXPECT_EQ(QT::GetKeys(dict), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(QT::ToArray(dict), (std::vector<int>{1, 2, 3}));
  std::vector<int> out(3, 0);
  // The last argument is a count, not a start index: two values are written and the third slot
  // keeps its 0.
  QT::CopyTo(dict, std::span<int>(out), 2);
  EXPECT_EQ(out, (std::vector<int>{1, 2, 0}));
  std::vector<int> small(1, 0);
  QT::CopyTo(dict, std::span<int>(small), 5);  // stops when the array is full
  EXPECT_EQ(small, std::vector<int>{1});
}

// Fancy is neither 0 nor the next number after Plain, so a value lost or replaced by an ordinal
// shows up.
enum class Kind { Plain = 0, Fancy = 7 };

struct Seat {
  int row = 0;
  std::string label;
  // Names each field once and hands it over by reference, so the same list can serve writing and
  // reading. A new member has to be added here to take part in the copy.
  template <class Fields>
  void XmlFields(Fields& f) {
    f("row", row);
    f("label", label);
  }
};

struct Layout {
  bool open = false;
  Kind kind = Kind::Plain;
  float speed = 0.0f;
  double precise = 0.0;
  long long big = 0;
  std::string name;
  std::vector<float> curve;
  // A list of records and, below, a single nested record make the copy recurse into
  // Seat::XmlFields.
  std::vector<Seat> seats;
  Seat driver;
  template <class Fields>
  void XmlFields(Fields& f) {
    f("open", open);
    f("kind", kind);
    f("speed", speed);
    f("precise", precise);
    f("big", big);
    f("name", name);
    f("curve", curve);
    f("seats", seats);
    f("driver", driver);
  }
};

// Has no XmlFields, which is what makes CloneObject refuse it.
struct Opaque {
  int hidden = 3;
};

TEST(QuenToolsClone, ADeclaredRecordCopiesDeeply) {
  Layout source;
  source.open = true;
  source.kind = Kind::Fancy;
  // Neither 0.1f nor 1/3 is exact in binary. Coming back bit for bit through text can take 9
  // significant digits for a float and 17 for a double.
  source.speed = 0.1f;
  source.precise = 1.0 / 3.0;
  // Outside the 32-bit range, so a narrower integer on the way would change it.
  source.big = -9000000000LL;
  // Holds all five characters that XML has predefined entities for, plus outer spaces that a
  // trimming reader would lose.
  source.name = "  <Bus & \"Co\" 'ltd'>  ";
  source.curve = {0.5f, 1e-7f, -3.25f};
  // The empty label checks that a record with an empty text still counts as an entry.
  source.seats = {{1, "front"}, {2, ""}};
  source.driver = {9, "me"};

  const std::optional<Layout> copy = QT::CloneObject(&source);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->open, true);
  EXPECT_EQ(copy->kind, Kind::Fancy);
  EXPECT_EQ(copy->speed, 0.1f) << "floats come back exactly";
  EXPECT_EQ(copy->precise, 1.0 / 3.0);
  EXPECT_EQ(copy->big, -9000000000LL);
  EXPECT_EQ(copy->name, source.name);
  EXPECT_EQ(copy->curve, source.curve);
  ASSERT_EQ(copy->seats.size(), 2u);
  EXPECT_EQ(copy->seats[0].label, "front");
  EXPECT_EQ(copy->seats[1].row, 2);
  EXPECT_EQ(copy->driver.label, "me");
}

TEST(QuenToolsClone, NullSourceAndUndeclaredTypes) {
  EXPECT_FALSE(QT::CloneObject<Layout>(nullptr));
  const Opaque opaque;
  try {
    QT::CloneObject(&opaque);
    FAIL() << "a type that does not declare its fields must be refused";
  } catch (const QT::ArgumentError& e) {
    EXPECT_STREQ(e.what(), "The type must be serializable.");
    EXPECT_EQ(e.paramName(), "source");
  }
  // The same null gives an empty result for Layout above, but here the undeclared type throws
  // before the pointer matters.
  EXPECT_THROW(QT::CloneObject<Opaque>(nullptr), QT::ArgumentError) << "the type is checked first";
}

TEST(XmlSerializer, ReadsWhatItWritesAndRefusesBrokenDocuments) {
  Seat seat{4, "a<b"};
  const std::string text = holdline::xml::Serialize(seat);
  EXPECT_NE(text.find("<label>a&lt;b</label>"), std::string::npos);
  EXPECT_EQ(holdline::xml::Deserialize<Seat>(text)->label, "a<b");

  // In turn: an unclosed root, a closing tag that does not match, an empty text and an unknown
  // entity. All give an empty result instead of a half-filled record.
  EXPECT_FALSE(holdline::xml::Deserialize<Seat>("<Object><row>1</row>"));
  EXPECT_FALSE(holdline::xml::Deserialize<Seat>("<Object><row>1</rows></Object>"));
  EXPECT_FALSE(holdline::xml::Deserialize<Seat>(""));
  EXPECT_FALSE(holdline::xml::Deserialize<Seat>("<Object>&bogus;</Object>"));

  // The declaration and the comment are skipped, and a self-closing <seats/> reads as an empty
  // list.
  const auto sparse = holdline::xml::Deserialize<Layout>(
      "<?xml version=\"1.0\"?><!-- hi --><Object><speed>2.5</speed><seats/></Object>");
  ASSERT_TRUE(sparse);
  EXPECT_EQ(sparse->speed, 2.5f);
  EXPECT_EQ(sparse->name, "") << "absent fields keep their defaults";
  EXPECT_TRUE(sparse->seats.empty());
}

}  // namespace
