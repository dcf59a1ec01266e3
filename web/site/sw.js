// The page's service worker: keeps one build's files in a cache of its own and serves the page
// from it, so the game starts without a network. web/pack_site.mjs writes the build's version and
// file list into BUILD below.
//
// Updates: the browser fetches this file on every visit; a changed one (a new build) fills its own
// cache and then waits, so a running game never sees a file of another build. The next start takes
// it over (loader.js asks), or the browser does once every window of the game is closed.
// Activation drops every older build's cache.
'use strict';

const BUILD = __HOLDLINE_BUILD__;
const CACHE_PREFIX = 'holdline-';
const CACHE = CACHE_PREFIX + BUILD.version;
const UNHASHED = new Set(['index.html', 'manifest.webmanifest']);

const hex = (buffer) => [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, '0')).join('');

// Fetches one file of the build and refuses anything that is not that build's: a content-named
// file must hash to its name, and index.html must carry this version (a host or a CDN that still
// serves an older page would otherwise leave a cache whose page names files it lacks).
async function fetchChecked(name) {
  const response = await fetch(name, { cache: UNHASHED.has(name) ? 'no-cache' : 'default' });
  if (!response.ok) throw new Error(`${name}: ${response.status} ${response.statusText}`);
  const bytes = await response.clone().arrayBuffer();
  const named = /\.([0-9a-f]{10})\.[A-Za-z0-9]+$/.exec(name);
  if (named && hex(await crypto.subtle.digest('SHA-256', bytes)).slice(0, 10) !== named[1])
    throw new Error(`${name}: the host served other contents`);
  if (name === 'index.html') {
    const version = /<meta name="holdline-version" content="([^"]*)"/.exec(new TextDecoder().decode(bytes));
    if (!version || version[1] !== BUILD.version) throw new Error(`index.html is not of build ${BUILD.version}`);
  }
  return response;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    try {
      const responses = await Promise.all(BUILD.files.map(fetchChecked));
      await Promise.all(responses.map((response, i) => cache.put(BUILD.files[i], response)));
    } catch (error) {
      await caches.delete(CACHE);  // the browser tries again at the next visit
      throw error;
    }
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(CACHE_PREFIX) && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

// A starting page asks a waiting worker to take over, before it loads any code, and is answered
// on the message's port. Other windows of the game that still run an older build keep running it:
// a started page has every file of its build in memory and asks for none.
self.addEventListener('message', (event) => {
  if (!event.data || event.data.type !== 'take-over') return;
  // Answer at once: activation may wait for the old worker to finish what it is doing, and the
  // page waits for the new one to take control anyway.
  const skipping = self.skipWaiting();
  if (event.ports[0]) event.ports[0].postMessage({ taken: true });
  event.waitUntil(skipping);
});

// The build's own files come from its cache (a page at the scope's root, with any query, is
// index.html); anything else goes to the network untouched.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  let name = url.pathname.slice(scope.pathname.length);
  if (request.mode === 'navigate' && name === '') name = 'index.html';
  if (!BUILD.files.includes(name)) return;
  event.respondWith((async () => {
    const cached = await caches.match(name, { cacheName: CACHE });
    return cached || fetch(request);
  })());
});
