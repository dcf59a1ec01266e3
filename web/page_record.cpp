#include "web/page_record.hpp"

#include <emscripten.h>

#include <utility>

namespace {

std::function<std::string()> recordedText;
std::string lastText;  // alive until the next click: the page copies it out at once

}  // namespace

// The run so far, as UTF-8 (the click's handler reads it).
extern "C" EMSCRIPTEN_KEEPALIVE const char* holdline_recorded_run() {
  lastText = recordedText ? recordedText() : std::string();
  return lastText.c_str();
}

// clang-format off
// NOLINTBEGIN
EM_JS(void, holdline_show_record_control, (), {
  var button = document.createElement("button");
  button.id = "holdline-save-run";
  button.type = "button";
  button.textContent = "Save this run";
  button.style.cssText = "position:fixed;top:8px;right:8px;z-index:20;padding:8px 12px;border:0;border-radius:8px;" +
                         "font:600 14px system-ui,sans-serif;background:rgba(255,255,255,0.9);color:#222";
  button.addEventListener("click", function() {
    var text = UTF8ToString(_holdline_recorded_run());
    window.holdlineSavedRun = text;
    var url = URL.createObjectURL(new Blob([text], {type : "text/plain"}));
    var link = document.createElement("a");
    link.href = url;
    link.download = "holdline-run.txt";
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(url); }, 10000);
  });
  document.body.appendChild(button);
});
// NOLINTEND
// clang-format on

namespace holdline::page {

void ShowRecordControl(std::function<std::string()> text) {
  recordedText = std::move(text);
  holdline_show_record_control();
}

}  // namespace holdline::page
