/*
 * Sends each line to the innermost open capture, or to standard output when none is open. The
 * level functions all go through WriteLog, which calls the stamp hook first, so captured lines
 * carry a stamp as well. The hook and the head of the capture chain are state shared by all
 * callers.
 */
#include "engine/core/log.hpp"

#include <cstdio>
#include <utility>

namespace engine {

namespace {
LogCapture* g_capture = nullptr;
std::function<std::string()> g_stamp;
}  // namespace

void SetLogStamp(std::function<std::string()> stamp) { g_stamp = std::move(stamp); }

LogCapture::LogCapture() : previous_(g_capture) { g_capture = this; }
// Puts back the capture that was open before this one, so nested captures must close in the
// reverse order of opening.
LogCapture::~LogCapture() { g_capture = previous_; }

bool LogCapture::Has(std::string_view text) const { return Count(text) > 0; }

bool LogCapture::HasFragment(std::string_view fragment) const {
  for (const auto& l : lines_)
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(std::string_view text) const {
  int n = 0;
  for (const auto& l : lines_) n += l.text == text ? 1 : 0;
  return n;
}

int LogCapture::ErrorCount() const {
  int n = 0;
  for (const auto& l : lines_) n += l.level == LogLevel::Error ? 1 : 0;
  return n;
}

void WriteLog(LogLevel level, std::string_view text) {
  std::string stamp = g_stamp ? g_stamp() : std::string();
  if (g_capture) {
    g_capture->lines_.push_back({level, std::string(text), std::move(stamp)});
    return;
  }
  const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
  // The length is passed along because a string_view need not end in a null byte.
  std::printf("%s%s%.*s\n", stamp.c_str(), prefix, static_cast<int>(text.size()), text.data());
  std::fflush(stdout);
}

namespace log {
void Info(std::string_view text) { WriteLog(LogLevel::Info, text); }
void Warning(std::string_view text) { WriteLog(LogLevel::Warning, text); }
void Error(std::string_view text) { WriteLog(LogLevel::Error, text); }
}  // namespace log

}  // namespace engine
