// Installing the game: the manifest's icons are there at the sizes they claim; the page passes a
// Lighthouse-style installability check (manifest fields, icons, a worker that serves the start
// address offline, the start address inside the scope) and Chromium's own; the install offer comes
// once, on the home screen after the first completed level, never during a run, as Android's
// prompt or as iOS Safari's "Add to Home Screen" hint.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import zlib from 'node:zlib';

import { serve } from '../../web/serve.mjs';
import { CHROMIUM_ARGS, PHONE, chromiumPath, newPhonePage, skipBrowser, startBrowser, tapPlay, waitForWorker } from './browser.mjs';
import { built } from './support.mjs';

const skip = skipBrowser;
const stateEvent = (state) => (e) => e.event === 'state' && e.state === state;
const IPHONE_SAFARI = 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_5 like Mac OS X) AppleWebKit/605.1.15 ' +
  '(KHTML, like Gecko) Version/17.5 Mobile/15E148 Safari/604.1';

let started, p, manifest, manifestUrl;

before(async () => {
  if (skip) return;
  started = await startBrowser();
  p = await newPhonePage(started);
  await p.page.goto(p.url);
  await p.waitForEvent(stateEvent('Home'));
  manifestUrl = await p.page.evaluate(() => document.querySelector('link[rel=manifest]').href);
  manifest = await (await fetch(manifestUrl)).json();
});

after(async () => {
  await started?.close();
});

// Width and height of a PNG (its IHDR chunk), or null when the bytes are no PNG.
function pngSize(bytes) {
  const signature = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
  if (bytes.length < 24 || signature.some((b, i) => bytes[i] !== b) || bytes.toString('latin1', 12, 16) !== 'IHDR') return null;
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

// The alpha of a PNG's top left pixel (8-bit RGB or RGBA). Whatever a row's filter, the first
// pixel of the first row is stored as it is.
function cornerAlpha(bytes) {
  const colourType = bytes[25];
  assert.equal(bytes[24], 8, 'an 8-bit PNG');
  if (colourType === 2) return 255;
  assert.equal(colourType, 6, 'an RGB or RGBA PNG');
  const data = [];
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at);
    if (bytes.toString('latin1', at + 4, at + 8) === 'IDAT') data.push(bytes.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  return zlib.inflateSync(Buffer.concat(data))[4];  // filter byte, then R G B A
}

async function fetchIcon(url) {
  const response = await fetch(url);
  assert.equal(response.status, 200, url);
  return { type: response.headers.get('content-type'), bytes: Buffer.from(await response.arrayBuffer()) };
}

test("the manifest's icons and the Apple touch icon exist at the sizes they claim", { skip }, async () => {
  assert.ok(manifest.icons.length >= 3);
  for (const icon of manifest.icons) {
    const { type, bytes } = await fetchIcon(new URL(icon.src, manifestUrl));
    assert.equal(type, icon.type, icon.src);
    if (icon.type === 'image/png') {
      const [w, h] = pngSize(bytes) ?? assert.fail(`${icon.src} is no PNG`);
      assert.equal(`${w}x${h}`, icon.sizes, icon.src);
    } else {
      assert.equal(icon.type, 'image/svg+xml');
      assert.equal(icon.sizes, 'any');
      assert.match(bytes.toString('utf8'), /^<svg [^>]*viewBox="0 0 512 512"/);
    }
  }
  const purposes = manifest.icons.map((i) => `${i.sizes} ${i.purpose}`);
  for (const needed of ['192x192 any', '512x512 any', '512x512 maskable']) assert.ok(purposes.includes(needed), purposes.join(', '));

  const apple = await p.page.evaluate(() => {
    const link = document.querySelector('link[rel=apple-touch-icon]');
    return { href: link.href, sizes: link.getAttribute('sizes') };
  });
  const { type, bytes } = await fetchIcon(apple.href);
  assert.equal(type, 'image/png');
  assert.deepEqual(pngSize(bytes), [180, 180]);
  assert.equal(apple.sizes, '180x180');
});

test('icons the system crops are opaque to the corners; the others have rounded corners', { skip }, async () => {
  const apple = await p.page.evaluate(() => document.querySelector('link[rel=apple-touch-icon]').href);
  const maskable = new URL(manifest.icons.find((i) => i.purpose === 'maskable').src, manifestUrl);
  for (const url of [apple, maskable]) assert.equal(cornerAlpha((await fetchIcon(url)).bytes), 255, String(url));
  for (const icon of manifest.icons.filter((i) => i.type === 'image/png' && i.purpose === 'any'))
    assert.equal(cornerAlpha((await fetchIcon(new URL(icon.src, manifestUrl))).bytes), 0, icon.src);
});

test('the page is installable: manifest, icons, a worker serving the start address offline, inside the scope', { skip }, async () => {
  for (const field of ['name', 'short_name', 'start_url', 'scope', 'display', 'icons', 'background_color', 'theme_color'])
    assert.ok(manifest[field], `the manifest has no ${field}`);
  assert.ok(manifest.short_name.length <= 12, 'a short name a home screen shows whole');
  assert.ok(['fullscreen', 'standalone', 'minimal-ui'].includes(manifest.display));
  assert.notEqual(manifest.prefer_related_applications, true);
  const start = new URL(manifest.start_url, manifestUrl);
  const scope = new URL(manifest.scope, manifestUrl);
  assert.equal(start.origin, scope.origin);
  assert.ok(start.pathname.startsWith(scope.pathname), `${start} lies outside ${scope}`);
  assert.ok(manifest.icons.some((i) => i.type === 'image/png' && i.sizes === '192x192'));
  assert.ok(manifest.icons.some((i) => i.type === 'image/png' && i.sizes === '512x512'));

  // A worker controls the page, its scope covers the start address, and that answers offline.
  await waitForWorker(p.page);
  const registration = await p.page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.scope));
  assert.ok(start.href.startsWith(registration), `the worker's scope ${registration} misses ${start}`);
  await p.context.setOffline(true);
  const offline = await p.page.evaluate(async (url) => {
    const response = await fetch(url);
    return { status: response.status, page: /<canvas id="canvas"/.test(await response.text()) };
  }, start.href);
  await p.context.setOffline(false);
  assert.deepEqual(offline, { status: 200, page: true });

});

