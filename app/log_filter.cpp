#include "app/log_filter.hpp"

namespace app {

void LogFilter::Flush() {
  if (!capture_ || capture_->Lines().empty()) return;
  for (const engine::LogLine& line : capture_->Lines()) {
    if (detail_ != LogDetail::All) {
      if (detail_ == LogDetail::Problems && line.level == engine::LogLevel::Info) continue;
      if (written_.contains(line.text)) continue;
      if (written_.size() < kRemembered) written_.insert(line.text);
    }
    const char* prefix = line.level == engine::LogLevel::Error     ? "error: "
                         : line.level == engine::LogLevel::Warning ? "warning: "
                                                                   : "";
    std::fprintf(to_, "%s%s\n", prefix, line.text.c_str());
  }
  std::fflush(to_);
  capture_->Clear();
}

void LogFilter::Discard() {
  if (detail_ == LogDetail::All) return Flush();
  if (capture_) capture_->Clear();
}

}  // namespace app
