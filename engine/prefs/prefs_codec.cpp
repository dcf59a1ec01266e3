/*
 * Turns the store's map into one JSON object and back. Values are grouped by type into "ints",
 * "floats" and "strings", so the section, not the look of a number, decides the type on reading.
 * Decoding is strict: one bad value, unknown member or repeated key fails the whole text, with the
 * reason in error.
 */
#include "engine/prefs/prefs_codec.hpp"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/outside_text.hpp"

namespace engine {

namespace {

using nlohmann::json;

constexpr int kFormat = 1;

// JSON has no literal for NaN or the infinities, so these travel as strings. Other floats widen to
// double, which is exact, so the same float comes back.
json FloatToJson(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0.0f ? "Infinity" : "-Infinity";
  return static_cast<double>(v);
}

bool FloatFromJson(const json& j, float& out) {
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    if (s == "NaN")
      out = std::numeric_limits<float>::quiet_NaN();
    else if (s == "Infinity")
      out = std::numeric_limits<float>::infinity();
    else if (s == "-Infinity")
      out = -std::numeric_limits<float>::infinity();
    else
      return false;
    return true;
  }
  if (!j.is_number()) return false;
  const double d = j.get<double>();
  // Checked before the cast, because a double beyond float's range has no defined result there:
  // 1e39 is refused, not turned into infinity.
  if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

bool IntFromJson(const json& j, std::int32_t& out) {
  // The parser holds non-negative integers as unsigned, so they are tested at full width first.
  // 2147483647 passes and 2147483648 is refused; read as signed, 18446744073709551615 would wrap
  // to -1 and be accepted.
  if (j.is_number_unsigned()) {
    const auto u = j.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
    out = static_cast<std::int32_t>(u);
    return true;
  }
  // Numbers written with a fraction or exponent are refused, even 5.0.
  if (!j.is_number_integer()) return false;
  const auto i = j.get<std::int64_t>();
  if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max())
    return false;
  out = static_cast<std::int32_t>(i);
  return true;
}

}  // namespace

std::string EncodePrefs(const PrefsMap& values) {
  json ints = json::object(), floats = json::object(), strings = json::object();
  for (const auto& [key, value] : values) {
    if (const auto* i = std::get_if<std::int32_t>(&value))
      ints[key] = *i;
    else if (const auto* f = std::get_if<float>(&value))
      floats[key] = FloatToJson(*f);
    else
      strings[key] = std::get<std::string>(value);
  }
  json root = json::object();
  root["format"] = kFormat;
  root["ints"] = std::move(ints);
  root["floats"] = std::move(floats);
  root["strings"] = std::move(strings);
  // The store only holds valid UTF-8; replace is a last guard that never throws.
  return root.dump(-1, ' ', false, json::error_handler_t::replace);
}

namespace {

// Reads the whole text into out; on failure out holds whatever was read so far.
bool DecodeInto(std::string_view text, PrefsMap& out, std::string& error) {
  // With exceptions switched off, a syntax error comes back as a discarded value, tested next.
  const json root = json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded()) {
    error = "not valid JSON";
    return false;
  }
  if (!root.is_object()) {
    error = "not a JSON object";
    return false;
  }
  const auto format = root.find("format");
  if (format == root.end() || !format->is_number_integer() || format->get<std::int64_t>() != kFormat) {
    error = "unknown format";
    return false;
  }
  // Only sections that are present are read, so a missing one counts as empty.
  for (const auto& [name, section] : root.items()) {
    if (name == "format") continue;
    if (name != "ints" && name != "floats" && name != "strings") {
      error = "unexpected member " + QuotedOutsideText(name);
      return false;
    }
    if (!section.is_object()) {
      error = QuotedOutsideText(name) + " is not an object";
      return false;
    }
    for (const auto& [key, value] : section.items()) {
      PrefsValue parsed;
      bool ok = false;
      if (name == "ints") {
        std::int32_t i = 0;
        ok = IntFromJson(value, i);
        parsed = i;
      } else if (name == "floats") {
        float f = 0.0f;
        ok = FloatFromJson(value, f);
        parsed = f;
      } else if (value.is_string()) {
        ok = true;
        parsed = value.get<std::string>();
      }
      if (!ok) {
        error = "bad value of " + QuotedOutsideText(key) + " in \"" + name + "\"";
        return false;
      }
      // Catches a key that sits in two sections, such as "volume" in both "ints" and "floats",
      // since the map can hold just one value for it.
      if (!out.emplace(key, std::move(parsed)).second) {
        error = "key " + QuotedOutsideText(key) + " is stored twice";
        return false;
      }
    }
  }
  return true;
}

}  // namespace

// Decodes into a separate map, so on failure out is left empty rather than half filled; its
// earlier content is gone either way.
bool DecodePrefs(std::string_view text, PrefsMap& out, std::string& error) {
  out.clear();
  PrefsMap read;
  if (!DecodeInto(text, read, error)) return false;
  out = std::move(read);
  return true;
}

}  // namespace engine
