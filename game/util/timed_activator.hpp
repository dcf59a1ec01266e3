// Fires a scene-authored list of delayed actions once each, counted from the component's first
// frame: switch an object on or off, destroy it, reload the level or send it a message by name.
// The waits run on game time and on this component, so switching its object off stops them.
#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"

class TimedActivator : public engine::Component {
 public:
  enum class Action { Activate = 0, Deactivate = 1, Destroy = 2, ReloadLevel = 3, Call = 4 };

  struct Entry {
    engine::Ref<engine::GameObject> target;  // not read by ReloadLevel
    std::string functionName;                // the message of Call
    Action action = Action::Activate;
    float delay = 0.0f;  // seconds of game time after the first frame
  };

  struct Entries {
    std::vector<Entry> entries;
  };

  Entries entries;

  // Appends an entry; one added after the first frame is kept but never fires.
  void AddEntry(Entry entry);

  // Schedules every entry present now, in list order.
  void Start() override;

  // The waiting routines Start runs on this component for an entry.
  engine::Routine Activate(Entry entry);
  engine::Routine Deactivate(Entry entry);
  engine::Routine ReloadLevel(Entry entry);
  engine::Routine Call(Entry entry);

 private:
  // The entry's target, or null with one log line saying what was skipped.
  engine::GameObject* TargetOf(const Entry& entry, const char* what);
};
