// A run played on the page with ?record=1 and saved with its "Save this run" control replays
// natively (holdline --headless --replay) to the page's own event log: the same lines in the same
// frames, numbers equal to within kPrecision (the WASM build and the native one may round a
// library function's last bit differently). The page's "speed" lines are its own (the page's
// run watch writes them for these tests) and are left out.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { PHONE, artefacts, newPhonePage, skipBrowser, startBrowser } from './browser.mjs';
import { repoRoot } from './support.mjs';

// Numbers of the two logs may differ by this much, relatively (or absolutely, near zero).
const kPrecision = 1e-4;

// The native executable: HOLDLINE_NATIVE_EXE, else the test build ./test.sh makes, else a release.
const native = [process.env.HOLDLINE_NATIVE_EXE, path.join(repoRoot, 'build', 'test', 'app', 'holdline'),
  path.join(repoRoot, 'build', 'release', 'app', 'holdline')].find((f) => f && existsSync(f));
const skip = skipBrowser;

let started, p;

before(async () => {
  if (skip) return;
  started = await startBrowser();
  p = await newPhonePage(started, { acceptDownloads: true });
});

after(async () => {
  await started?.close();
});

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Differences between two event lines, or empty: the same keys in order, strings equal, numbers
// within kPrecision.
function differences(a, b, where = '') {
  if (typeof a === 'number' && typeof b === 'number') {
    const close = Math.abs(a - b) <= kPrecision * Math.max(1, Math.abs(a), Math.abs(b));
    return close ? [] : [`${where}: ${a} != ${b}`];
  }
  if (a && b && typeof a === 'object' && typeof b === 'object') {
    const ka = Object.keys(a), kb = Object.keys(b);
    if (ka.join() !== kb.join()) return [`${where}: keys ${ka} != ${kb}`];
    return ka.flatMap((k) => differences(a[k], b[k], `${where}.${k}`));
  }
  return a === b ? [] : [`${where}: ${JSON.stringify(a)} != ${JSON.stringify(b)}`];
}

test('a run recorded on the page replays natively to the same event log', { skip }, async () => {
  assert.ok(native, 'no native holdline: build it first (./test.sh builds build/test)');
  await p.page.goto(`${p.url}?record=1`);
  await p.page.waitForFunction(() => window.holdlineStatus?.playReady);
  const { playX, playY, height } = await p.status();
  const button = [playX / PHONE.ratio, (height - playY) / PHONE.ratio];
  const centre = [PHONE.width / 2, PHONE.height / 2];

  // Tap play, then hold and let go twice, the second time moving the finger.
  await p.touch('touchStart', [button]);
  await p.nextFrames(2);
  await p.touch('touchEnd', []);
  await p.waitForEvent((e) => e.event === 'state' && e.state === 'Gameplay');
  await p.touch('touchStart', [centre]);
  await sleep(2500);
  await p.touch('touchEnd', []);
  await sleep(800);
  await p.touch('touchStart', [centre]);
  await p.nextFrames(5);
  await p.touch('touchMove', [[centre[0] + 30, centre[1] + 40]]);
  await sleep(1200);
  await p.touch('touchEnd', []);
  await sleep(500);

  const [download] = await Promise.all([p.page.waitForEvent('download'), p.page.click('#holdline-save-run')]);
  const saved = await p.page.evaluate(() => window.holdlineSavedRun);
  assert.equal(download.suggestedFilename(), 'holdline-run.txt');
  assert.equal(readFileSync(await download.path(), 'utf8'), saved);
  assert.match(saved, /^down /m);
  assert.match(saved, /^move /m);

  mkdirSync(artefacts, { recursive: true });
  const run = path.join(artefacts, 'page-run.txt');
  const nativeLog = path.join(artefacts, 'page-run-native.jsonl');
  writeFileSync(run, saved);
  execFileSync(native, ['--headless', '--replay', run, '--events', nativeLog, '--data', path.join(artefacts, 'page-run-data')],
    { encoding: 'utf8', timeout: 120_000 });

  // The recording ends with the last frame it read: the page's log up to that frame.
  const frames = saved.split('\n').filter((l) => l.startsWith('frames '))
    .flatMap((l) => l.split(' ').slice(1)).reduce((n, w) => n + Number(w.split('*')[1] ?? 1), 0);
  const lastFrame = frames + 1;  // the first frame ran before the recording's frames
  const page = p.watch.events.filter((e) => e.frame <= lastFrame && e.event !== 'speed');
  const replayed = readFileSync(nativeLog, 'utf8').trim().split('\n').map((l) => JSON.parse(l));
  writeFileSync(path.join(artefacts, 'page-run-page.jsonl'), page.map((e) => JSON.stringify(e)).join('\n') + '\n');

  assert.ok(page.some((e) => e.event === 'state' && e.state === 'Gameplay'));
  const problems = [];
  for (let i = 0; i < Math.max(page.length, replayed.length) && problems.length < 10; ++i)
    problems.push(...differences(page[i], replayed[i], `line ${i + 1}`));
  assert.deepEqual(problems, [], `the page's log (${page.length} lines) and the native replay's (${replayed.length})`);
});
