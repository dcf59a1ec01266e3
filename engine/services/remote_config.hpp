// Remote configuration as the game uses it: local defaults only (nothing is fetched). The
// services system holds the default instance.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/services/service_context.hpp"

namespace engine {

using ConfigValue = std::variant<std::string, std::int64_t, double, bool>;
using ConfigDefaults = std::vector<std::pair<std::string, ConfigValue>>;

class RemoteConfig {
 public:
  virtual ~RemoteConfig() = default;
  // The running engine's instance (Services::Get().remoteConfig()).
  static RemoteConfig& DefaultInstance();
  // Registers the defaults, in order (a later entry with the same key wins); done runs on the
  // main thread during a later frame.
  virtual void SetDefaultsAsync(ConfigDefaults defaults, std::function<void()> done) = 0;
  // The value of a key, from the defaults.
  virtual std::optional<ConfigValue> GetValue(std::string_view key) const = 0;
};

// Records SetDefaultsAsync {"defaults":{key: value...}}.
class LocalRemoteConfig final : public RemoteConfig {
 public:
  explicit LocalRemoteConfig(ServiceContext context) : ctx_(context) {}
  void SetDefaultsAsync(ConfigDefaults defaults, std::function<void()> done) override;
  std::optional<ConfigValue> GetValue(std::string_view key) const override;
  void SetDelayFrames(int frames) { delayFrames_ = frames; }

 private:
  ServiceContext ctx_;
  ConfigDefaults values_;
  int delayFrames_ = 1;
};

}  // namespace engine
