// Starts the game on the page: checks for WebGL 2, downloads the code with a progress bar, hands
// the bytes to Emscripten's glue (holdline.js) and shows the canvas once it runs. The page's
// state is on <body data-state>: loading, running, nowebgl or failed; window.holdlineStages keeps
// the states it went through (the browser test reads both).
'use strict';

(function () {
  const body = document.body;
  const bar = document.getElementById('bar');
  const fill = bar.firstElementChild;
  const statusText = document.getElementById('status');
  window.holdlineStages = ['loading'];

  function setState(state) {
    body.dataset.state = state;
    window.holdlineStages.push(state);
  }
  function showProblem(state, text) {
    document.getElementById('loading').hidden = true;
    document.getElementById('problem').hidden = false;
    document.getElementById('message').textContent = text;
    setState(state);
  }

  // Nothing under a finger moves the page: no pinch (iOS), no long-press menu.
  document.addEventListener('gesturestart', (e) => e.preventDefault());
  document.addEventListener('contextmenu', (e) => e.preventDefault());

  const probe = document.createElement('canvas');
  if (!window.WebAssembly || !probe.getContext('webgl2')) {
    showProblem('nowebgl', 'Holdline needs WebGL 2, which this browser does not offer. ' +
      'Try an up-to-date Chrome, Firefox or Safari, or switch on hardware acceleration.');
    return;
  }

  // Reads the response while it arrives, moving the bar; the bar slides when the total is
  // unknown (the server does not say it, or sends it compressed).
  async function download(url) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText}`);
    // A compressed response's length is not what the reader counts: slide instead.
    const packed = response.headers.get('Content-Encoding');
    const total = packed && packed !== 'identity' ? 0 : Number(response.headers.get('Content-Length')) || 0;
    if (!response.body || !total) bar.classList.add('unknown');
    if (!response.body) return new Uint8Array(await response.arrayBuffer());
    const reader = response.body.getReader();
    const chunks = [];
    let received = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      received += value.length;
      if (total) fill.style.width = `${Math.min(100, (100 * received) / total)}%`;
      statusText.textContent = `Loading… ${(received / 1048576).toFixed(1)} MB`;
    }
    const bytes = new Uint8Array(received);
    let at = 0;
    for (const c of chunks) { bytes.set(c, at); at += c.length; }
    return bytes;
  }

  function fail(what) {
    console.error('Holdline failed to start:', what);
    showProblem('failed', 'Holdline could not start: ' + what + '. Reload the page to try again.');
  }
  // The game's own way to say it cannot start (its levels are damaged, say).
  window.holdlineShowProblem = fail;

  // Marks for the start-up timings (the game adds holdline-first-frame and holdline-home).
  download('holdline.wasm').then((bytes) => {
    performance.mark('holdline-downloaded');
    fill.style.width = '100%';
    bar.classList.remove('unknown');
    statusText.textContent = 'Starting…';
    window.Module = {
      canvas: document.getElementById('canvas'),
      wasmBinary: bytes,
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      onRuntimeInitialized() {
        performance.mark('holdline-compiled');
        document.getElementById('loading').hidden = true;
        setState('running');
      },
      onAbort: (what) => fail(String(what)),
    };
    const script = document.createElement('script');
    script.src = 'holdline.js';
    script.onerror = () => fail('holdline.js did not load');
    document.body.appendChild(script);
  }, (error) => fail(String(error && error.message || error)));
})();
