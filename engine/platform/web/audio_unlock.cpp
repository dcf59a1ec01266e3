#include "engine/platform/web/audio_unlock.hpp"

#include <emscripten.h>

// clang-format off
// NOLINTBEGIN
EM_JS(void, holdline_install_audio_unlock, (), {
  if (typeof window === 'undefined' || window.holdlineAudioState) return;
  var contexts = [];
  var unlocked = false;
  var Base = window.AudioContext || window.webkitAudioContext;
  if (Base) {
    // A stand-in constructor, so contexts made by any library are kept without touching it.
    var Kept = function(options) {
      var ctx = options === undefined ? new Base() : new Base(options);
      contexts.push(ctx);
      if (unlocked && ctx.state === 'suspended') ctx.resume();
      return ctx;
    };
    Kept.prototype = Base.prototype;
    window.AudioContext = Kept;
    if (window.webkitAudioContext) window.webkitAudioContext = Kept;
  }
  window.holdlineAudioState = function() {
    if (!contexts.length) return 'none';
    return contexts.every(function(c) { return c.state === 'running'; }) ? 'running' : 'suspended';
  };
  function resume() {
    if (document.hidden) return;
    contexts.forEach(function(c) {
      if (c.state !== 'suspended') return;
      c.resume().then(function() {
        if (!unlocked) { unlocked = true; out('Audio: unlocked by the first touch'); }
      }, function() {});
    });
  }
  ['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function(type) {
    window.addEventListener(type, resume, true);
  });
  document.addEventListener('visibilitychange', function() {
    if (document.hidden) {
      contexts.forEach(function(c) { if (c.state === 'running') c.suspend(); });
    } else if (unlocked) {
      resume();
    }
  });
});
// NOLINTEND
// clang-format on

namespace engine::web {

void InstallAudioUnlock() { holdline_install_audio_unlock(); }

}  // namespace engine::web
