// A small XML tree with a writer and a reader for the subset the serialiser produces: elements,
// text and the five standard entities (a declaration and comments are skipped when reading).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace holdline::xml {

struct Node {
  std::string name;
  std::string text;  // read only for elements without children
  std::vector<Node> children;

  // The first child of that name, or null.
  const Node* Child(std::string_view childName) const;
};

// Compact text (no indentation), so that leaf text is kept exactly.
std::string Write(const Node& root);
// The root element, or nullopt for text that is not one well-formed element.
std::optional<Node> Parse(std::string_view text);

}  // namespace holdline::xml
