// A build deployed while the game plays, in headless Chromium: the new build's worker installs
// and waits while a run of the old build goes on; the run ends on its own build with its own
// files only; the next start, in the same window or in another one while the run goes on, runs
// the new build with its files only, and the old build's cache goes.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, suite, test } from 'node:test';

import { packSite, readSite } from '../../web/pack_site.mjs';
import { cacheNames, loadedFiles, newPhonePage, setHidden, skipBrowser, startBrowser, until, waitForWorker } from './browser.mjs';
import { built, repoRoot } from './support.mjs';

const skip = skipBrowser;
const stateEvent = (state) => (e) => e.event === 'state' && e.state === state;
const runEnded = (e) => e.event === 'state' && (e.state === 'Complete' || e.state === 'Fail');
const codeOf = (build) => build.files.filter((f) => /^holdline\..*\.(js|wasm)$/.test(f)).sort();

// Build B: build A's program with a changed .js and .wasm (a comment, a custom section), packed
// by the same packer into scratch/site-b; returns that folder.
function packBuildB(scratch) {
  const changed = path.join(scratch, 'changed');
  const out = path.join(scratch, 'site-b');
  mkdirSync(changed, { recursive: true });
  const section = Buffer.from([0x00, 0x09, 0x01, 0x42, ...Buffer.from('build B')]);  // id 0, size, name "B", payload
  writeFileSync(path.join(changed, 'holdline.js'), Buffer.concat([readFileSync(built('page', 'holdline.js')), Buffer.from('\n// build B\n')]));
  writeFileSync(path.join(changed, 'holdline.wasm'), Buffer.concat([readFileSync(built('page', 'holdline.wasm')), section]));
  packSite({ inputs: [built('page'), path.join(repoRoot, 'web', 'site'), built('icons'), changed], out });
  return out;
}

// A wait's description with what the loader said about versions, read when a failure is reported.
const saying = (p, what) => ({
  toString: () => `${what} (the page said: ${p.watch.lines.filter((l) => l.startsWith('Holdline:')).join(' | ') || 'nothing'})`,
});

// The page's build and the files it loaded.
async function runningBuild(page) {
  return { version: await page.evaluate(() => window.holdlineVersion), files: await loadedFiles(page) };
}

// The page runs this build, with its files only and all of its code.
function assertRuns(running, build) {
  assert.equal(running.version, build.version);
  assert.deepEqual(running.files.filter((f) => !build.files.includes(f)), []);
  for (const file of codeOf(build)) assert.ok(running.files.includes(file), `${file} among ${running.files}`);
}

let scratch, a, dirB, b;
before(() => {
  if (skip) return;
  scratch = mkdtempSync(path.join(tmpdir(), 'holdline-update-'));
  a = readSite(path.dirname(built('site', 'sw.js')));
  dirB = packBuildB(scratch);
  b = readSite(dirB);
  assert.notDeepEqual(codeOf(a), codeOf(b));
});
after(() => scratch && rmSync(scratch, { recursive: true, force: true }));

// Build A, served, plays a run (the autopilot, one level) on a fresh phone; build B goes live in
// the middle of the level and the page looks for it the way its hourly check does. While the game
// draws, Chromium puts that check off by up to a minute (long enough for the level to end), so the
// page stays hidden (its game time stands still) until B has installed and waits; then the run
// goes on. Returns { started, p, run } (run: the index of the
// run's first event); the caller closes started. t (the test) hears how long B took.
async function playWhileBuildBArrives(t) {
  const started = await startBrowser();
  try {
    const p = await newPhonePage(started);
    await p.page.goto(p.url);
    await waitForWorker(p.page);
    const run = p.watch.events.length;
    await p.page.goto(`${p.url}?autoplay=1&levels=1&fast=4`);
    await p.waitForEvent(stateEvent('Gameplay'), { from: run });
    await setHidden(p.page, true);

    started.server.setRoot(dirB);
    const deployed = Date.now();
    await p.page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => { r.update(); }));
    await until(p.page, () => navigator.serviceWorker.getRegistration().then((r) => r.waiting !== null),
      undefined, { what: 'build B installed and waiting', timeout: 240_000 });
    t.diagnostic(`build B waited ${((Date.now() - deployed) / 1000).toFixed(1)} s after it went live`);
    assert.deepEqual((await cacheNames(p.page)).sort(), [`holdline-${a.version}`, `holdline-${b.version}`].sort());
    assert.equal(p.watch.events.slice(run).find(runEnded), undefined, 'the run was still going when B arrived');
    assert.equal((await p.status()).state, 'Gameplay');

    await setHidden(p.page, false);
    return { started, p, run };
  } catch (error) {
    await started.close();
    throw error;
  }
}

// The run goes on to its end on build A, with A's files only.
async function runEndsOnA(p, run) {
  const done = await p.waitForEvent(runEnded, { from: run, timeout: 300_000 });
  assert.equal(done.state, 'Complete');
  assertRuns(await runningBuild(p.page), a);
}

// The addresses the page loads from now on (a start that reloads itself loads twice).
function pageLoads(page) {
  const loads = [];
  page.on('framenavigated', (frame) => frame === page.mainFrame() && loads.push(frame.url()));
  return loads;
}

const cachesAreBOnly = (page, p) => until(page, (name) => caches.keys().then((k) => k.length === 1 && k[0] === name),
  `holdline-${b.version}`, { what: saying(p, "build A's cache dropped") });
const problems = (p) => p.watch.problems.filter((line) => !line.startsWith('request failed'));

// The two runs are mostly waits for the browser: side by side, each in its own browser.
suite('a build deployed during a run', { concurrency: true }, () => {
  test('waits: the run ends on its build, the next start runs the new one', { skip, timeout: 480_000 }, async (t) => {
    const { started, p, run } = await playWhileBuildBArrives(t);
    try {
      await runEndsOnA(p, run);

      const next = p.watch.events.length;
      const loads = pageLoads(p.page);
      await p.page.reload();
      await until(p.page, (v) => window.holdlineVersion === v && window.holdlineStatus, b.version,
        { what: saying(p, 'build B running') });
      await p.waitForEvent(stateEvent('Home'), { from: next });
      assertRuns(await runningBuild(p.page), b);
      assert.equal(loads.length, 1, `the start loaded once: ${loads}`);
      await cachesAreBOnly(p.page, p);
      assert.deepEqual(problems(p), []);
    } finally {
      await started.close();
    }
  });

  test("is taken by another window's start while the run in the first goes on on its own", { skip, timeout: 480_000 }, async (t) => {
    const { started, p, run } = await playWhileBuildBArrives(t);
    try {
      const second = await p.context.newPage();
      const loads = pageLoads(second);
      await second.goto(p.url);
      await until(second, (v) => window.holdlineVersion === v && window.holdlineStatus, b.version,
        { what: saying(p, 'build B running in the second window') });
      assertRuns(await runningBuild(second), b);
      assert.equal(loads.length, 1, `the start loaded once: ${loads}`);
      await cachesAreBOnly(second, p);
      await second.close();  // two games drawing on the CPU would halve the first one's pace

      await runEndsOnA(p, run);
      assert.deepEqual(problems(p), []);
    } finally {
      await started.close();
    }
  });
});
