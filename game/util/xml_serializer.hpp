// Writes and reads plain records as XML. A record opts in by declaring its fields, in order:
//
//   struct Settings {
//     int level = 0;
//     std::string name;
//     std::vector<float> speeds;
//     template <class Fields> void XmlFields(Fields& f) { f("level", level); f("name", name); f("speeds",
//     speeds); }
//   };
//
// Fields may be bools, numbers, enumerations (as their numbers), strings, vectors of fields and
// other declared records. Reading leaves a field that the document lacks at its default.
#pragma once

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "game/util/float_text.hpp"
#include "game/util/xml_document.hpp"

namespace holdline::xml {

class Writer;
class Reader;

template <class T>
concept Serializable = std::is_default_constructible_v<T> && requires(T& t, Writer& w, Reader& r) {
  t.XmlFields(w);
  t.XmlFields(r);
};

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class>
inline constexpr bool kUnsupported = false;
}  // namespace detail

template <class V>
Node ToNode(std::string name, const V& value);
template <class V>
void FromNode(const Node& node, V& value);

class Writer {
 public:
  explicit Writer(Node& node) : node_(node) {}
  template <class V>
  void operator()(const char* name, const V& value) {
    node_.children.push_back(ToNode(name, value));
  }

 private:
  Node& node_;
};

class Reader {
 public:
  explicit Reader(const Node& node) : node_(node) {}
  template <class V>
  void operator()(const char* name, V& value) {
    if (const Node* child = node_.Child(name)) FromNode(*child, value);
  }

 private:
  const Node& node_;
};

template <class V>
Node ToNode(std::string name, const V& value) {
  Node node{std::move(name), {}, {}};
  if constexpr (std::is_same_v<V, bool>) {
    node.text = value ? "true" : "false";
  } else if constexpr (std::is_enum_v<V>) {
    node.text = std::to_string(static_cast<std::underlying_type_t<V>>(value));
  } else if constexpr (std::is_integral_v<V>) {
    node.text = std::to_string(value);
  } else if constexpr (std::is_same_v<V, float>) {
    node.text = ShortestText(value);
  } else if constexpr (std::is_floating_point_v<V>) {
    char buffer[40];
    std::snprintf(buffer, sizeof(buffer), "%.17g", static_cast<double>(value));
    node.text = buffer;
  } else if constexpr (std::is_same_v<V, std::string>) {
    node.text = value;
  } else if constexpr (detail::IsVector<V>::value) {
    for (const auto& item : value) node.children.push_back(ToNode("item", item));
  } else if constexpr (Serializable<V>) {
    Writer writer(node);
    const_cast<V&>(value).XmlFields(writer);  // the writer only reads the fields
  } else {
    static_assert(detail::kUnsupported<V>, "this field type cannot be written as XML");
  }
  return node;
}

template <class V>
void FromNode(const Node& node, V& value) {
  const std::string& text = node.text;
  if constexpr (std::is_same_v<V, bool>) {
    value = text == "true" || text == "1";
  } else if constexpr (std::is_enum_v<V>) {
    std::underlying_type_t<V> raw{};
    std::from_chars(text.data(), text.data() + text.size(), raw);
    value = static_cast<V>(raw);
  } else if constexpr (std::is_integral_v<V>) {
    std::from_chars(text.data(), text.data() + text.size(), value);
  } else if constexpr (std::is_same_v<V, float>) {
    value = std::strtof(text.c_str(), nullptr);  // straight to float: no double rounding
  } else if constexpr (std::is_floating_point_v<V>) {
    value = static_cast<V>(std::strtod(text.c_str(), nullptr));
  } else if constexpr (std::is_same_v<V, std::string>) {
    value = text;
  } else if constexpr (detail::IsVector<V>::value) {
    value.clear();
    for (const Node& child : node.children) {
      typename V::value_type item{};
      FromNode(child, item);
      value.push_back(std::move(item));
    }
  } else if constexpr (Serializable<V>) {
    Reader reader(node);
    value.XmlFields(reader);
  } else {
    static_assert(detail::kUnsupported<V>, "this field type cannot be read from XML");
  }
}

// The record as an XML document.
template <Serializable T>
std::string Serialize(const T& value) {
  return Write(ToNode("Object", value));
}

// The record a document describes, or nullopt when the text is not a document.
template <Serializable T>
std::optional<T> Deserialize(std::string_view text) {
  std::optional<Node> root = Parse(text);
  if (!root) return std::nullopt;
  T value{};
  FromNode(*root, value);
  return value;
}

}  // namespace holdline::xml
