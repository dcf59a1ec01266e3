// The analytics SDK as the game sees it: a dependency check, named events (alone, with one int,
// with typed parameters) and a predefined level-end event. LocalAnalytics records every call.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/services/service_context.hpp"

namespace engine {

// Result of the dependency check; 0 is the only usable one.
enum class DependencyStatus : int {
  Available = 0,
  UnavailableDisabled = 1,
  UnavailableInvalid = 2,
  UnavailableMissing = 3,
  UnavailablePermission = 4,
  UnavailableUpdateRequired = 5,
  UnavailableUpdating = 6,
  UnavailableOther = 7,
};
const char* DependencyStatusName(DependencyStatus status);

struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, double, std::int64_t> value;

  static AnalyticsParameter String(std::string name, std::string value) {
    return {std::move(name), std::move(value)};
  }
  static AnalyticsParameter Double(std::string name, double value) { return {std::move(name), value}; }
  static AnalyticsParameter Int(std::string name, std::int64_t value) { return {std::move(name), value}; }
};

class Analytics {
 public:
  // The name of the predefined level-end event.
  static constexpr const char* kEventLevelEnd = "level_end";

  virtual ~Analytics() = default;
  // The SDK's product name, as error lines name it.
  virtual std::string ProductName() const = 0;
  // Checks (and repairs) what the SDK needs; done runs on the main thread during a later frame.
  virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
  virtual void LogEvent(std::string_view name) = 0;
  virtual void LogEvent(std::string_view name, std::string_view parameterName, std::int64_t value) = 0;
  virtual void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) = 0;
};

// Records: CheckAndFixDependencies {}, LogEvent {"name"} / {"name","parameter","value"} /
// {"name","parameters":[{"name","value"}...]} (doubles stay doubles: 1.0 is written 1.0).
class LocalAnalytics final : public Analytics {
 public:
  explicit LocalAnalytics(ServiceContext context) : ctx_(context) {}

  std::string ProductName() const override { return "Local Analytics"; }
  void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
  void LogEvent(std::string_view name) override;
  void LogEvent(std::string_view name, std::string_view parameterName, std::int64_t value) override;
  void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) override;

  // What the next checks report, and after how many frames.
  void SetDependencyStatus(DependencyStatus status) { status_ = status; }
  void SetCheckDelayFrames(int frames) { delayFrames_ = frames; }

 private:
  ServiceContext ctx_;
  DependencyStatus status_ = DependencyStatus::Available;
  int delayFrames_ = 1;
};

}  // namespace engine
