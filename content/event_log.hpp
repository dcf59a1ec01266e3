// The event log of a run, for anyone checking the game from outside: one JSON object per line,
//   {"t":12.34,"frame":741,"event":"coins","balance":120}
// with t the game time in seconds (to the millisecond) and frame the engine's frame count.
//
// Scene bindings call EventLog::Write(kind, fields) when something notable happens. Every kind
// and its fields are listed in content/event_kinds.cpp and described in docs/EVENTS.md; a line
// that the list does not describe is still written, with one warning per kind. "service"
// {service, call, args} lines are every call the engine's local service back ends record,
// forwarded at the end of the frame it was made in.
//
// It is an engine system (Engine::System<EventLog>()): it lives and dies with its engine.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/services/service_log.hpp"

namespace content {

using EventFields = nlohmann::ordered_json;

struct LoggedEvent {
  double time = 0.0;
  std::int64_t frame = 0;
  std::string kind;
  EventFields fields;  // an object

  // The JSON line (without the newline).
  std::string Line() const;
};

class EventLog final : public engine::EngineSystem {
 public:
  // Events kept in memory (the oldest go first); the file keeps everything.
  static constexpr std::size_t kCapacity = 2000;

  EventLog() = default;
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  // The running engine's log (created on first use).
  static EventLog& Get() { return engine::Engine::Get().System<EventLog>(); }
  // Records an event in the running engine's log; does nothing when no engine runs.
  static void Write(std::string_view kind, EventFields fields = EventFields::object());

  // Records an event at the current game time. fields must be an object (anything else is kept
  // under "value"); the names "t", "frame" and "event" are the line's own and are dropped.
  void Record(std::string_view kind, EventFields fields = EventFields::object());

  // Writes every event from now on to this file (replaced, its folder created); false with one
  // log line when it cannot be opened. An empty path stops writing.
  [[nodiscard]] bool UseFile(const std::filesystem::path& path);
  const std::filesystem::path& file() const { return path_; }
  // Why the file could not be opened or written (a full disk); empty while all is well.
  const std::string& fileError() const { return fileError_; }

  // Called with each event as it is recorded (e.g. to print it, or to count completed levels).
  // Handlers must not record events themselves.
  engine::Event<const LoggedEvent&> recorded;

  // Forward the calls of the running engine's services ("service" events); on by default.
  bool forwardServiceCalls = true;
  // Seconds of game time between two "speed_sample" lines; 0 (the default) writes none.
  double speedSampleSeconds = 0.0;

  const std::deque<LoggedEvent>& events() const { return events_; }
  int Count(std::string_view kind) const;
  void Clear() { events_.clear(); }

  void EndOfFrame() override;

 private:
  void ForwardServiceCalls();
  void CheckAgainstKinds(std::string_view kind, const EventFields& fields);

  std::deque<LoggedEvent> events_;
  std::filesystem::path path_;
  std::ofstream file_;
  std::string fileError_;
  bool warnedReserved_ = false;
  std::set<std::string> warnedKinds_;  // kinds whose lines did not match the list, told once
  // How far the service call log has been read (see ForwardServiceCalls).
  std::size_t serviceCallsSeen_ = 0;
  std::optional<engine::ServiceCall> lastForwarded_;
};

}  // namespace content
