// What the page's program reads from and tells the page around it (web build only): the flags of
// the page's address, the status the browser tests and the start-up benchmark read, and the plain
// message the page shows when the game cannot start.
#pragma once

#include <string>

namespace holdline::page {

// The query parameter name of the page's address ("?autoplay=1&levels=3"); empty when absent.
std::string UrlParameter(const char* name);
// True for "1", "true", "yes" or a bare "?name"; false when absent or anything else.
bool UrlFlag(const char* name);
// The parameter as a whole number, or fallback when absent or not a number (logged).
int UrlInt(const char* name, int fallback);

// A snapshot of the game for window.holdlineStatus.
struct PageStatus {
  long long frames = 0;
  double time = 0.0;                 // game time, seconds
  const char* state = "";            // the last "state" event: Home, Gameplay, Complete, Fail
  bool playReady = false;            // the home screen's play button takes taps
  float playX = 0.0f, playY = 0.0f;  // its centre, screen pixels from the bottom left
  int level = 0;                     // the level number shown to the player
  int coins = 0;
  float speed = 0.0f;         // the bus's speed along the track
  bool held = false;          // the primary pointer is down
  int width = 0, height = 0;  // the canvas' drawing buffer
  int completed = 0, failed = 0;
};
void ReportStatus(const PageStatus& status);

// performance.mark(name) once per name, for the start-up timings.
void MarkOnce(const char* name);

// Shows the page's problem panel with this text (the page's state becomes "failed").
void ShowProblem(const std::string& text);

}  // namespace holdline::page
