// By-name messages to scene objects, the way a scene binds an event to a method by its name.
// A component class registers the parameterless methods it answers to; Send calls the method of
// that name on every component of the object that answers it.
//
//   holdline::Messages::Register<Door>("Open", &Door::Open);   // once, e.g. from content set-up
//   holdline::Messages::Send(doorObject, "Open");
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.hpp"

namespace holdline {

class Messages {
 public:
  // Registers method of T (and of classes derived from T) under name. Registering the same name
  // and class again replaces the method.
  template <class T>
  static void Register(std::string name, void (T::*method)()) {
    static_assert(std::is_base_of_v<engine::Component, T>, "messages go to components");
    Add(std::move(name), typeid(T).name(), [method](engine::Component& c) {
      auto* t = dynamic_cast<T*>(&c);
      if (!t) return false;
      (t->*method)();
      return true;
    });
  }
  // Calls name on every component of target that answers it, each at most once (through the
  // first registration that fits it); returns how many components answered.
  static int Send(engine::GameObject& target, std::string_view name);
  // Forgets every registration (for tests).
  static void Clear();

 private:
  using Call = std::function<bool(engine::Component&)>;  // false when the component does not fit
  static void Add(std::string name, const char* type, Call call);
};

}  // namespace holdline
