// Typed access to the persistent key-value store, without state of its own: booleans as 1/0
// integers; vectors, colours, rotations, lists and plain records as compact JSON text whose
// members come in a fixed order; one named property per economy value. Nothing is cached: every
// call reads or writes the engine store (engine::Prefs).
//
// A record becomes storable (SetObject/GetObject, or as a list element) by listing its fields with
// DOVRANE_SERIALISABLE inside the struct:
//   struct Save { int level = 0; float best = 0; DOVRANE_SERIALISABLE(Save, level, best) };
// Members are written in the listed order; members missing from stored text read back as the
// record's defaults. Numbers, strings and booleans are storable as list elements as they are.
//
// Stored text that is not valid JSON for the type logs one warning and reads as the default.
#pragma once

#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/math.hpp"

#define DOVRANE_SERIALISABLE(Type, ...)                                                         \
  friend void to_json(nlohmann::ordered_json& nlohmann_json_j, const Type& nlohmann_json_t) {   \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                    \
  }                                                                                             \
  friend void from_json(const nlohmann::ordered_json& nlohmann_json_j, Type& nlohmann_json_t) { \
    if (!nlohmann_json_j.is_object()) throw std::invalid_argument("a record is stored as an object"); \
    const Type nlohmann_json_default_obj{};                                                     \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(DOVRANE_FROM_MEMBER, __VA_ARGS__))                 \
  }

