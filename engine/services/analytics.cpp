/*
 * Implements the analytics interface locally by writing each call to the service log. Only the
 * dependency check has an answer to give, and it arrives through the frame queue after the set
 * delay, so callers meet the same late callback as with a real SDK.
 */
#include "engine/services/analytics.hpp"

#include "engine/core/enum_names.hpp"

namespace engine {

constexpr std::array<const char*, 8> kDependencyStatusNames = {
    "Available",           "UnavailableDisabled",   "UnavailableInvalid",
    "UnavailableMissing",  "UnavailablePermission", "UnavailableUpdateRequired",
    "UnavailableUpdating", "UnavailableOther"};
// Names are looked up by enum value, so the table needs one for each status: 7 + 1 = 8.
static_assert(kDependencyStatusNames.size() ==
              static_cast<std::size_t>(DependencyStatus::UnavailableOther) + 1);

const char* DependencyStatusName(DependencyStatus status) {
  return EnumName(status, kDependencyStatusNames, "Unknown");
}

void LocalAnalytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
  ctx_.log.Record("analytics", "CheckAndFixDependencies");
  if (!done) return;
  // Copied now, so a later SetDependencyStatus does not change an answer already on its way.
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
    // Assigns the held alternative in its own type, so an integer 3 and a string "3" stay
    // different in the record.
    std::visit([&value](const auto& v) { value = v; }, p.value);
    list.push_back({{"name", p.name}, {"value", std::move(value)}});
  }
  ctx_.log.Record("analytics", "LogEvent", {{"name", name}, {"parameters", std::move(list)}});
}

}  // namespace engine
