// The page's service worker: keeps one build's files in a cache of its own and serves the page
// from it, so the game starts without a network. web/pack_site.mjs writes the build's version and
// file list into BUILD below.
//
// Updates: the browser fetches this file on every visit; a changed one (a new build) fills its own
// cache and then waits. A running game never sees a file of another build (it has its code in
// memory, and every other file it asks for is content-named). The next start takes the new build:
// whichever worker answers it hands out the page of the newest complete build, and that page's
// files by their names. Once that page runs it asks the waiting worker to take over, which drops
// every older build's cache; the browser does so too once every window of the game is closed.
'use strict';

const BUILD = __HOLDLINE_BUILD__;
const CACHE_PREFIX = 'holdline-';
const CACHE = CACHE_PREFIX + BUILD.version;
const UNHASHED = new Set(['index.html', 'manifest.webmanifest']);
const HASHED = /\.([0-9a-f]{10})\.[A-Za-z0-9]+$/;

const hex = (buffer) => [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, '0')).join('');

// Fetches one file of the build and refuses anything that is not that build's: a content-named
// file must hash to its name, and index.html must carry this version (a host or a CDN that still
// serves an older page would otherwise leave a cache whose page names files it lacks).
async function fetchChecked(name) {
  const response = await fetch(name, { cache: UNHASHED.has(name) ? 'no-cache' : 'default' });
  if (!response.ok) throw new Error(`${name}: ${response.status} ${response.statusText}`);
  const bytes = await response.clone().arrayBuffer();
  const named = HASHED.exec(name);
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
      // index.html goes in last: a cache that holds it is complete, and a start may take its page
      // from it while this worker still waits.
      const page = BUILD.files.indexOf('index.html');
      await Promise.all(responses.map((response, i) => i === page ? null : cache.put(BUILD.files[i], response)));
      await cache.put('index.html', responses[page]);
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

// A page of this build that has started asks this worker, while it waits, to take over (its
// activation drops the older builds' caches); it is answered on the message's port. A page of an
// older build gets "no": it may still be loading files from that build's cache.
self.addEventListener('message', (event) => {
  if (!event.data || event.data.type !== 'take-over') return;
  const taken = event.data.version === BUILD.version;
  if (taken) event.waitUntil(self.skipWaiting());
  if (event.ports[0]) event.ports[0].postMessage({ taken, version: BUILD.version });
});

// The cache a start takes its page from: a newer build's that is complete (it holds index.html)
// while that build's worker waits, else this build's. Caches are listed in the order they were made.
async function startingCache() {
  if (self.registration.waiting) {
    const names = (await caches.keys()).filter((n) => n.startsWith(CACHE_PREFIX));
    for (const name of names.slice(names.indexOf(CACHE) + 1).reverse())
      if (await caches.match('index.html', { cacheName: name })) return name;
  }
  return CACHE;
}

// The page (a page at the scope's root, with any query, is index.html) and the manifest come from
// the starting build; a content-named file comes from whichever cache holds it (the same name is
// the same bytes in every build), so a page gets its own build's files even from a worker of
// another build. Anything else goes to the network untouched.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  let name = url.pathname.slice(scope.pathname.length);
  if (request.mode === 'navigate' && name === '') name = 'index.html';
  if (!UNHASHED.has(name) && !HASHED.test(name)) return;
  event.respondWith((async () => {
    const cached = UNHASHED.has(name) ? await caches.match(name, { cacheName: await startingCache() })
      : await caches.match(name);
    return cached || fetch(request);
  })());
});
