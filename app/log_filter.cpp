/*
 * Collects the engine's log lines in a capture and, at each Flush, filters them by the chosen
 * detail, writes them out and empties the capture; the destructor does a last Flush.
 */
#include "app/log_filter.hpp"

#include "engine/core/engine.hpp"

namespace app {

namespace {

// The running engine's game time and frame; nothing outside a running engine.
std::string GameStamp() {
  engine::Engine* e = engine::Engine::Current();
  if (!e) return {};
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "[t=%.3f frame=%lld] ", e->time().time,
                static_cast<long long>(e->time().frameCount));
  return stamp;
}

}  // namespace

LogFilter::LogFilter(std::FILE* to, LogDetail detail) : to_(to), detail_(detail) {
  capture_.emplace();
  // The stamp function is global to the engine's log, so the destructor takes it off again under
  // the same condition.
  if (detail_ == LogDetail::All) engine::SetLogStamp(GameStamp);
}

LogFilter::~LogFilter() {
  Flush();
  if (detail_ == LogDetail::All) engine::SetLogStamp({});
}

void LogFilter::Flush() {
  if (!capture_ || capture_->Lines().empty()) return;
  for (const engine::LogLine& line : capture_->Lines()) {
    if (detail_ != LogDetail::All) {
      if (detail_ == LogDetail::Problems && line.level == engine::LogLevel::Info) continue;
      if (written_.contains(line.text)) continue;
      // Once the set is full, new lines are still written but no longer remembered, so they can
      // repeat.
      if (written_.size() < kRemembered) written_.insert(line.text);
    }
    const char* prefix = line.level == engine::LogLevel::Error     ? "error: "
                         : line.level == engine::LogLevel::Warning ? "warning: "
                                                                   : "";
    std::fprintf(to_, "%s%s%s\n", detail_ == LogDetail::All ? line.stamp.c_str() : "", prefix, line.text.c_str());
  }
  std::fflush(to_);
  capture_->Clear();
}

void LogFilter::Discard() {
  if (detail_ == LogDetail::All) return Flush();
  if (capture_) capture_->Clear();
}

}  // namespace app
