// The event log's JSON lines read back by a test: from a file the run wrote, or from its text.
// Json is nlohmann::json, or nlohmann::ordered_json to keep the fields in the order written.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <istream>
#include <sstream>
#include <string>
#include <vector>

namespace holdline::testing {

template <class Json = nlohmann::json>
std::vector<Json> ParseEventLines(std::istream& in) {
  std::vector<Json> events;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) events.push_back(Json::parse(line));
  return events;
}

template <class Json = nlohmann::json>
std::vector<Json> ReadEventLines(const std::filesystem::path& file) {
  std::ifstream in(file);
  return ParseEventLines<Json>(in);
}

template <class Json = nlohmann::json>
std::vector<Json> EventLinesOf(const std::string& text) {
  std::istringstream in(text);
  return ParseEventLines<Json>(in);
}

// The events of one kind, in order.
template <class Json>
std::vector<Json> OfKind(const std::vector<Json>& events, const std::string& kind) {
  std::vector<Json> out;
  for (const auto& e : events)
    if (e.value("event", "") == kind) out.push_back(e);
  return out;
}

}  // namespace holdline::testing
