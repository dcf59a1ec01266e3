/*
 * Forwards each call to the PrefsStore of whichever engine Engine::Get() returns at that moment.
 * No values and no store pointer are kept here, so defaults, type checks and saving are the
 * store's work.
 */
#include "engine/prefs/prefs.hpp"

#include "engine/core/engine.hpp"
#include "engine/prefs/prefs_store.hpp"

namespace engine {

// Looked up anew on each call, so no reference outlives its engine here.
PrefsStore& Prefs::Store() { return Engine::Get().System<PrefsStore>(); }

std::int32_t Prefs::GetInt(std::string_view key, std::int32_t defaultValue) {
  return Store().GetInt(key, defaultValue);
}
void Prefs::SetInt(std::string_view key, std::int32_t value) { Store().SetInt(key, value); }
float Prefs::GetFloat(std::string_view key, float defaultValue) {
  return Store().GetFloat(key, defaultValue);
}
void Prefs::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
// Returns a string of the caller's own, so defaultValue may be a temporary.
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Store().GetString(key, defaultValue);
}
void Prefs::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
bool Prefs::HasKey(std::string_view key) { return Store().HasKey(key); }
void Prefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void Prefs::DeleteAll() { Store().DeleteAll(); }
bool Prefs::Save() { return Store().Save(); }
void Prefs::UseFile(const std::filesystem::path& path) { Store().UseFile(path); }

}  // namespace engine
