/*
 * Keeps one process-wide table of named calls, filled by Add and tried by Send against each
 * component of a target in registration order.
 */
#include "game/util/message_dispatch.hpp"

#include <cstring>

namespace holdline {

namespace {

struct Registration {
  std::string name;
  const char* type;
  std::function<bool(engine::Component&)> call;
};

std::vector<Registration>& Table() {
  static std::vector<Registration> table;
  return table;
}

}  // namespace

void Messages::Add(std::string name, const char* type, Call call) {
  for (Registration& r : Table()) {
    // Type names are compared as text because equal names need not share one pointer.
    if (r.name == name && std::strcmp(r.type, type) == 0) {
      r.call = std::move(call);
      return;
    }
  }
  Table().push_back({std::move(name), type, std::move(call)});
}

int Messages::Send(engine::GameObject& target, std::string_view name) {
  std::vector<engine::Component*> components;  // a snapshot: a method may add or remove components
  target.GetComponents(components);
  // A called method may destroy the target, so this handle is tested before each component is
  // touched.
  const engine::Ref<engine::GameObject> alive(&target);
  int answered = 0;
  for (engine::Component* c : components) {
    if (!alive) break;
    for (const Registration& r : Table()) {
      if (r.name != name) continue;
      if (r.call(*c)) {
        ++answered;
        // A component registered through both its base and its own class still counts once.
        break;
      }
    }
  }
  return answered;
}

void Messages::Clear() { Table().clear(); }

}  // namespace holdline
