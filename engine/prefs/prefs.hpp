// The game's face of the persistent store: static typed access to the running engine's
// PrefsStore. Reading a key that is absent or holds another type gives the default. Changes are
// handed to the store's writer at the end of the frame; Save() writes at once and waits for it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class PrefsStore;

class Prefs {
 public:
  static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
  static void SetInt(std::string_view key, std::int32_t value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Writes pending changes now and waits until they are written; false when that failed (it is
  // retried at the end of each frame).
  static bool Save();

  // Makes the running engine's store persistent in this file (see PrefsStore::UseFile).
  static void UseFile(const std::filesystem::path& path);
  static PrefsStore& Store();
};

}  // namespace engine
