// A cast between component types that remembers its answers: whether a concrete class is a T
// never changes, so after the first object of each class a lookup costs a typeid and one table
// probe instead of dynamic_cast's walk over the class tree (with its type-name compares). The
// per-frame walks over an object's components (GetComponent, the physics' body lookup, the UI's
// hit tests) go through it.
#pragma once

#include <array>
#include <cstdint>
#include <typeinfo>

namespace engine {

namespace detail {

// A direct-mapped table from concrete type to answer; a collision only costs a cast again, but
// two classes met in turn on one slot would cast every time, so the table is roomy for the
// couple of hundred component classes a game has.
struct CastAnswers {
  struct Entry {
    const std::type_info* type = nullptr;
    bool is = false;
  };
  static constexpr std::size_t kSize = 512;
  std::array<Entry, kSize> entries{};

  static std::size_t Slot(const std::type_info* type) {
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(type) >> 3;  // type_infos lie 16 or 24 bytes apart
    return (at ^ (at >> 9)) % kSize;
  }
};

}  // namespace detail

// dynamic_cast<T*>(from), for a T reached from From by static_cast (derived, no virtual base);
// any other T (an interface beside the class tree) is cast the ordinary way.
template <class T, class From>
T* ComponentCast(From* from) {
  if constexpr (requires { static_cast<T*>(from); }) {
    if (!from) return nullptr;
    thread_local detail::CastAnswers answers;  // per thread: the table needs no lock
    const std::type_info* type = &typeid(*from);
    detail::CastAnswers::Entry& entry = answers.entries[detail::CastAnswers::Slot(type)];
    if (entry.type != type) {
      entry.type = type;
      entry.is = dynamic_cast<T*>(from) != nullptr;
    }
    return entry.is ? static_cast<T*>(from) : nullptr;
  } else {
    return dynamic_cast<T*>(from);
  }
}

}  // namespace engine
