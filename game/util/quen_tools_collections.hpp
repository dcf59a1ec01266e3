// The toolkit's collection helpers and the deep copy through XML.
#pragma once

#include <algorithm>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/util/xml_serializer.hpp"

namespace TarnwickUtils::QuenTools {

// A refused argument: what() is the message, paramName() the argument it names.
class ArgumentError : public std::invalid_argument {
 public:
  ArgumentError(const std::string& message, std::string paramName)
      : std::invalid_argument(message), paramName_(std::move(paramName)) {}
  const std::string& paramName() const { return paramName_; }

 private:
  std::string paramName_;
};

template <class Map>
concept Dictionary = requires {
  typename Map::key_type;
  typename Map::mapped_type;
};

// arrayInitial followed by arrayToAppend, as a new array; a null arrayToAppend is refused.
template <class T>
std::vector<T> Append(std::span<const T> arrayInitial, const std::vector<T>* arrayToAppend) {
  if (!arrayToAppend) throw ArgumentError("The appended object cannot be null", "arrayToAppend");
  std::vector<T> out(arrayInitial.begin(), arrayInitial.end());
  out.insert(out.end(), arrayToAppend->begin(), arrayToAppend->end());
  return out;
}
template <class T>
std::vector<T> Append(const std::vector<T>& arrayInitial, const std::vector<T>* arrayToAppend) {
  return Append(std::span<const T>(arrayInitial), arrayToAppend);
}

template <class List>
requires(!Dictionary<List>) auto ToArray(const List& list) {
  return std::vector<typename List::value_type>(list.begin(), list.end());
}
template <class Array>
auto ToList(const Array& array) {
  return std::vector<typename Array::value_type>(std::begin(array), std::end(array));
}
template <class List>
void Reverse(List& list) {
  std::reverse(list.begin(), list.end());
}

// The keys, in the dictionary's order.
template <Dictionary Map>
std::vector<typename Map::key_type> GetKeys(const Map& dict) {
  std::vector<typename Map::key_type> keys;
  keys.reserve(dict.size());
  for (const auto& [key, value] : dict) keys.push_back(key);
  return keys;
}
// The values, in the dictionary's order.
template <Dictionary Map>
std::vector<typename Map::mapped_type> ToArray(const Map& dict) {
  std::vector<typename Map::mapped_type> values;
  values.reserve(dict.size());
  for (const auto& [key, value] : dict) values.push_back(value);
  return values;
}
// Copies the values in order into array, stopping after arrayLength values (or when it is full).
template <Dictionary Map>
void CopyTo(const Map& dict, std::span<typename Map::mapped_type> array, int arrayLength) {
  std::size_t i = 0;
  for (const auto& [key, value] : dict) {
    if (static_cast<int>(i) >= arrayLength || i >= array.size()) break;
    array[i++] = value;
  }
}

// A deep copy made by writing source as XML in memory and reading it back. Types that do not
// declare their fields (see xml_serializer.hpp) are refused; a null source gives nullopt.
template <class T>
std::optional<T> CloneObject(const T* source) {
  if constexpr (!holdline::xml::Serializable<T>) {
    throw ArgumentError("The type must be serializable.", "source");
  } else {
    if (!source) return std::nullopt;
    const std::string document = holdline::xml::Serialize(*source);
    return holdline::xml::Deserialize<T>(document);
  }
}

}  // namespace TarnwickUtils::QuenTools
