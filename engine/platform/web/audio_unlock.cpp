#include "engine/platform/web/audio_unlock.hpp"

#include <emscripten.h>

// clang-format off
// NOLINTBEGIN
EM_JS(void, holdline_install_audio_unlock, (), {
  if (typeof window === 'undefined' || window.holdlineAudio) return;
  var contexts = [];
  var unlocked = false;
  var gestured = false;
  var hiddenWhileRunning = [];  // suspended by hiding the tab, resumed when it shows again
  var Base = window.AudioContext || window.webkitAudioContext;
  if (Base) {
    // A stand-in constructor, so contexts made by any library are kept without touching it.
    var Kept = function(options) {
      var ctx = options === undefined ? new Base() : new Base(options);
      contexts.push(ctx);
      // Whoever resumes it (Emscripten's OpenAL listens for a gesture too), say it once.
      ctx.addEventListener('statechange', function() {
        if (ctx.state !== 'running' || !gestured || unlocked) return;
        unlocked = true;
        out('Audio: unlocked by the first touch');
      });
      if (unlocked && ctx.state === 'suspended' && !document.hidden) ctx.resume();
      return ctx;
    };
    Kept.prototype = Base.prototype;
    window.AudioContext = Kept;
    if (window.webkitAudioContext) window.webkitAudioContext = Kept;
  }
  window.holdlineAudio = {
    contexts : contexts,
    state : function() {
      if (!contexts.length) return 'none';
      return contexts.every(function(c) { return c.state === 'running'; }) ? 'running' : 'suspended';
    }
  };
  function resume() {
    gestured = true;
    if (document.hidden) return;
    contexts.forEach(function(c) {
      if (c.state === 'suspended') c.resume().catch(function() {});
    });
  }
  ['touchstart', 'touchend', 'pointerup', 'mousedown', 'keydown', 'click'].forEach(function(type) {
    window.addEventListener(type, resume, true);
  });
  document.addEventListener('visibilitychange', function() {
    if (document.hidden) {
      contexts.forEach(function(c) {
        if (c.state !== 'running') return;
        hiddenWhileRunning.push(c);
        c.suspend();
      });
    } else {
      hiddenWhileRunning.splice(0).forEach(function(c) { c.resume().catch(function() {}); });
      if (unlocked) resume();
    }
  });
});
// NOLINTEND
// clang-format on

namespace engine::web {

void InstallAudioUnlock() { holdline_install_audio_unlock(); }

}  // namespace engine::web
