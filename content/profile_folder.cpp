/*
 * Chooses the folder for the player's progress, checks that it can be used and connects the
 * preferences store to a file in it. When the folder can't be used, the store gets an
 * UnsavedProfileBackend instead, and that type is what ProgressIsNotSaved later looks for.
 */
#include "content/profile_folder.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/outside_text.hpp"
#include "engine/prefs/prefs_file_backend.hpp"
#include "engine/prefs/prefs_store.hpp"

namespace content {

namespace {

// A variable set to an empty text counts as unset, so the choice falls through to the next one.
// Without an env reader the process environment is used.
const char* Read(const EnvReader& env, const char* name) {
  const char* value = env ? env(name) : std::getenv(name);
  return value && *value ? value : nullptr;
}

}  // namespace

std::filesystem::path ChooseProfileFolder(std::string_view dataFlag, const EnvReader& env) {
  if (!dataFlag.empty()) return std::filesystem::path(dataFlag);
  if (const char* data = Read(env, "HOLDLINE_DATA")) return data;
  // A relative path here is ignored, as the XDG base directory rules ask, and HOME is tried next.
  if (const char* xdg = Read(env, "XDG_DATA_HOME"); xdg && std::filesystem::path(xdg).is_absolute())
    return std::filesystem::path(xdg) / "holdline";
  if (const char* home = Read(env, "HOME"))
    return std::filesystem::path(home) / ".local" / "share" / "holdline";
  // Relative, so it lands in the working directory.
  return "holdline-data";
}

std::filesystem::path ProfileStoreFile(const std::filesystem::path& folder) {
  return folder / "profile.json";
}

// An empty result means the folder can be used. Asking has a side effect: the folder and its
// parents are created if they don't exist.
std::string ProfileFolderProblem(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return ec.message();
  // Making new files in a folder takes both write and search permission on it.
  if (!std::filesystem::is_directory(folder, ec)) return "not a folder";
  // A folder that cannot take the store's temporary file loses every save: found now, not later.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
  return {};
}

std::unique_ptr<engine::PrefsBackend> OpenProfileBackend(const std::filesystem::path& folder) {
  if (const std::string problem = ProfileFolderProblem(folder); !problem.empty()) {
    engine::log::Error("Profile: cannot use the data folder '" + engine::OutsideText(folder.string(), 200) +
                       "' (" + problem + "); progress is not being saved");
    return nullptr;
  }
  return std::make_unique<engine::FilePrefsBackend>(ProfileStoreFile(folder));
}

bool OpenProfile(engine::PrefsStore& store, const std::filesystem::path& folder) {
  std::unique_ptr<engine::PrefsBackend> backend = OpenProfileBackend(folder);
  const bool opened = backend != nullptr;
  if (!opened) backend = std::make_unique<UnsavedProfileBackend>(ProfileFolderProblem(folder));
  store.UseBackend(std::move(backend));
  // On false the store still has a backend and can be used.
  return opened;
}

// Without a current engine the answer is false.
bool ProgressIsNotSaved() {
  engine::Engine* engine = engine::Engine::Current();
  return engine && dynamic_cast<const UnsavedProfileBackend*>(&engine->System<engine::PrefsStore>().backend());
}

}  // namespace content
