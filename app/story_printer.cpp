#include "app/story_printer.hpp"

namespace app {

StoryPrinter::StoryPrinter(GameSession& session, std::FILE* out) : session_(session), out_(out) {
  handler_ = session.events().recorded.Add([this](const content::LoggedEvent& e) {
    for (const std::string& line : teller_.Tell(e)) std::fprintf(out_, "%s\n", line.c_str());
  });
}

StoryPrinter::~StoryPrinter() { session_.events().recorded.Remove(handler_); }

void StoryPrinter::Flush() {
  for (const std::string& line : teller_.Flush()) std::fprintf(out_, "%s\n", line.c_str());
  std::fflush(out_);
}

}  // namespace app
