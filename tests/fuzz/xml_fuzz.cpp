// The XML reader: any text is one element or nothing, and what it reads writes back to text that
// reads the same.
#include "game/util/xml_document.hpp"
#include "tests/fuzz/fuzz_input.hpp"

namespace {

bool Same(const holdline::xml::Node& a, const holdline::xml::Node& b) {
  if (a.name != b.name || a.children.size() != b.children.size()) return false;
  if (a.children.empty() && a.text != b.text) return false;
  for (std::size_t i = 0; i < a.children.size(); ++i)
    if (!Same(a.children[i], b.children[i])) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto root = holdline::xml::Parse(holdline::fuzz::Text(data, size));
  if (!root) return 0;
  const auto again = holdline::xml::Parse(holdline::xml::Write(*root));
  HOLDLINE_FUZZ_CHECK(again && Same(*root, *again));
  return 0;
}
