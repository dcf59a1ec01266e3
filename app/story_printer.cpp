/*
 * Subscribes to the session's recorded events and writes the lines the teller makes of each one to
 * the stream.
 */
#include "app/story_printer.hpp"

namespace app {

StoryPrinter::StoryPrinter(GameSession& session, std::FILE* out) : session_(session), out_(out) {
  handler_ = session.events().recorded.Add([this](const content::LoggedEvent& e) {
    const std::vector<std::string> lines = teller_.Tell(e);
    for (const std::string& line : lines) std::fprintf(out_, "%s\n", line.c_str());
    if (!lines.empty()) std::fflush(out_);  // a window's story is read as it happens
  });
}

// The handler captures this, so it must be removed before the printer goes; the session has to
// outlive the printer.
StoryPrinter::~StoryPrinter() { session_.events().recorded.Remove(handler_); }

void StoryPrinter::Flush() {
  for (const std::string& line : teller_.Flush()) std::fprintf(out_, "%s\n", line.c_str());
  std::fflush(out_);
}

}  // namespace app
