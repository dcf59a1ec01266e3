// The page in headless Chromium: the loading bar, then the running canvas at the phone's pixel
// ratio, the first touch as the pointer, the store kept across a reload, and no console errors.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { after, before, test } from 'node:test';

import { Browser, serve } from './cdp.mjs';
import { built } from './support.mjs';

const chromium = '/usr/bin/chromium';
const skip = existsSync(chromium) ? false : 'Chromium is not installed (scripts/setup-deps --web)';

let server, browser, page;
const problems = [];

before(async () => {
  if (skip) return;
  const site = built('site', 'index.html').replace(/index\.html$/, '');
  built('site', 'holdline.wasm');
  server = await serve(site);
  browser = new Browser(chromium);
  page = await browser.newPage();
  browser.on((m) => {
    if (m.sessionId !== page.sessionId) return;
    if (m.method === 'Runtime.consoleAPICalled' && m.params.type === 'error')
      problems.push(`console.error: ${m.params.args.map((a) => a.value ?? a.description).join(' ')}`);
    if (m.method === 'Runtime.exceptionThrown') problems.push(`exception: ${m.params.exceptionDetails.text} ${m.params.exceptionDetails.exception?.description ?? ''}`);
    if (m.method === 'Log.entryAdded' && m.params.entry.level === 'error') problems.push(`log: ${m.params.entry.text} ${m.params.entry.url ?? ''}`);
  });
  for (const domain of ['Runtime.enable', 'Log.enable', 'Page.enable']) await page(domain);
  // A phone: 390 x 844 CSS pixels at a pixel ratio of 2, with touch.
  await page('Emulation.setDeviceMetricsOverride', { width: 390, height: 844, deviceScaleFactor: 2, mobile: true });
  await page('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
});

after(async () => {
  await browser?.close();
  await server?.close();
});

async function touch(type, points) {
  await page('Input.dispatchTouchEvent', { type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
}
const status = () => page.evaluate('window.holdlineStatus');
const framesNow = async () => (await status()).frames;
async function nextFrames(n = 3) {
  const start = await framesNow();
  await page.waitFor(`window.holdlineStatus.frames >= ${start + n}`);
}

test('the page loads, shows the loading bar, then runs the canvas at the pixel ratio', { skip }, async () => {
  await page('Page.navigate', { url: server.url });
  await page.waitFor('document.body.dataset.state === "running" && window.holdlineStatus');
  assert.deepEqual(await page.evaluate('window.holdlineStages'), ['loading', 'running']);
  assert.equal(await page.evaluate('document.title'), 'Holdline');
  assert.equal(await page.evaluate('document.getElementById("loading").hidden'), true);
  assert.equal(await page.evaluate('getComputedStyle(document.getElementById("canvas")).visibility'), 'visible');
  await nextFrames();
  const s = await status();
  assert.deepEqual([s.width, s.height], [780, 1688]);
  assert.deepEqual(await page.evaluate('[canvas.width, canvas.height, canvas.clientWidth, canvas.clientHeight]'), [780, 1688, 390, 844]);
  assert.equal(s.visits, 1);
});

test('the first touch is the pointer, in pixels from the bottom left; a second finger is ignored', { skip }, async () => {
  await touch('touchStart', [[100, 200]]);
  await nextFrames();
  let s = await status();
  assert.equal(s.held, true);
  assert.deepEqual([s.x, s.y], [200, 1688 - 400]);

  await touch('touchMove', [[150, 300]]);
  await touch('touchStart', [[150, 300], [300, 700]]);  // a second finger joins
  await nextFrames();
  s = await status();
  assert.deepEqual([s.held, s.x, s.y], [true, 300, 1688 - 600]);

  await touch('touchEnd', []);
  await nextFrames();
  s = await status();
  assert.equal(s.held, false);
  assert.equal(s.presses, 1);
  assert.equal(await page.evaluate('window.scrollY + document.scrollingElement.scrollTop'), 0);
});

test('the store is kept in local storage across a reload', { skip }, async () => {
  await page('Page.reload');
  await page.waitFor('document.body.dataset.state === "running" && window.holdlineStatus && window.holdlineStatus.frames > 0');
  assert.equal((await status()).visits, 2);
  assert.match(await page.evaluate('localStorage.getItem("holdline.prefs")'), /"visits":2/);
});

test('nothing was reported on the console', { skip }, () => {
  assert.deepEqual(problems, []);
});