test("Chromium finds nothing against installing the page", { skip }, async () => {
  // Its check refuses any private profile, which every new context is: a profile on disk instead.
  const { chromium } = await import('playwright-core');
  const profile = mkdtempSync(path.join(tmpdir(), 'holdline-profile-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath, args: CHROMIUM_ARGS,
    viewport: { width: PHONE.width, height: PHONE.height }, deviceScaleFactor: PHONE.ratio, isMobile: true, hasTouch: true,
  });
  try {
    const page = context.pages()[0] ?? await context.newPage();
    await page.goto(started.server.url);
    await waitForWorker(page);
    const cdp = await context.newCDPSession(page);
    const { errors } = await cdp.send('Page.getAppManifest');
    assert.deepEqual(errors, []);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);

    // The check does look: the same page without its icons is refused.
    const bare = mkdtempSync(path.join(tmpdir(), 'holdline-bare-'));
    cpSync(path.dirname(built('site', 'sw.js')), bare, { recursive: true });
    writeFileSync(path.join(bare, 'manifest.webmanifest'), JSON.stringify({ ...manifest, icons: [] }));
    const other = await serve({ root: bare, port: 0 });
    try {
      await page.goto(other.url);
      await waitForWorker(page);
      const refused = await cdp.send('Page.getInstallabilityErrors');
      assert.ok(refused.installabilityErrors.some((e) => /icon/.test(e.errorId)), JSON.stringify(refused));
    } finally {
      await other.close();
      rmSync(bare, { recursive: true, force: true });
    }
  } finally {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  }
});

// Hands the page an install prompt the way Chromium on Android does; its prompt() counts calls.
const handPrompt = (page) => page.evaluate(() => {
  const event = new Event('beforeinstallprompt', { cancelable: true });
  window.holdlinePrompted ??= 0;
  event.prompt = () => {
    window.holdlinePrompted += 1;
    return Promise.resolve();
  };
  event.userChoice = Promise.resolve({ outcome: 'accepted', platform: 'web' });
  window.dispatchEvent(event);
});
const offerShown = (page) => page.locator('#install').isVisible();
const remembered = (page) => page.evaluate(() => localStorage.getItem('holdline.installOffer'));

test("Android's install prompt is offered once, on the home screen after the first completed level", { skip, timeout: 420_000 }, async () => {
  const q = await newPhonePage(started);
  try {
    await q.page.goto(q.url);
    await q.waitForEvent(stateEvent('Home'));
    await handPrompt(q.page);
    assert.equal(await offerShown(q.page), false, 'offered before any level was completed');

    let from = q.watch.events.length;
    await q.page.goto(`${q.url}?autoplay=1&levels=1&fast=4`);
    await q.waitForEvent(stateEvent('Gameplay'), { from });
    await handPrompt(q.page);
    assert.equal(await offerShown(q.page), false, 'offered during a run');
    const done = await q.waitForEvent((e) => e.event === 'state' && (e.state === 'Complete' || e.state === 'Fail'),
      { from, timeout: 300_000 });
    assert.equal(done.state, 'Complete');
    assert.equal(await offerShown(q.page), false, 'offered on the complete screen');
    assert.equal(await remembered(q.page), 'due');

    from = q.watch.events.length;
    await q.page.goto(q.url);
    await q.waitForEvent(stateEvent('Home'), { from });
    await handPrompt(q.page);
    assert.equal(await offerShown(q.page), true);
    await q.screenshot('install-offer.png');
    await q.page.tap('#install-yes');
    assert.equal(await q.page.evaluate(() => window.holdlinePrompted), 1);
    assert.equal(await offerShown(q.page), false);
    assert.equal(await remembered(q.page), 'shown');

    from = q.watch.events.length;
    await q.page.reload();
    await q.waitForEvent(stateEvent('Home'), { from });
    await handPrompt(q.page);
    assert.equal(await offerShown(q.page), false, 'offered a second time');
    assert.deepEqual(q.watch.problems, []);
  } finally {
    await q.context.close();
  }
});

test('iOS Safari gets a short "Add to Home Screen" hint, gone when the run starts', { skip, timeout: 60_000 }, async () => {
  const q = await newPhonePage(started, { userAgent: IPHONE_SAFARI });
  try {
    await q.page.goto(q.url);
    await q.waitForEvent(stateEvent('Home'));
    assert.equal(await offerShown(q.page), false);
    // As after a completed level (the Android test plays one through).
    await q.page.evaluate(() => localStorage.setItem('holdline.installOffer', 'due'));
    const from = q.watch.events.length;
    await q.page.reload();
    await q.waitForEvent(stateEvent('Home'), { from });
    assert.equal(await offerShown(q.page), true);
    assert.match(await q.page.locator('#install-text').textContent(), /Share, then “Add to Home Screen”/);
    assert.equal(await q.page.locator('#install-yes').isVisible(), false);

    await tapPlay(q);
    await q.waitForEvent(stateEvent('Gameplay'), { from });
    assert.equal(await offerShown(q.page), false);
    assert.equal(await remembered(q.page), 'shown');
  } finally {
    await q.context.close();
  }
});
