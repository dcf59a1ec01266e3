// docs/EVENTS.md and the log's list of kinds say the same: every kind, in the same order, with the
// same fields in the same order; and its table of the store's keys names every fixed key.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "content/event_kinds.hpp"
#include "content/sound_settings.hpp"
#include "game/economy/stored_keys.hpp"

namespace {

// Reads the events page as Markdown text and compares its tables with the lists in the code.
// TableRows finds the table under a heading, Cells and Quoted cut its rows down to the names in
// backticks, and DocKinds builds the records that Differences sets against content::EventKinds().
// Rows and cells are views into the page, so the string from ReadDoc must outlive them; Quoted
// copies the names out. One test feeds Differences altered copies of the code's own list, to show
// that it notices a disagreement.
struct DocKind {
  std::string kind;
  std::vector<std::string> fields;
};

// An unreadable file gives an empty string, not an error; the first test asserts on that, so a
// wrong path is not reported as a list of missing kinds.
std::string ReadDoc() {
  std::ifstream in(HOLDLINE_EVENTS_DOC);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The `quoted` names of a table cell, in order.
std::vector<std::string> Quoted(std::string_view cell) {
  std::vector<std::string> out;
  for (std::size_t open = cell.find('`'); open != std::string_view::npos; open = cell.find('`', open)) {
    const std::size_t close = cell.find('`', open + 1);
    if (close == std::string_view::npos) break;
    out.emplace_back(cell.substr(open + 1, close - open - 1));
    // Goes on past the closing backtick, which would otherwise be taken for the opening one of the
    // next name.
    open = close + 1;
  }
  return out;
}

// The cells of a table row "| a | b | c |".
std::vector<std::string_view> Cells(std::string_view row) {
  std::vector<std::string_view> cells;
  std::size_t at = row.find('|');
  while (at != std::string_view::npos) {
    const std::size_t next = row.find('|', at + 1);
    if (next == std::string_view::npos) break;
    cells.push_back(row.substr(at + 1, next - at - 1));
    // The bar that ends one cell also starts the next. "| a | b |" gives " a " and " b ", spaces
    // kept; text after the last bar is dropped.
    at = next;
  }
  return cells;
}

// The rows of the table under the heading `heading` whose first cell names something in backticks.
std::vector<std::vector<std::string_view>> TableRows(std::string_view doc, std::string_view heading) {
  std::vector<std::vector<std::string_view>> rows;
  std::size_t at = doc.find(heading);
  if (at == std::string_view::npos) return rows;
  at = doc.find('\n', at);
  // `at` is the newline before the line to be read, so each line starts at `at + 1`.
  for (bool inTable = false; at != std::string_view::npos && at + 1 < doc.size();) {
    const std::size_t end = doc.find('\n', at + 1);
    const std::string_view line = doc.substr(at + 1, (end == std::string_view::npos ? doc.size() : end) - at - 1);
    // Moved on before the checks below, because `continue` would otherwise read the same line
    // forever. After a last line without a newline it is npos, which ends the loop.
    at = end;
    // The next heading ends the search, so a section without a table does not borrow the table of
    // the one after it.
    if (line.starts_with("#")) break;
    if (!line.starts_with("|")) {
      // Text before the table is skipped, but the first line after it that is not a row ends it.
      if (inTable) break;
      continue;
    }
    inTable = true;
    const auto cells = Cells(line);
    // The header and the dashes below it fall away here if their first cell has no backtick.
    if (!cells.empty() && cells[0].find('`') != std::string_view::npos) rows.push_back(cells);
  }
  return rows;
}

std::vector<DocKind> DocKinds(std::string_view doc) {
  std::vector<DocKind> kinds;
  for (const auto& cells : TableRows(doc, "## Kinds")) {
    const auto names = Quoted(cells[0]);
    // A first cell with a lone backtick yields no name; the kind is then empty and shows up as a
    // difference instead of being skipped.
    kinds.push_back({names.empty() ? std::string() : names[0], cells.size() > 1 ? Quoted(cells[1]) : std::vector<std::string>{}});
  }
  return kinds;
}

// One line per disagreement between the page and the code's list.
std::vector<std::string> Differences(const std::vector<DocKind>& doc, std::span<const content::EventKind> code) {
  std::vector<std::string> out;
  const auto join = [](const auto& fields) {
    std::string s;
    for (const auto& f : fields) s += (s.empty() ? "" : ", ") + std::string(f);
    return "{" + s + "}";
  };
  // Rows are matched by position up to the longer list. If the page lacks the second of three
  // kinds, row 2 is reported as a mismatch and the third kind as lacking.
  for (std::size_t i = 0; i < std::max(doc.size(), code.size()); ++i) {
    if (i >= doc.size()) {
      out.push_back("the page lacks '" + std::string(code[i].kind) + "'");
      continue;
    }
    if (i >= code.size()) {
      out.push_back("the code lacks '" + doc[i].kind + "'");
      continue;
    }
    if (doc[i].kind != code[i].kind) {
      out.push_back("row " + std::to_string(i + 1) + ": the page has '" + doc[i].kind + "', the code '" +
                    std::string(code[i].kind) + "'");
      continue;
    }
    const std::vector<std::string> fields(code[i].fields.begin(), code[i].fields.end());
    if (doc[i].fields != fields)
      out.push_back("'" + doc[i].kind + "': the page has " + join(doc[i].fields) + ", the code " + join(fields));
  }
  return out;
}

TEST(EventsDoc, ListsEveryKindOfTheCodeWithItsFieldsInOrder) {
  const std::string doc = ReadDoc();
  ASSERT_FALSE(doc.empty()) << "cannot read " << HOLDLINE_EVENTS_DOC;
  const auto kinds = DocKinds(doc);
  ASSERT_FALSE(kinds.empty()) << "no table under '## Kinds'";
  // ADD_FAILURE does not stop the test, so one run lists all the differences.
  for (const std::string& line : Differences(kinds, content::EventKinds())) ADD_FAILURE() << line;
}

TEST(EventsDoc, TheComparisonNamesAMissingKindAndAFieldOutOfOrder) {
  std::vector<DocKind> doc;
  for (const content::EventKind& k : content::EventKinds())
    doc.push_back({std::string(k.kind), std::vector<std::string>(k.fields.begin(), k.fields.end())});
  ASSERT_TRUE(Differences(doc, content::EventKinds()).empty());

  auto swapped = doc;
  for (auto& k : swapped)
    if (k.kind == "zone_left") std::swap(k.fields[0], k.fields[1]);
  EXPECT_EQ(Differences(swapped, content::EventKinds()),
            std::vector<std::string>{"'zone_left': the page has {name, kind, speed, lost}, the code {kind, name, speed, lost}"});
  auto shorter = doc;
  // Dropping the last kind shifts no other row, so exactly one line is expected.
  shorter.pop_back();
  EXPECT_EQ(Differences(shorter, content::EventKinds()),
            std::vector<std::string>{"the page lacks '" + std::string(content::EventKinds().back().kind) + "'"});
}

TEST(EventsDoc, TheStoreTableNamesEveryFixedKey) {
  namespace keys = Dovrane::StoredKeys;
  const std::set<std::string> code{std::string(keys::Start),         std::string(keys::StartBus),
                                   std::string(keys::TotalBus),      std::string(keys::Seats),
                                   std::string(keys::CurrentCapacity), std::string(keys::CurrentSpeed),
                                   std::string(keys::Income),        std::string(keys::SpeedPrice),
                                   std::string(keys::CapacityPrice), std::string(keys::IncomePrice),
                                   std::string(keys::BusPrice),      std::string(keys::Coins),
                                   std::string(keys::LevelNumber),   std::string(content::kMusicOnKey),
                                   std::string(content::kEffectsOnKey)};
  const std::string page = ReadDoc();
  std::set<std::string> doc;
  // Only the first name of a row counts, and `at` throws when there is none. Both sides are sets,
  // so neither order nor repeated rows matter.
  for (const auto& cells : TableRows(page, "## The store's keys")) doc.insert(Quoted(cells[0]).at(0));
  EXPECT_EQ(doc, code);
}

// The worked example of the keys made from scene names is what the key functions make.
TEST(EventsDoc, ThePayZoneKeysOfTheExampleAreTheOnesTheGameMakes) {
  namespace keys = Dovrane::StoredKeys;
  const std::string doc = ReadDoc();
  for (const std::string& key :
       {keys::PayZoneSeeded("L02Shortcut"), keys::PayZoneUnlocked("L02Shortcut"),
        keys::TrackPayZoneOwed("L02Shortcut", "PayZoneL02Shortcut"), keys::PayZoneUnlocked("L03World"),
        keys::WorldPayZoneOwed("PayZoneL03World"), keys::TrackManagerUnlocked("Tracks2")})
    EXPECT_NE(doc.find("`" + key + "`"), std::string::npos) << key;
}

}  // namespace
