/*
 * Records each event with its values keyed by name; a key given twice keeps the last value.
 */
#include "engine/services/attribution.hpp"

namespace engine {

void LocalAttribution::SendEvent(std::string_view name, const StringPairs& values) {
  ServiceArgs map = ServiceArgs::object();
  for (const auto& [k, v] : values) map[k] = v;
  ctx_.log.Record("attribution", "SendEvent", {{"name", name}, {"values", std::move(map)}});
}

}  // namespace engine
