#include "engine/services/analytics.hpp"

namespace engine {

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdateRequired:
      return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  return "Unknown";
}

void LocalAnalytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
  ctx_.log.Record("analytics", "CheckAndFixDependencies");
  if (!done) return;
  const DependencyStatus status = status_;
  ctx_.queue.Post([done = std::move(done), status] { done(status); }, delayFrames_);
}

void LocalAnalytics::LogEvent(std::string_view name) {
  ctx_.log.Record("analytics", "LogEvent", {{"name", name}});
}

void LocalAnalytics::LogEvent(std::string_view name, std::string_view parameterName, std::int64_t value) {
  ctx_.log.Record("analytics", "LogEvent", {{"name", name}, {"parameter", parameterName}, {"value", value}});
}

void LocalAnalytics::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
  ServiceArgs list = ServiceArgs::array();
  for (const auto& p : parameters) {
    ServiceArgs value;
    std::visit([&value](const auto& v) { value = v; }, p.value);
    list.push_back({{"name", p.name}, {"value", std::move(value)}});
  }
  ctx_.log.Record("analytics", "LogEvent", {{"name", name}, {"parameters", std::move(list)}});
}

}  // namespace engine
