// The game's page in headless Chromium, as a phone: the loading bar, then the canvas at the
// phone's pixel ratio and the home screen; a tap starts the run and unlocks the sound; holding
// raises the speed and letting go lowers it (read from the event lines on the console); a hidden
// tab stops game time; the autopilot of ?autoplay=1 completes level 1; a reload keeps the coins
// and the level; and the console stays free of errors. Screenshots go to build/web/artefacts.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { PHONE, newPhonePage, setHidden, skipBrowser, startBrowser, tapPlay } from './browser.mjs';

const skip = skipBrowser;
const STORE_KEY = 'holdline.prefs';
const centre = [PHONE.width / 2, PHONE.height / 2];

let started, p;

before(async () => {
  if (skip) return;
  started = await startBrowser();
  p = await newPhonePage(started);
});

after(async () => {
  await started?.close();
});

const stateEvent = (state) => (e) => e.event === 'state' && e.state === state;

test('the page loads behind its loading bar, then shows the home screen on a sharp canvas', { skip }, async () => {
  await p.page.goto(p.url);
  await p.page.waitForFunction(() => document.body.dataset.state === 'running' && window.holdlineStatus);
  assert.deepEqual(await p.page.evaluate(() => window.holdlineStages), ['loading', 'running']);
  assert.equal(await p.page.title(), 'Holdline');
  assert.equal(await p.page.locator('#loading').isHidden(), true);
  assert.equal(await p.page.evaluate(() => getComputedStyle(document.getElementById('canvas')).visibility), 'visible');
  const manifest = await p.page.evaluate(async () => (await fetch(document.querySelector('link[rel=manifest]').href)).json());
  assert.equal(manifest.name, 'Holdline');
  assert.equal(manifest.orientation, 'portrait');

  // The play button takes taps a moment after the home screen comes up.
  await p.waitForEvent(stateEvent('Home'));
  await p.page.waitForFunction(() => window.holdlineStatus.playReady);
  const s = await p.status();
  assert.equal(s.state, 'Home');
  assert.deepEqual([s.width, s.height], [PHONE.width * PHONE.ratio, PHONE.height * PHONE.ratio]);
  assert.deepEqual(await p.page.evaluate(() => [canvas.width, canvas.height, canvas.clientWidth, canvas.clientHeight]),
    [780, 1688, 390, 844]);
  assert.equal(p.eventsOf('level')[0]?.number, 1);
  await p.screenshot('home.png');
});

test('a tap on the home screen starts the run and unlocks the sound', { skip }, async () => {
  // Headless Chromium lets sound start on its own; a phone's browser does not: begin as a phone.
  await p.page.evaluate(() => Promise.all(window.holdlineAudio.contexts.map((c) => c.suspend())));
  assert.equal(await p.page.evaluate(() => window.holdlineAudio.state()), 'suspended');
  const from = p.watch.events.length;
  const { playX, playY, height } = await p.status();
  const button = [playX / PHONE.ratio, (height - playY) / PHONE.ratio];  // CSS pixels from the top left
  await p.touch('touchStart', [button]);
  await p.nextFrames(2);                  // a finger rests a few frames even in a quick tap
  await p.touch('touchEnd', []);
  await p.waitForEvent(stateEvent('Gameplay'), { from });
  await p.page.waitForFunction(() => window.holdlineAudio.state() === 'running');
  await p.waitForLine('Audio: unlocked by the first touch');
  assert.equal(await p.page.evaluate(() => window.scrollY + document.scrollingElement.scrollTop), 0);
});

