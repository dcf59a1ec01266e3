/*
 * Stamps events with game time and frame, then passes them on to an optional file, a bounded
 * memory and the listeners. Record is the one way in: Write finds the running engine's log and
 * calls it, and at the end of each frame new service calls are turned into events through it too.
 * A failing file stops only the file; memory and listeners go on.
 */
#include "content/event_log.hpp"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <system_error>

#include "content/event_kinds.hpp"
#include "engine/core/log.hpp"
#include "engine/services/services.hpp"

namespace content {

namespace {

// 12.3456 becomes 12345.6, rounds to 12346 and comes back as 12.346.
double Milliseconds(double seconds) { return std::round(seconds * 1000.0) / 1000.0; }

bool SameCall(const engine::ServiceCall& a, const engine::ServiceCall& b) {
  return a.frame == b.frame && a.service == b.service && a.call == b.call && a.args == b.args;
}

}  // namespace

std::string LoggedEvent::Line() const {
  EventFields line = {{"t", Milliseconds(time)}, {"frame", frame}, {"event", kind}};
  // The fields keep their order after the line's own three. Assigning by key would overwrite those
  // three, which is why Record removes such names first.
  for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
  return line.dump();
}

void EventLog::Write(std::string_view kind, EventFields fields) {
  engine::Engine* e = engine::Engine::Current();
  if (e) e->System<EventLog>().Record(kind, std::move(fields));
}

void EventLog::Record(std::string_view kind, EventFields fields) {
  if (!fields.is_object()) fields = EventFields{{"value", std::move(fields)}};
  for (const char* reserved : {"t", "frame", "event"}) {
    if (!fields.contains(reserved)) continue;
    fields.erase(reserved);
    // One flag for all three names and every kind: only the first clash is reported, though each
    // is dropped.
    if (!warnedReserved_) {
      engine::log::Warning(std::string("EventLog: the field '") + reserved + "' of a '" + std::string(kind) +
                           "' event is the line's own; it was dropped");
      warnedReserved_ = true;
    }
  }
  CheckAgainstKinds(kind, fields);
  engine::Engine* e = engine::Engine::Current();
  // Without a running engine the event is still kept, at time 0 and frame 0.
  LoggedEvent event{e ? e->time().time : 0.0, e ? e->time().frameCount : 0, std::string(kind),
                    std::move(fields)};
  if (file_.is_open()) {
    file_ << event.Line() << '\n';
    // Flushing each line lets a reader follow the run, and shows a failed write at the event it
    // happened on.
    file_.flush();
    if (!file_) {
      fileError_ = std::strerror(errno ? errno : EIO);
      engine::log::Warning("EventLog: writing '" + path_.string() + "' failed (" + fileError_ +
                           "); the events from here on are not in the file");
      file_.close();
    }
  }
  // Makes room before adding, so the count never passes kCapacity.
  if (events_.size() == kCapacity) events_.pop_front();
  events_.push_back(std::move(event));
  recorded.Raise(events_.back());
}

// Readers go by docs/EVENTS.md: a line it does not describe is a fault of the writer, told once
// per kind (the line is still written).
void EventLog::CheckAgainstKinds(std::string_view kind, const EventFields& fields) {
  const EventKind* known = FindEventKind(kind);
  std::string stray;
  if (known) {
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      bool listed = false;
      for (std::string_view f : known->fields) listed = listed || f == it.key();
      if (!listed) stray = it.key();
    }
    // An unknown kind skips this and is always a case for the warning. Of several unlisted fields,
    // only the last is named.
    if (stray.empty()) return;
  }
  if (!warnedKinds_.insert(std::string(kind)).second) return;
  engine::log::Warning(known ? "EventLog: a '" + std::string(kind) + "' event has the unlisted field '" + stray + "'"
                             : "EventLog: the kind '" + std::string(kind) + "' is not in the list of kinds");
}

bool EventLog::UseFile(const std::filesystem::path& path) {
  file_.close();
  path_ = path;
  fileError_.clear();
  if (path.empty()) return true;
  // A folder error does not end the call; the open decides, and this error is then preferred as
  // the reason.
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  // Cleared so that an older failure is not given as the reason.
  errno = 0;
  file_.open(path, std::ios::out | std::ios::trunc);
  if (!file_) {
    fileError_ = ec ? ec.message() : std::strerror(errno ? errno : EACCES);
    engine::log::Error("EventLog: cannot open '" + path.string() + "' for writing (" + fileError_ + ")");
    return false;
  }
  return true;
}

// Counts only what is still in memory, so in a long run early events are missing from the number.
int EventLog::Count(std::string_view kind) const {
  int n = 0;
  for (const auto& e : events_)
    if (e.kind == kind) ++n;
  return n;
}

void EventLog::EndOfFrame() {
  if (forwardServiceCalls) ForwardServiceCalls();
}

// The service log keeps its calls in a capped deque and has no notification, so the new calls
// are found by count; once the deque is full (old calls drop off the front) the last forwarded
// call is looked up from the back instead.
void EventLog::ForwardServiceCalls() {
  engine::Engine* e = engine::Engine::Current();
  engine::Services* services = e ? e->FindSystem<engine::Services>() : nullptr;
  if (!services) return;
  const auto& calls = services->log().calls();
  std::size_t start = 0;
  if (calls.size() < engine::ServiceLog::kCapacity) {
    // With 12 seen and 15 there now, entries 12 to 14 are new. With only 4 there, all 4 are.
    start = serviceCallsSeen_ <= calls.size() ? serviceCallsSeen_ : 0;  // smaller: the log was cleared
  } else if (lastForwarded_) {
    start = 0;
    // Walks from the newest back, so the latest match wins. If the last forwarded call has already
    // dropped off, start stays 0 and the whole deque is new.
    for (std::size_t i = calls.size(); i-- > 0;)
      if (SameCall(calls[i], *lastForwarded_)) {
        start = i + 1;
        break;
      }
  }
  for (std::size_t i = start; i < calls.size(); ++i) {
    const engine::ServiceCall& c = calls[i];
    EventFields fields = {{"service", c.service}, {"call", c.call}, {"args", c.args}};
    Record("service", std::move(fields));
  }
  // Kept as a copy, since the deque may drop the original before the next look.
  if (start < calls.size()) lastForwarded_ = calls.back();
  serviceCallsSeen_ = calls.size();
}

}  // namespace content
