/*
 * Holds one shared settings object and runs the speed check as a routine on the caller's
 * component. The check takes its host and service from the settings, starts one echo, waits for it
 * and then either calls back or logs. Set the host before starting a check, since an empty one
 * ends it at once.
 */
#include "game/util/quen_tools_network.hpp"
#include "engine/core/engine.hpp"

#include <utility>

namespace TarnwickUtils::QuenTools {

namespace {

NetworkSettings& Settings() {
  static NetworkSettings settings;
  return settings;
}

}  // namespace

void SetNetworkSettings(NetworkSettings settings) { Settings() = std::move(settings); }
const NetworkSettings& GetNetworkSettings() { return Settings(); }

engine::RoutineId NetworkRequiredSpeed(engine::Component& behaviour, int requiredSpeed,
                                       std::function<void()> onSpeedAchieved) {
  return behaviour.StartRoutine(CheckNetSpeed(requiredSpeed, std::move(onSpeedAchieved)));
}

engine::Routine CheckNetSpeed(int requiredSpeed, std::function<void()> onSpeedAchieved) {
  // Host and service are copied into the routine, so changing the settings during the wait does
  // not affect a running check.
  const std::string host = Settings().pingHost;
  std::shared_ptr<holdline::PingService> service = Settings().pingService;
  if (!service) service = std::make_shared<holdline::SystemPing>();
  if (host.empty()) {
    engine::log::Warning("CheckNetSpeed: no ping host is set; the speed counts as not reached");
    engine::log::Info("SlowSpeed");
    co_return;
  }

  std::unique_ptr<holdline::PingRequest> ping = service->Start(host);
  // The raw pointer stays valid during the wait because the routine's own frame owns ping.
  holdline::PingRequest* polled = ping.get();
  co_await engine::WaitUntil{[polled] { return polled->isDone(); }};

  const int time = ping->time();
  // Must come before the limit test, where a negative time would pass as fast.
  if (time < 0) {
    engine::log::Warning("CheckNetSpeed: the ping to " + host + " failed; the speed counts as not reached");
    engine::log::Info("SlowSpeed");
    co_return;
  }
  engine::log::Info("Ping time: " + std::to_string(time) + " ms");
  // A round trip within the limit is fast enough (the check once ran the other way round,
  // calling a slow line fast).
  if (time <= requiredSpeed) {
    if (onSpeedAchieved) onSpeedAchieved();
  } else {
    engine::log::Info("SlowSpeed");
  }
}

}  // namespace TarnwickUtils::QuenTools
