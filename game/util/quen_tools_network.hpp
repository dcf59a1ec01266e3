// The toolkit's network speed check: one ICMP echo to the host named by the settings, polled
// once a frame by a routine, never blocking the frame.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "game/util/ping.hpp"

namespace TarnwickUtils::QuenTools {

struct NetworkSettings {
  std::string pingHost;                                // an IPv4 address in dotted form; set by content
  std::shared_ptr<holdline::PingService> pingService;  // null: the system's ping tool
};

void SetNetworkSettings(NetworkSettings settings);
const NetworkSettings& GetNetworkSettings();

// Starts CheckNetSpeed on behaviour; returns its routine id (0 when it could not start).
engine::RoutineId NetworkRequiredSpeed(engine::Component& behaviour, int requiredSpeed,
                                       std::function<void()> onSpeedAchieved);
// Pings the host, logs the round trip, then calls onSpeedAchieved when the round trip takes at
// most requiredSpeed milliseconds, else logs "SlowSpeed". A failed echo or a missing host counts
// as slow.
engine::Routine CheckNetSpeed(int requiredSpeed, std::function<void()> onSpeedAchieved);

}  // namespace TarnwickUtils::QuenTools
