// An ICMP echo as the main loop sees it: started, then polled once a frame until done. Polling
// never blocks. The system service runs the platform's ping tool; tests install a fake.
#pragma once

#include <memory>
#include <string>

namespace holdline {

class PingRequest {
 public:
  virtual ~PingRequest() = default;
  // Polls the echo; true once it has an answer or has failed.
  virtual bool isDone() = 0;
  // The round trip in whole milliseconds once done; negative when the echo failed.
  virtual int time() const = 0;
};

class PingService {
 public:
  virtual ~PingService() = default;
  // Starts an echo to host (an IPv4 address in dotted form); never null.
  virtual std::unique_ptr<PingRequest> Start(const std::string& host) = 0;
};

// Runs the system's `ping` tool as a child process and reads its answer without waiting.
// Where no such tool can be started (the web build) every echo fails at once.
class SystemPing : public PingService {
 public:
  std::unique_ptr<PingRequest> Start(const std::string& host) override;
};

}  // namespace holdline
