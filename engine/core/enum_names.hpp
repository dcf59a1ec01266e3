// The names of an enum's values as one table, in declaration order (values from 0, no gaps):
//   constexpr std::array<const char*, 3> kNames = {"A", "B", "C"};
//   EnumName(value, kNames), EnumFromName<E>("B", kNames)
// A value is named in one place, and the lookup both ways reads the same table.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

// The value's name, or unknown for a value outside the table.
template <class E, std::size_t N>
constexpr const char* EnumName(E value, const std::array<const char*, N>& names, const char* unknown = "?") {
  const auto i = static_cast<std::size_t>(value);
  return i < N ? names[i] : unknown;
}

// The value with this name (exact match), or nothing.
template <class E, std::size_t N>
constexpr std::optional<E> EnumFromName(std::string_view name, const std::array<const char*, N>& names) {
  for (std::size_t i = 0; i < N; ++i)
    if (name == names[i]) return static_cast<E>(i);
  return std::nullopt;
}

}  // namespace engine
