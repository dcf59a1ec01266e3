// The record of every call the game makes on the outside services (analytics, remote config,
// attribution, social, ads), kept in order so tests can assert on the sequence and, when a file
// is set, appended to it as one JSON line per call:
//   {"frame":12,"service":"attribution","call":"SendEvent","args":{"name":"af_level_achieved",...}}
//
// Secrets (the ad SDK key, ad-unit ids) are registered with AddSecret; every string recorded is
// masked before it is kept or written, so neither the memory log nor the file ever holds them.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using ServiceArgs = nlohmann::ordered_json;

struct ServiceCall {
  std::int64_t frame = 0;
  std::string service;  // "analytics", "remoteConfig", "attribution", "social", "ads"
  std::string call;     // the operation, e.g. "LogEvent"
  ServiceArgs args;     // an object of named arguments, in call order

  // "service.call {args as JSON}" - compact, for readable test expectations.
  std::string ToString() const;
};

class ServiceLog {
 public:
  // The memory log keeps the last kCapacity calls.
  static constexpr std::size_t kCapacity = 1000;

  ServiceLog() = default;
  ServiceLog(const ServiceLog&) = delete;
  ServiceLog& operator=(const ServiceLog&) = delete;

  void Record(std::string_view service, std::string_view call, ServiceArgs args = ServiceArgs::object());

  // From now on value is written as label (e.g. "<sdk key>") wherever it appears in a string.
  // Values shorter than eight characters are not treated as secrets (they would mask ordinary text).
  void AddSecret(std::string_view value, std::string label);
  std::string Mask(std::string text) const;

  // Appends JSON lines to the file from now on (the folder is created); an empty path stops
  // writing. A file that cannot be opened or written is logged once and left alone.
  [[nodiscard]] bool UseFile(const std::filesystem::path& path);
  const std::filesystem::path& file() const { return path_; }

  const std::deque<ServiceCall>& calls() const { return calls_; }
  // Every call as ToString(), optionally only those of one service.
  std::vector<std::string> Lines(std::string_view service = {}) const;
  // Calls of this service and operation (and event name, when given: args["name"]).
  int Count(std::string_view service, std::string_view call, std::string_view name = {}) const;
  const ServiceCall* Find(std::string_view service, std::string_view call, std::string_view name = {}) const;
  void Clear() { calls_.clear(); }

 private:
  void MaskJson(ServiceArgs& j) const;

  struct Secret {
    std::string value;
    std::string label;
  };
  std::deque<ServiceCall> calls_;
  std::vector<Secret> secrets_;
  std::filesystem::path path_;
  std::ofstream file_;
  bool fileFailed_ = false;
};

}  // namespace engine
