/*
 * Start walks the list once and launches one routine per usable entry, except that Destroy hands
 * its delay to the engine. Entries with a target are checked twice, when scheduled and again after
 * the wait, because the object may disappear in between. TargetOf does both checks and logs a
 * missing target.
 */
#include "game/util/timed_activator.hpp"
#include "engine/core/engine.hpp"

#include <utility>

#include "game/util/message_dispatch.hpp"

void TimedActivator::AddEntry(Entry entry) { entries.entries.push_back(std::move(entry)); }

void TimedActivator::Start() {
  const std::size_t count = entries.entries.size();  // a routine's first step may add entries
  for (std::size_t i = 0; i < count; ++i) {
    // A copy keeps the list intact when the entry is moved into its routine, and stays valid if
    // AddEntry reallocates the vector.
    Entry entry = entries.entries[i];
    switch (entry.action) {
      case Action::Activate:
        if (TargetOf(entry, "activate")) StartRoutine(Activate(std::move(entry)));
        break;
      case Action::Deactivate:
        if (TargetOf(entry, "deactivate")) StartRoutine(Deactivate(std::move(entry)));
        break;
      case Action::Destroy:
        if (engine::GameObject* target = TargetOf(entry, "destroy")) engine::Destroy(target, entry.delay);
        break;
      case Action::ReloadLevel:
        // Needs no target, so none is checked.
        StartRoutine(ReloadLevel(std::move(entry)));
        break;
      case Action::Call:
        if (TargetOf(entry, "call")) StartRoutine(Call(std::move(entry)));
        break;
      // An action value outside the enum is passed over silently.
      default:
        break;
    }
  }
}

engine::Routine TimedActivator::Activate(Entry entry) {
  co_await engine::WaitSeconds{entry.delay};
  if (engine::GameObject* target = TargetOf(entry, "activate")) target->SetActive(true);
}

engine::Routine TimedActivator::Deactivate(Entry entry) {
  co_await engine::WaitSeconds{entry.delay};
  if (engine::GameObject* target = TargetOf(entry, "deactivate")) target->SetActive(false);
}

engine::Routine TimedActivator::ReloadLevel(Entry entry) {
  co_await engine::WaitSeconds{entry.delay};
  // The name is read after the wait, so the scene active at that moment is the one loaded.
  engine::Scenes().LoadScene(engine::Scenes().ActiveSceneName());
}

engine::Routine TimedActivator::Call(Entry entry) {
  co_await engine::WaitSeconds{entry.delay};
  engine::GameObject* target = TargetOf(entry, "call");
  if (!target) co_return;
  // A result of 0 means that no component took the message, which is logged rather than treated as
  // an error.
  if (holdline::Messages::Send(*target, entry.functionName) == 0)
    engine::log::Warning("TimedActivator on '" + name() + "': no component of '" + target->name() +
                         "' answers '" + entry.functionName + "'; nothing was called");
}

engine::GameObject* TimedActivator::TargetOf(const Entry& entry, const char* what) {
  if (engine::GameObject* target = entry.target.Get()) return target;
  engine::log::Error("TimedActivator on '" + name() + "': an entry to " + what +
                     " has no target; it is skipped");
  return nullptr;
}
