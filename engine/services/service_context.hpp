// What every local service back end shares: the call log and the main-thread queue that
// delivers its callbacks. Owned by the services system (services.hpp).
#pragma once

#include "engine/services/main_thread_queue.hpp"
#include "engine/services/service_log.hpp"

namespace engine {

struct ServiceContext {
  ServiceLog& log;
  MainThreadQueue& queue;
};

}  // namespace engine
