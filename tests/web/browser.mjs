// The page in Debian's headless Chromium through playwright-core (scripts/setup-deps --web): a
// phone-sized page whose console is watched - the game's event lines parsed, errors kept - and a
// few touch helpers on the DevTools protocol.
import { existsSync, mkdirSync } from 'node:fs';
import path from 'node:path';

import { serve } from '../../web/serve.mjs';
import { buildDir, built } from './support.mjs';

export const chromiumPath = process.env.HOLDLINE_CHROMIUM || '/usr/bin/chromium';
const playwrightPath = path.join(path.dirname(new URL(import.meta.url).pathname), 'node_modules', 'playwright-core');

// Why the browser tests cannot run here, or false.
export const skipBrowser = !existsSync(chromiumPath)
  ? `${chromiumPath} is missing (scripts/setup-deps --web)`
  : !existsSync(playwrightPath) ? 'playwright-core is missing (scripts/setup-deps --web)' : false;

export const artefacts = path.join(buildDir, 'artefacts');

// A phone: 390 x 844 CSS pixels at a pixel ratio of 2, with touch.
export const PHONE = { width: 390, height: 844, ratio: 2 };

const EVENT_PREFIX = 'HOLDLINE_EVENT ';
// WebGL 2 on the CPU (SwiftShader): no GPU in CI.
export const CHROMIUM_ARGS = ['--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'];

// Starts the server (of the built page, or of the folder root) and the browser. flags are
// Chromium's extra switches.
export async function startBrowser({ flags = [], root } = {}) {
  const { chromium } = await import('playwright-core');
  const server = await serve({ root: root ?? path.dirname(built('site', 'index.html')), port: 0 });
  const browser = await chromium.launch({
    executablePath: chromiumPath,
    args: [...CHROMIUM_ARGS, ...flags],
  });
  return {
    server,
    browser,
    close: async () => {
      await browser.close();
      await server.close();
    },
  };
}

// A new phone page (its own profile: fresh local storage) that records what the console says.
// options go to the browser context (a userAgent, say).
export async function newPhonePage(started, options = {}) {
  const context = await started.browser.newContext({
    viewport: { width: PHONE.width, height: PHONE.height },
    deviceScaleFactor: PHONE.ratio,
    isMobile: true,
    hasTouch: true,
    ...options,
  });
  const page = await context.newPage();
  const watch = { events: [], problems: [], lines: [] };
  page.on('console', (message) => {
    const text = message.text();
    if (text.startsWith(EVENT_PREFIX)) watch.events.push(JSON.parse(text.slice(EVENT_PREFIX.length)));
    else watch.lines.push(text);
    if (message.type() === 'error') watch.problems.push(`console.error: ${text}`);
  });
  page.on('pageerror', (error) => watch.problems.push(`exception: ${error.message}`));
  page.on('requestfailed', (request) => watch.problems.push(`request failed: ${request.url()}`));
  const cdp = await context.newCDPSession(page);

  // Touches in CSS pixels of the page; points is a list of [x, y], one per finger.
  const touch = (type, points) =>
    cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
  const status = () => page.evaluate(() => window.holdlineStatus);
  return {
    page,
    context,
    cdp,
    watch,
    touch,
    status,
    url: started.server.url,
    // The events of one kind seen so far (from index from on).
    eventsOf: (kind, from = 0) => watch.events.slice(from).filter((e) => e.event === kind),
    // Waits until pred holds for some event seen after index from; returns that event.
    waitForEvent: async (pred, { from = 0, timeout = 30_000 } = {}) => {
      const until = Date.now() + timeout;
      for (;;) {
        const found = watch.events.slice(from).find(pred);
        if (found) return found;
        if (Date.now() > until) throw new Error(`no such event within ${timeout} ms; last: ${JSON.stringify(watch.events.slice(-5))}`);
        await new Promise((r) => setTimeout(r, 50));
      }
    },
    // Waits until the console has printed this line (not an event line).
    waitForLine: async (line, timeout = 10_000) => {
      const until = Date.now() + timeout;
      while (!watch.lines.includes(line)) {
        if (Date.now() > until) throw new Error(`the console did not print "${line}" within ${timeout} ms`);
        await new Promise((r) => setTimeout(r, 50));
      }
    },
    // Waits for n more frames of the game.
    nextFrames: async (n = 3) => {
      const start = (await status()).frames;
      await page.waitForFunction((f) => window.holdlineStatus.frames >= f, start + n);
    },
    screenshot: async (name) => {
      mkdirSync(artefacts, { recursive: true });
      const file = path.join(artefacts, name);
      await page.screenshot({ path: file });
      return file;
    },
  };
}

// Evaluates fn(arg) in the page until it returns something true and returns that; an evaluation
// that a navigation cuts off (the page reloads itself into a new version) is tried again.
export async function until(page, fn, arg, { timeout = 30_000, what = 'the condition' } = {}) {
  const end = Date.now() + timeout;
  for (;;) {
    try {
      const value = await page.evaluate(fn, arg);
      if (value) return value;
    } catch (error) {
      if (!/context was destroyed|navigat|Target closed/i.test(error.message)) throw error;
    }
    if (Date.now() > end) throw new Error(`${String(what)} did not come true within ${timeout} ms`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

// Makes the page look hidden to the game (or shown again), as a phone's tab that goes to the
// background does: the game's time stands still while it is hidden.
export const setHidden = (page, hidden) => page.evaluate((h) => {
  for (const [name, value] of [['hidden', h], ['visibilityState', h ? 'hidden' : 'visible']])
    Object.defineProperty(document, name, { configurable: true, get: () => value });
  document.dispatchEvent(new Event('visibilitychange'));
}, hidden);

// Waits until a service worker controls the page (its cache is then filled).
export const waitForWorker = (page) =>
  until(page, () => navigator.serviceWorker.ready.then(() => navigator.serviceWorker.controller !== null),
    undefined, { what: 'a service worker controlling the page' });

// The same-origin files this document loaded (its resource timings), by name in the site.
export const loadedFiles = (page) => page.evaluate(() => performance.getEntriesByType('resource')
  .map((e) => new URL(e.name)).filter((u) => u.origin === location.origin).map((u) => u.pathname.slice(1)));

// The caches the page's origin holds.
export const cacheNames = (page) => page.evaluate(() => caches.keys());

// Taps the home screen's play button once it takes taps (p: a page from newPhonePage).
export async function tapPlay(p) {
  await p.page.waitForFunction(() => window.holdlineStatus && window.holdlineStatus.playReady);
  const { playX, playY, height } = await p.status();
  const button = [playX / PHONE.ratio, (height - playY) / PHONE.ratio];  // CSS pixels from the top left
  await p.touch('touchStart', [button]);
  await p.nextFrames(2);  // a finger rests a few frames even in a quick tap
  await p.touch('touchEnd', []);
}
