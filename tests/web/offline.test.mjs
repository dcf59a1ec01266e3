// The page without a network, in headless Chromium: after one visit the service worker starts
// the game offline and plays level 1 (updates: update.test.mjs).
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';

import { readSite } from '../../web/pack_site.mjs';
import { newPhonePage, skipBrowser, startBrowser, tapPlay, waitForWorker } from './browser.mjs';
import { built } from './support.mjs';

const skip = skipBrowser;
const stateEvent = (state) => (e) => e.event === 'state' && e.state === state;
const site = () => path.dirname(built('site', 'sw.js'));

test('after one visit the game starts offline and plays level 1', { skip, timeout: 420_000 }, async () => {
  const started = await startBrowser();
  try {
    const p = await newPhonePage(started);
    await p.page.goto(p.url);
    await p.waitForEvent(stateEvent('Home'));
    await waitForWorker(p.page);

    await p.context.setOffline(true);
    await started.server.close();  // no server either: nothing can come from the network
    const from = p.watch.events.length;
    await p.page.reload();
    await p.waitForEvent(stateEvent('Home'), { from });
    await tapPlay(p);
    await p.waitForEvent(stateEvent('Gameplay'), { from });

    const run = p.watch.events.length;
    await p.page.goto(`${p.url}?autoplay=1&levels=1&fast=4`);
    const done = await p.waitForEvent((e) => e.event === 'state' && (e.state === 'Complete' || e.state === 'Fail'),
      { from: run, timeout: 300_000 });
    assert.equal(done.state, 'Complete');
    const { version } = readSite(site());
    assert.equal(await p.page.evaluate(() => window.holdlineVersion), version);
    assert.deepEqual(p.watch.problems.filter((line) => !line.startsWith('request failed')), []);
  } finally {
    await started.close();
  }
});
