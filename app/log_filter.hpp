// Keeps the engine's log out of a run's story: while a filter lives, the engine's lines are
// collected and each Flush writes them to a stream (standard error natively, the console on the
// web), as much as the detail asks. The game logs chatty lines every frame; the story must not
// drown in them. Below All a line already written is not written again (each scene reload repeats
// its warnings). With All every line is stamped with the game time and frame it was written at
// ("[t=12.340 frame=741] ").
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <unordered_set>

#include "engine/core/log.hpp"

namespace app {

enum class LogDetail {
  Problems,      // warnings and errors, each once
  EachLineOnce,  // every line, each once
  All,           // every line as logged (--verbose)
};

class LogFilter {
 public:
  LogFilter(std::FILE* to, LogDetail detail);
  ~LogFilter();
  LogFilter(const LogFilter&) = delete;
  LogFilter& operator=(const LogFilter&) = delete;

  // Writes what was logged since the last call and forgets it.
  void Flush();
  // Forgets what was logged since the last call, unless all is asked for (then it is written): for a
  // failure the caller explains in a line of its own.
  void Discard();

 private:
  std::FILE* to_;
  LogDetail detail_;
  std::optional<engine::LogCapture> capture_;
  std::unordered_set<std::string> written_;  // capped, so a chatty run cannot grow it for ever
  static constexpr std::size_t kRemembered = 1024;
};

}  // namespace app
