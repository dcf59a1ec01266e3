// The engine's log: plain lines on standard output. Tests open a LogCapture to read the lines
// instead (a capture also keeps them off the terminal).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
  std::string stamp{};  // what the stamp hook said when the line was written; empty without one
};

// Called for every line written from now on; what it returns is kept as the line's stamp and put
// before the line on standard output (the app stamps lines with the game time and frame). An
// empty function removes it.
void SetLogStamp(std::function<std::string()> stamp);

namespace log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
}  // namespace log

// Collects every line written while it lives; captures nest, the innermost one receives.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  // True when some line's text equals text exactly.
  bool Has(std::string_view text) const;
  // True when some line's text contains fragment.
  bool HasFragment(std::string_view fragment) const;
  int Count(std::string_view text) const;
  int ErrorCount() const;
  void Clear() { lines_.clear(); }

 private:
  friend void WriteLog(LogLevel, std::string_view);
  std::vector<LogLine> lines_;
  LogCapture* previous_;
};

void WriteLog(LogLevel level, std::string_view text);

}  // namespace engine
