// Starts the game on the page: takes over a new version that waits in the service worker (before
// any of the game's files load, so a run never mixes two builds), checks for WebGL 2, downloads
// the code with a progress bar, hands the bytes to Emscripten's glue and shows the canvas once it
// runs; then registers the worker, which keeps this build for offline starts. The code's names
// (content-hashed) are on this script's data-code and data-wasm. The page's state is on
// <body data-state>: loading, running, nowebgl or failed; window.holdlineStages keeps the states
// it went through, window.holdlineVersion the build (the browser tests read them). Each of the
// game's event lines also goes to window as a "holdline-event" with the parsed JSON as detail.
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
  // A version installed while an earlier page ran waits; this start is the moment to take it.
  // Resolves true when the page is about to reload into it.
  async function takeWaitingVersion() {
    if (!workers || !workers.controller) return false;
    const registration = await workers.getRegistration();
    if (!registration) return false;
    const waiting = registration.waiting;
    if (waiting) {
      const answer = await new Promise((resolve) => {
        const channel = new MessageChannel();
        channel.port1.onmessage = (e) => resolve(e.data);
        setTimeout(() => resolve({ taken: false }), 10000);
        waiting.postMessage({ type: 'take-over' }, [channel.port2]);
      });
      if (!answer || !answer.taken) {
        console.info('Holdline: the new version did not answer; this start keeps the current one');
        return false;
      }
      console.info('Holdline: this start takes the new version');
    } else if (!registration.active || registration.active === workers.controller) {
      return false;  // nothing newer than what serves this page
    }
    // The new worker is (becoming) active: start again once it serves the page. A reload before
    // that comes here again.
    statusText.textContent = 'Updating…';
    await new Promise((resolve) => {
      workers.addEventListener('controllerchange', resolve, { once: true });
      setTimeout(resolve, 10000);
    });
    location.reload();
    return true;
  }

  // After the game runs, so the worker's copies come from the browser's cache, not a second download.
  function keepForOffline() {
    if (!workers) return;
    workers.register('sw.js', { updateViaCache: 'none' }).then((registration) => {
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

  takeWaitingVersion().catch(() => false).then((reloading) => {
    if (!reloading) start();
  });
})();
