// The text form of the whole store, shared by every back end (a file, the browser's local storage):
//   {"format":1,"ints":{"key":3},"floats":{"key":0.5},"strings":{"key":"text"}}
// Floats that JSON cannot hold are written as the strings "NaN", "Infinity" and "-Infinity".
#pragma once

#include <string>
#include <string_view>

#include "engine/prefs/prefs_value.hpp"

namespace engine {

// Compact JSON of the store; keys and strings must be valid UTF-8 (the store repairs them on set).
std::string EncodePrefs(const PrefsMap& values);

// Parses text written by EncodePrefs. On failure returns false, leaves out empty and says why in
// error; anything not exactly of this form counts as damaged.
bool DecodePrefs(std::string_view text, PrefsMap& out, std::string& error);

}  // namespace engine
