// The page's "Save this run" control (?record=1): a button over the game's corner that saves the
// run so far as a timeline file (holdline-run.txt), which `holdline --headless --replay FILE`
// plays again. The text is also left in window.holdlineSavedRun for tests. Web build only.
#pragma once

#include <functional>
#include <string>

namespace holdline::page {

// Shows the control; a click asks text() for the run so far. Call once.
void ShowRecordControl(std::function<std::string()> text);

}  // namespace holdline::page
