// Starts the game on the page: checks for WebGL 2, downloads the code with a progress bar, hands
// the bytes to Emscripten's glue and shows the canvas once it runs; then registers the worker,
// which keeps this build for offline starts, and lets a waiting worker of this build take over.
// The code's names (content-hashed) are on this script's data-code and data-wasm. The page's
// state is on <body data-state>: loading, running, nowebgl, oldbrowser or failed;
// window.holdlineStages keeps the states it went through, window.holdlineVersion the build (the
// browser tests read them). Each of the game's event lines also goes to window as a
// "holdline-event" with the parsed JSON as detail.
'use strict';

(function () {
  const names = document.currentScript.dataset;
  const body = document.body;
  const bar = document.getElementById('bar');
  const fill = bar.firstElementChild;
  const statusText = document.getElementById('status');
  window.holdlineStages = ['loading'];
  window.holdlineVersion = document.querySelector('meta[name="holdline-version"]').content;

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
  // The code uses WebAssembly's exception handling (Chrome 95, Firefox 100, Safari 15.2): a
  // function holding one empty try block validates only where the browser has it.
  const tryBlock = new Uint8Array([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0, 1, 4, 1, 0x60, 0, 0, 3, 2, 1, 0,
    10, 7, 1, 5, 0, 0x06, 0x40, 0x0b, 0x0b]);
  if (!WebAssembly.validate(tryBlock)) {
    showProblem('oldbrowser', 'This browser is too old for Holdline. ' +
      'Try an up-to-date Chrome, Firefox or Safari.');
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

  // The game's event lines, for the page's own parts (the install offer).
  const EVENT_PREFIX = 'HOLDLINE_EVENT ';
  function print(text) {
    console.log(text);
    if (!text.startsWith(EVENT_PREFIX)) return;
    let detail;
    try {
      detail = JSON.parse(text.slice(EVENT_PREFIX.length));
    } catch {
      return;
    }
    window.dispatchEvent(new CustomEvent('holdline-event', { detail }));
  }

  const workers = window.isSecureContext && navigator.serviceWorker;
  // This page is of the newest build the worker had complete when the page was asked for (a new
  // version installed while an earlier page ran waits; the worker hands out its page at the next
  // start). Once this build runs, a waiting worker of the same build is asked to take over, which
  // drops the older builds' caches; one of another build stays waiting until the next start.
  function takeOver(registration) {
    const waiting = registration.waiting;
    if (!waiting) return;
    const channel = new MessageChannel();
    channel.port1.onmessage = (e) => {
      if (e.data && e.data.taken) console.info('Holdline: this start takes the new version');
      else console.info('Holdline: a newer version waits for the next start');
    };
    waiting.postMessage({ type: 'take-over', version: window.holdlineVersion }, [channel.port2]);
  }

  // After the game runs, so the worker's copies come from the browser's cache, not a second download.
  function keepForOffline() {
    if (!workers) return;
    workers.register('sw.js', { updateViaCache: 'none' }).then((registration) => {
      takeOver(registration);
      // A page left open for long still hears of new versions (taken at the next start).
      setInterval(() => registration.update().catch(() => {}), 3600 * 1000);
    }, (error) => console.warn('Holdline: no offline copy:', String(error && error.message || error)));
  }

  // Marks for the start-up timings (the game adds holdline-first-frame and holdline-home).
  function start() {
    download(names.wasm).then((bytes) => {
      performance.mark('holdline-downloaded');
      fill.style.width = '100%';
      bar.classList.remove('unknown');
      statusText.textContent = 'Starting…';
      window.Module = {
        canvas: document.getElementById('canvas'),
        wasmBinary: bytes,
        print,
        printErr: (text) => console.warn(text),
        onRuntimeInitialized() {
          performance.mark('holdline-compiled');
          document.getElementById('loading').hidden = true;
          setState('running');
          keepForOffline();
        },
        onAbort: (what) => fail(String(what)),
      };
      const script = document.createElement('script');
      script.src = names.code;
      script.onerror = () => fail(names.code + ' did not load');
      document.body.appendChild(script);
    }, (error) => fail(String(error && error.message || error)));
  }

  start();
})();
