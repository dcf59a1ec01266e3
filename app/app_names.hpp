// The game's own names, handed to the engine, which has none: the window's title, the prefix of
// the environment variables of the outside services, and the local-storage key of the web
// build's profile. The profile's folder is chosen in content (profile_folder.hpp).
#pragma once

namespace app {

inline constexpr const char* kTitle = "Holdline";
inline constexpr const char* kEnvPrefix = "HOLDLINE_";  // HOLDLINE_AD_SDK_KEY, ...
inline constexpr const char* kLocalStorageKey = "holdline.prefs";

}  // namespace app
