// What the store holds: string keys, each with one 32-bit integer, 32-bit float or string.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace engine {

using PrefsValue = std::variant<std::int32_t, float, std::string>;
// Ordered, so the stored text comes out the same for the same contents.
using PrefsMap = std::map<std::string, PrefsValue, std::less<>>;

}  // namespace engine