test('holding raises the speed, a second finger changes nothing, and letting go lowers it', { skip }, async () => {
  const pressed = p.watch.events.length;
  await p.touch('touchStart', [centre]);
  const fast = await p.waitForEvent((e) => e.event === 'speed' && e.speed > 6, { from: pressed });
  assert.equal((await p.status()).held, true);
  await p.screenshot('gameplay.png');

  // Another finger comes and goes: the first one still holds.
  await p.touch('touchStart', [centre, [300, 700]]);
  await p.nextFrames(1);
  await p.touch('touchMove', [centre]);  // the protocol lifts the fingers a move leaves out
  await p.nextFrames();
  assert.equal((await p.status()).held, true);

  const released = p.watch.events.length;
  const before = (await p.status()).speed;
  await p.touch('touchEnd', []);
  await p.nextFrames();
  assert.equal((await p.status()).held, false);
  const slower = await p.waitForEvent((e) => e.event === 'speed' && e.speed < before - 2, { from: released });
  assert.ok(slower.t > fast.t);
  // Every speed reported while held rose, and after the release none rose again.
  const held = p.eventsOf('speed', pressed).filter((e) => e.t <= fast.t);
  for (let i = 1; i < held.length; ++i) assert.ok(held[i].speed > held[i - 1].speed, JSON.stringify(held));
  const let_go = p.eventsOf('speed', released).filter((e) => e.t <= slower.t);
  for (let i = 1; i < let_go.length; ++i) assert.ok(let_go[i].speed < let_go[i - 1].speed, JSON.stringify(let_go));
});

test('game time stands still while the tab is hidden, and sound with it', { skip }, async () => {
  await setHidden(p.page, true);
  await p.page.waitForTimeout(100);
  const hidden = await p.status();
  await p.page.waitForTimeout(700);
  const still = await p.status();
  assert.deepEqual([still.frames, still.time], [hidden.frames, hidden.time]);
  assert.equal(await p.page.evaluate(() => window.holdlineAudio.state()), 'suspended');

  const shown = Date.now();
  await setHidden(p.page, false);
  await p.nextFrames(1);
  const back = await p.status();
  // Game time goes on from where it stopped: the 0.8 s the tab was away are not in it.
  const since = (Date.now() - shown) / 1000;
  assert.ok(back.frames > still.frames);
  assert.ok(back.time - hidden.time < since + 0.05, `game time went from ${hidden.time} to ${back.time} in ${since} s`);
  await p.page.waitForFunction(() => window.holdlineAudio.state() === 'running');
});

test('the canvas follows the window: a landscape window shows a portrait column, sharp', { skip }, async () => {
  await p.page.setViewportSize({ width: 844, height: 390 });
  await p.page.waitForFunction(() => window.holdlineStatus.height === 780);
  await p.nextFrames();
  // At most three wide for four high, centred.
  const [width, height, left, cssWidth, cssHeight] = await p.page.evaluate(() => {
    const box = canvas.getBoundingClientRect();
    return [canvas.width, canvas.height, box.left, box.width, box.height];
  });
  assert.deepEqual([width, height, cssWidth, cssHeight], [585, 780, 292.5, 390]);
  assert.equal(left, (844 - 292.5) / 2);
  const s = await p.status();
  assert.deepEqual([s.width, s.height], [585, 780]);
  await p.page.setViewportSize({ width: PHONE.width, height: PHONE.height });
  await p.page.waitForFunction((h) => window.holdlineStatus.height === h, PHONE.height * PHONE.ratio);
});

test('the autopilot of ?autoplay=1 completes level 1', { skip, timeout: 180_000 }, async () => {
  const from = p.watch.events.length;
  await p.page.goto(`${p.url}?autoplay=1&levels=1&fast=4`);
  const done = await p.waitForEvent((e) => e.event === 'state' && (e.state === 'Complete' || e.state === 'Fail'),
    { from, timeout: 150_000 });
  assert.equal(done.state, 'Complete');
  await p.nextFrames();
  const s = await p.status();
  assert.deepEqual([s.completed, s.failed], [1, 0]);
  await p.screenshot('complete.png');
  const stored = JSON.parse(await p.page.evaluate((key) => localStorage.getItem(key), STORE_KEY));
  assert.equal(stored.ints.LevelNumber, 1);
});

