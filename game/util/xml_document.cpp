/*
 * Writes and reads a small XML subset made of nested elements with text, without attributes. Write
 * emits a declaration and then recurses through the tree, escaping text on the way. Parse runs a
 * recursive-descent Parser over the input with a single forward cursor; a failure at any level
 * passes up through the calls and yields an empty optional, never a partial tree.
 */
#include "game/util/xml_document.hpp"

#include <cctype>

namespace holdline::xml {

namespace {

// Handles each source character once, so the ampersands it adds are not escaped again.
void Escape(std::string_view text, std::string& out) {
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
        break;
    }
  }
}

void WriteNode(const Node& node, std::string& out) {
  out += '<';
  // Names go out unescaped, so they must already be valid element names.
  out += node.name;
  out += '>';
  // A node with children writes only those; its own text is left out.
  if (node.children.empty()) Escape(node.text, out);
  for (const Node& child : node.children) WriteNode(child, out);
  out += "</";
  out += node.name;
  out += '>';
}

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  std::optional<Node> Document() {
    SkipMisc();
    Node root;
    if (!Element(root, 0)) return std::nullopt;
    SkipMisc();
    // Anything but whitespace, declarations and comments after the root, such as a second root
    // element, rejects the document.
    if (at_ != text_.size()) return std::nullopt;
    return root;
  }

 private:
  // Bounds the recursion of Element so that deeply nested input fails instead of exhausting the
  // stack. The root counts as depth 0.
  static constexpr int kMaxDepth = 256;

  // substr requires at_ to be no greater than the text's size, which every advance of the cursor
  // keeps. Near the end the shorter piece simply compares unequal.
  bool Starts(std::string_view s) const { return text_.substr(at_, s.size()) == s; }
  void SkipSpace() {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
  }
  // Whitespace, a declaration and comments.
  void SkipMisc() {
    for (;;) {
      SkipSpace();
      if (Starts("<?")) {
        const std::size_t end = text_.find("?>", at_);
        // An unterminated declaration consumes the rest of the input, so before the root the parse
        // then fails for lack of an element.
        at_ = end == std::string_view::npos ? text_.size() : end + 2;
      } else if (Starts("<!--")) {
        const std::size_t end = text_.find("-->", at_);
        at_ = end == std::string_view::npos ? text_.size() : end + 3;
      } else {
        return;
      }
    }
  }
  bool Name(std::string& out) {
    const std::size_t start = at_;
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == ':')
        ++at_;
      else
        break;
    }
    out.assign(text_.substr(start, at_ - start));
    // An empty name means that no allowed character stood at the cursor, and the callers reject
    // that.
    return !out.empty();
  }
  bool Entity(std::string& out) {
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    for (const auto& [entity, c] : kEntities) {
      if (Starts(entity)) {
        out += c;
        at_ += entity.size();
        return true;
      }
    }
    // Other references, numeric ones such as &#65; included, make the whole parse fail.
    return false;
  }
  bool Element(Node& node, int depth) {
    if (depth > kMaxDepth || !Starts("<")) return false;
    ++at_;
    if (!Name(node.name)) return false;
    SkipSpace();
    if (Starts("/>")) {
      at_ += 2;
      return true;
    }
    if (!Starts(">")) return false;  // attributes are not part of this subset
    ++at_;
    std::string text;
    for (;;) {
      if (at_ >= text_.size()) return false;
      // The closing tag and the comment are tested before the plain "<" below, which would match
      // them too.
      if (Starts("</")) {
        at_ += 2;
        std::string closing;
        if (!Name(closing) || closing != node.name) return false;
        SkipSpace();
        if (!Starts(">")) return false;
        ++at_;
        // Text is kept only for an element without children, so indentation between child elements
        // vanishes, while whitespace inside a leaf's text remains.
        if (node.children.empty()) node.text = std::move(text);
        return true;
      }
      if (Starts("<!--")) {
        SkipMisc();
        continue;
      }
      if (Starts("<")) {
        Node child;
        if (!Element(child, depth + 1)) return false;
        node.children.push_back(std::move(child));
        continue;
      }
      if (text_[at_] == '&') {
        if (!Entity(text)) return false;
        continue;
      }
      text += text_[at_++];
    }
  }

  // A view of the caller's text, which must outlive the parser; parsed nodes hold their own
  // copies.
  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

// Returns the first match among direct children. The pointer refers into the children vector, so
// changing that vector can invalidate it.
const Node* Node::Child(std::string_view childName) const {
  for (const Node& c : children)
    if (c.name == childName) return &c;
  return nullptr;
}

std::string Write(const Node& root) {
  std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
  WriteNode(root, out);
  return out;
}

std::optional<Node> Parse(std::string_view text) { return Parser(text).Document(); }

}  // namespace holdline::xml