// One member read back: missing reads as the default; a number its type cannot hold is refused
// before the library converts it (a float-to-int conversion out of range is undefined).
#define DOVRANE_FROM_MEMBER(v1)                                                                \
  if (const auto nlohmann_json_it = nlohmann_json_j.find(#v1); nlohmann_json_it != nlohmann_json_j.end()) { \
    ::Dovrane::detail::RequireFits<decltype(nlohmann_json_t.v1)>(*nlohmann_json_it);           \
    nlohmann_json_it->get_to(nlohmann_json_t.v1);                                              \
  } else {                                                                                     \
    nlohmann_json_t.v1 = nlohmann_json_default_obj.v1;                                         \
  }

namespace Dovrane::detail {

using Json = nlohmann::ordered_json;

// Whether every number in j fits the type it will be converted to. Types other than numbers and
// vectors of them are left to the library's own checks (which throw, never convert blindly).
template <class T>
struct NumberFit {
  static bool Fits(const Json&) { return true; }
};

template <class T>
  requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
struct NumberFit<T> {
  static bool Fits(const Json& j) {
    using Limits = std::numeric_limits<T>;
    if (j.is_number_float()) {
      const double d = j.get<double>();
      if (!std::isfinite(d)) return false;
      if constexpr (std::is_floating_point_v<T>) {
        return std::abs(d) <= static_cast<double>(Limits::max());
      } else {
        // Truncation towards zero must land inside T: -2^digits < d < 2^digits (signed).
        const double top = std::ldexp(1.0, Limits::digits);
        return Limits::is_signed ? d > -top - 1.0 && d < top : d > -1.0 && d < top;
      }
    }
    if constexpr (std::is_integral_v<T>) {
      if (j.is_number_unsigned()) return j.get<std::uint64_t>() <= static_cast<std::uint64_t>(Limits::max());
      if (j.is_number_integer()) {
        const auto i = j.get<std::int64_t>();
        if constexpr (Limits::is_signed)
          return i >= static_cast<std::int64_t>(Limits::lowest()) && i <= static_cast<std::int64_t>(Limits::max());
        else
          return i >= 0 && static_cast<std::uint64_t>(i) <= static_cast<std::uint64_t>(Limits::max());
      }
    }
    return true;
  }
};

template <class E>
struct NumberFit<std::vector<E>> {
  static bool Fits(const Json& j) {
    if (!j.is_array()) return true;
    for (const auto& e : j)
      if (!NumberFit<E>::Fits(e)) return false;
    return true;
  }
};

// Throws (as the library does for a wrong type) when j holds a number T cannot take.
template <class T>
void RequireFits(const Json& j) {
  if (!NumberFit<std::remove_cvref_t<T>>::Fits(j)) throw std::out_of_range("a stored number does not fit its type");
}

}  // namespace Dovrane::detail

namespace Dovrane {

class ExtendedPrefs {
 public:
  using Json = nlohmann::ordered_json;

  // The envelope of a stored list: {"list":[...]}.
  template <class T>
  struct ListWrapper {
    std::vector<T> list;  // empty when constructed

    friend void to_json(Json& j, const ListWrapper& w) {
      j = Json::object();
      j["list"] = w.list;
    }
    friend void from_json(const Json& j, ListWrapper& w) {
      const Json& list = j.at("list");
      detail::RequireFits<std::vector<T>>(list);
      list.get_to(w.list);
    }
  };

  // Stored as the integer 1 or 0; reads true only for exactly 1.
  static bool GetBool(std::string_view key);
  static bool GetBool(std::string_view key, bool defaultValue);
  static void SetBool(std::string_view key, bool value);

  // Absent keys read as the zero vector, unless a default is given.
  static engine::Vec2 GetVector2(std::string_view key);
  static engine::Vec2 GetVector2(std::string_view key, engine::Vec2 defaultValue);
  static void SetVector2(std::string_view key, engine::Vec2 value);
  static engine::Vec3 GetVector3(std::string_view key);
  static engine::Vec3 GetVector3(std::string_view key, engine::Vec3 defaultValue);
  static void SetVector3(std::string_view key, engine::Vec3 value);
  static engine::Vec4 GetVector4(std::string_view key);
  static engine::Vec4 GetVector4(std::string_view key, engine::Vec4 defaultValue);
  static void SetVector4(std::string_view key, engine::Vec4 value);

  // An absent key reads as transparent black (0, 0, 0, 0), unless a default is given.
  static engine::Color GetColor(std::string_view key);
  static engine::Color GetColor(std::string_view key, engine::Color defaultValue);
  static void SetColor(std::string_view key, engine::Color value);

  // An absent key reads as the identity, unless a default is given. Components are stored raw,
  // without normalising.
  static engine::Quat GetQuaternion(std::string_view key);
  static engine::Quat GetQuaternion(std::string_view key, engine::Quat defaultValue);
  static void SetQuaternion(std::string_view key, engine::Quat value);

  // A new list parsed from the store (or from the default); changing it stores nothing.
  template <class T>
  static std::vector<T> GetList(std::string_view key) {
    const ListWrapper<T> wrapper;
    return Get(key, &wrapper).value_or(wrapper).list;
  }
  template <class T>
  static std::vector<T> GetList(std::string_view key, const std::vector<T>& defaultValue) {
    ListWrapper<T> wrapper;
    wrapper.list = defaultValue;
    return Get(key, &wrapper).value_or(wrapper).list;
  }
  template <class T>
  static void SetList(std::string_view key, const std::vector<T>& value) {
    ListWrapper<T> wrapper;
    wrapper.list = value;
    Set(key, wrapper);
  }

  // A new object parsed from the store, or null when the key is absent (or a copy of the default).
  template <class T>
  static std::shared_ptr<T> GetObject(std::string_view key) {
    return Share(Get<T>(key, nullptr));
  }
  template <class T>
  static std::shared_ptr<T> GetObject(std::string_view key, const T& defaultValue) {
    return Share(Get(key, &defaultValue));
  }
  template <class T>
  static void SetObject(std::string_view key, const T& value) {
    Set(key, value);
  }

  // The economy values; each reads 0 while its key is absent.
  static int TotalBus();
  static void SetTotalBus(int value);
  static int CurrentCapacity();
  static void SetCurrentCapacity(int value);
  static float CurrentSpeed();  // the only float among them
  static void SetCurrentSpeed(float value);
  static int SpeedPrice();
  static void SetSpeedPrice(int value);
  static int CapacityPrice();
  static void SetCapacityPrice(int value);
  static int BusPrice();
  static void SetBusPrice(int value);
  static int Coins();
  static void SetCoins(int value);
  static int Seats();
  static void SetSeats(int value);
  static int Income();
  static void SetIncome(int value);
  static int IncomePrice();
  static void SetIncomePrice(int value);

 private:
  // Reads the key as text, with the serialised default (empty for no default) as the text when
  // absent, and parses it. Empty text or JSON null is no object; bad text warns and gives a copy
  // of the default.
  template <class T>
  static std::optional<T> Get(std::string_view key, const T* defaultValue) {
    const std::string fallback = defaultValue ? Json(*defaultValue).dump() : std::string();
    const std::string text = ReadText(key, fallback);
    if (text.empty()) return std::nullopt;
    try {
      const Json parsed = Json::parse(text);
      if (parsed.is_null()) return std::nullopt;
      detail::RequireFits<T>(parsed);
      return parsed.get<T>();
    } catch (const std::exception&) {
      WarnUnreadable(key);
      return defaultValue ? std::optional<T>(*defaultValue) : std::nullopt;
    }
  }
  template <class T>
  static void Set(std::string_view key, const T& value) {
    WriteText(key, Json(value).dump());
  }
  template <class T>
  static std::shared_ptr<T> Share(std::optional<T>&& value) {
    return value ? std::make_shared<T>(std::move(*value)) : nullptr;
  }

  static std::string ReadText(std::string_view key, const std::string& fallback);
  static void WriteText(std::string_view key, const std::string& text);
  static void WarnUnreadable(std::string_view key);
};

}  // namespace Dovrane
