// The attribution SDK as the game uses it: named events with string-to-string parameters, in
// the order given.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/services/service_context.hpp"

namespace engine {

using StringPairs = std::vector<std::pair<std::string, std::string>>;

class Attribution {
 public:
  virtual ~Attribution() = default;
  virtual void SendEvent(std::string_view name, const StringPairs& values) = 0;
};

// Records SendEvent {"name", "values":{key: value...}} keeping the order.
class LocalAttribution final : public Attribution {
 public:
  explicit LocalAttribution(ServiceContext context) : ctx_(context) {}
  void SendEvent(std::string_view name, const StringPairs& values) override;

 private:
  ServiceContext ctx_;
};

}  // namespace engine
