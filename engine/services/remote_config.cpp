/*
 * Keeps config defaults in a list searched by key, logs each registration, and reports completion
 * through the main-thread queue instead of calling back directly.
 */
#include "engine/services/remote_config.hpp"

#include "engine/services/services.hpp"

namespace engine {

RemoteConfig& RemoteConfig::DefaultInstance() { return Services::Get().remoteConfig(); }

void LocalRemoteConfig::SetDefaultsAsync(ConfigDefaults defaults, std::function<void()> done) {
  ServiceArgs map = ServiceArgs::object();
  // Copies the values for the log; this must come before the next loop, which moves them into
  // values_.
  for (const auto& [key, value] : defaults) std::visit([&map, &k = key](const auto& v) { map[k] = v; }, value);
  ctx_.log.Record("remoteConfig", "SetDefaultsAsync", {{"defaults", std::move(map)}});
  for (auto& [key, value] : defaults) {
    bool replaced = false;
    for (auto& [k, v] : values_)
      if (k == key) {
        v = value;
        replaced = true;
      }
    // New keys go at the end; replaced ones keep their place.
    if (!replaced) values_.emplace_back(key, std::move(value));
  }
  if (done) ctx_.queue.Post(std::move(done), delayFrames_);
}

std::optional<ConfigValue> LocalRemoteConfig::GetValue(std::string_view key) const {
  for (const auto& [k, v] : values_)
    if (k == key) return v;
  return std::nullopt;
}

}  // namespace engine