test('after a reload the coins and the level number are still there', { skip }, async () => {
  const stored = JSON.parse(await p.page.evaluate((key) => localStorage.getItem(key), STORE_KEY));
  const coins = stored.ints.Coins ?? 0;
  const from = p.watch.events.length;
  await p.page.goto(p.url);
  await p.waitForEvent(stateEvent('Home'), { from });
  await p.nextFrames();
  const s = await p.status();
  assert.deepEqual([s.level, s.coins], [stored.ints.LevelNumber + 1, coins]);
  assert.equal(p.eventsOf('level', from)[0]?.number, 2);
  assert.equal(p.eventsOf('coins', from)[0]?.balance, coins);
});

test('nothing was reported on the console', { skip }, () => {
  assert.deepEqual(p.watch.problems, []);
});

test('on a desktop browser the left mouse button is the finger', { skip }, async () => {
  const context = await started.browser.newContext({ viewport: { width: 800, height: 600 } });
  const page = await context.newPage();
  await page.goto(started.server.url);
  await page.waitForFunction(() => window.holdlineStatus && window.holdlineStatus.frames > 5);
  const framesAfter = (n) => page.evaluate((k) => new Promise((resolve) => {
    const until = window.holdlineStatus.frames + k;
    const poll = () => (window.holdlineStatus.frames >= until ? resolve(window.holdlineStatus) : requestAnimationFrame(poll));
    poll();
  }), n);
  await page.mouse.move(400, 300);
  await page.mouse.down();
  assert.equal((await framesAfter(2)).held, true);
  await page.mouse.up();
  assert.equal((await framesAfter(2)).held, false);
  await page.mouse.down({ button: 'right' });
  assert.equal((await framesAfter(2)).held, false);
  await page.mouse.up({ button: 'right' });
  await context.close();
});

// A browser that lacks what the code needs is told so in one line, before any download.
const missingFeatures = [
  {
    lacks: 'WebGL 2',
    state: 'nowebgl',
    message: /needs WebGL 2/,
    hide: () => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
        return type === 'webgl2' ? null : getContext.call(this, type, ...rest);
      };
    },
  },
  {
    lacks: "WebAssembly's exception handling",
    state: 'oldbrowser',
    message: /too old for Holdline/,
    hide: () => {
      // The try instruction (0x06) of a one-function module, as a browser without it sees it.
      const validate = WebAssembly.validate;
      WebAssembly.validate = (bytes) => !new Uint8Array(bytes).includes(0x06) && validate(bytes);
    },
  },
];
for (const feature of missingFeatures) {
  test(`without ${feature.lacks} the page says so plainly and downloads nothing`, { skip }, async () => {
    const q = await newPhonePage(started);
    await q.context.addInitScript(feature.hide);
    const requests = [];
    q.page.on('request', (r) => requests.push(new URL(r.url()).pathname));
    await q.page.goto(q.url);
    await q.page.waitForFunction((state) => document.body.dataset.state === state, feature.state);
    assert.match(await q.page.locator('#message').textContent(), feature.message);
    assert.equal(await q.page.locator('#problem').isVisible(), true);
    assert.ok(!requests.some((r) => r.endsWith('.wasm')), requests.join(' '));
    await q.context.close();
  });
}

test('with local storage switched off the game still plays, and the home screen says progress is not saved', { skip }, async () => {
  const q = await newPhonePage(started);
  await q.context.addInitScript(() => {
    Object.defineProperty(window, 'localStorage', {
      get() { throw new DOMException('The operation is insecure.', 'SecurityError'); },
    });
  });
  await q.page.goto(q.url);
  await q.waitForEvent(stateEvent('Home'));
  await q.page.waitForFunction(() => window.holdlineStatus.playReady);
  assert.ok(q.watch.lines.some((l) => /local storage cannot be used \(SecurityError.*progress is not being saved/.test(l)),
    q.watch.lines.join('\n'));
  await q.screenshot('home-unsaved.png');
  await tapPlay(q);
  await q.waitForEvent(stateEvent('Gameplay'));
  assert.deepEqual(q.watch.problems, []);
  await q.context.close();
});
