// Every kind of line the event log writes, with its fields in the order they are written: the one
// list the log checks each event against (a kind or field missing here is logged once per kind)
// and that docs/EVENTS.md states for readers (a test compares the two).
#pragma once

#include <span>
#include <string_view>

namespace content {

struct EventKind {
  std::string_view kind;
  std::span<const std::string_view> fields;  // besides "t", "frame" and "event"
};

// In the order docs/EVENTS.md lists them.
std::span<const EventKind> EventKinds();

// The kind's entry, or null when the log has no such kind.
const EventKind* FindEventKind(std::string_view kind);

}  // namespace content
