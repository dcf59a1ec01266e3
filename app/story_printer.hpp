// Prints a session's story: every event the session records is told as readable lines on a
// stream. Make it before the session's first frame; it stops listening when it goes.
#pragma once

#include <cstdio>

#include "app/session.hpp"
#include "content/story/story_teller.hpp"

namespace app {

class StoryPrinter {
 public:
  StoryPrinter(GameSession& session, std::FILE* out);
  ~StoryPrinter();
  StoryPrinter(const StoryPrinter&) = delete;
  StoryPrinter& operator=(const StoryPrinter&) = delete;
  // Prints what the teller still holds back.
  void Flush();

 private:
  GameSession& session_;
  engine::HandlerId handler_ = 0;
  std::FILE* out_;
  content::StoryTeller teller_;
};

}  // namespace app
