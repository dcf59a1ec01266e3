/*
 * Walks the direct children in order and builds each name by text replacement. The pattern is not
 * a printf format, so other percent sequences pass through unchanged.
 */
#include "game/util/child_rename.hpp"
#include "engine/core/engine.hpp"

namespace {

// The search resumes behind the inserted text, so a replacement that contained the pattern would
// not loop forever.
std::string ReplaceAll(std::string text, std::string_view pattern, const std::string& with) {
  for (std::size_t at = text.find(pattern); at != std::string::npos;
       at = text.find(pattern, at + with.size()))
    text.replace(at, pattern.size(), with);
  return text;
}

// Pads but never cuts: at width 2, 7 gives "07" and 123 stays "123".
std::string Padded(int n, std::size_t width) {
  std::string digits = std::to_string(n);
  return digits.size() < width ? std::string(width - digits.size(), '0') + digits : digits;
}

}  // namespace

void ChildRename::RenameAll() {
  const auto& children = transform().children();
  for (std::size_t i = 0; i < children.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    switch (zeros) {
      case Zeros::Non_Zero:
        s = ReplaceAll(Name, "%d", Padded(n, 1));
        break;
      case Zeros::One_Zero:
        s = ReplaceAll(Name, "%d", Padded(n, 2));
        break;
      case Zeros::Two_Zero:
        s = ReplaceAll(Name, "%d", Padded(n, 3));
        break;
      default:
        break;
    }
    children[i]->gameObject().SetName(s);
  }
}
