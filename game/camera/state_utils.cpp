/*
 * Turns a state's runtime type into a short class name in two steps: the type name is made
 * readable where the compiler's ABI library allows it, then cut down to its last part.
 */
#include "game/camera/state_utils.hpp"

#include <typeinfo>

#if defined(__GNUG__) || defined(__clang__)
#include <cxxabi.h>

#include <cstdlib>
#endif

namespace TarnwickUtils::MVVM {

namespace {

std::string Demangled(const std::type_info& type) {
#if defined(__GNUG__) || defined(__clang__)
  int status = 0;
  char* text = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  if (status == 0 && text) {
    std::string out(text);
    // __cxa_demangle allocates the text with malloc, so it is copied and then released with free.
    std::free(text);
    return out;
  }
#endif
  return type.name();
}

// "a::b::Name<c::D>" -> "Name": the last qualified part outside template arguments.
std::string SimpleName(const std::string& full) {
  int depth = 0;
  std::size_t start = 0, end = full.size();
  for (std::size_t i = 0; i < full.size(); ++i) {
    const char ch = full[i];
    if (ch == '<') {
      if (depth++ == 0) end = i;
    } else if (ch == '>') {
      --depth;
    } else if (depth == 0 && ch == ':' && i + 1 < full.size() && full[i + 1] == ':') {
      start = i + 2;
      // Undoes the cut made by an earlier template part: "A<int>::B" gives "B".
      end = full.size();
      ++i;
    }
  }
  return full.substr(start, end - start);
}

}  // namespace

std::string Utils::GetStateName(const IState* state) {
  // typeid on a dereferenced null pointer would throw.
  if (!state) return {};
  return SimpleName(Demangled(typeid(*state)));
}

}  // namespace TarnwickUtils::MVVM
