// The store on the browser's local storage, run in WASM under node with a stand-in storage.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { test } from 'node:test';

import { built } from './support.mjs';

const KEY = 'holdline.prefs';
const fake = path.join(path.dirname(new URL(import.meta.url).pathname), 'fake_local_storage.cjs');

// Runs one scenario; returns what the program printed and what the storage holds afterwards.
function run(scenario, { storage = {}, quota, denied = false } = {}) {
  const env = { ...process.env, HOLDLINE_FAKE_STORAGE: JSON.stringify(storage) };
  if (quota !== undefined) env.HOLDLINE_FAKE_QUOTA = String(quota);
  if (denied) env.HOLDLINE_FAKE_DENIED = '1';
  const out = execFileSync(process.execPath, ['--require', fake, built('node', 'holdline_web_local_storage_probe.js'), scenario], {
    encoding: 'utf8',
    env,
    timeout: 60_000,
  });
  const tagged = (tag) => JSON.parse(out.split('\n').find((l) => l.startsWith(`${tag} `)).slice(tag.length + 1));
  return { ...tagged('LOCAL_STORAGE'), storage: tagged('STORAGE') };
}

test('a save writes the whole store under one key, once, at the end of the frame that changed it', () => {
  const { describe, loaded, log, storage } = run('save');
  assert.equal(describe, `local storage key '${KEY}'`);
  assert.deepEqual(loaded, { level: -1, size: 0 });
  assert.deepEqual(log, []);
  assert.equal(storage.writes, 1);
  assert.deepEqual(Object.keys(storage.items), [KEY]);
  assert.deepEqual(JSON.parse(storage.items[KEY]), { floats: {}, format: 1, ints: { level: 4 }, strings: { name: 'Zoë' } });
});

test('what an earlier page stored is read back', () => {
  const { storage: first } = run('save');
  const { loaded, log, storage } = run('restart', { storage: first.items });
  assert.deepEqual(loaded, { level: 4, size: 2 });
  assert.deepEqual(log, []);
  assert.equal(storage.writes, 0);
});

const damagedCases = [
  { name: 'text that is not JSON', text: '{not json', taken: {}, aside: `${KEY}.damaged` },
  { name: 'JSON of another shape', text: '{"format":1,"ints":{"a":"x"}}', taken: {}, aside: `${KEY}.damaged` },
  { name: 'a damaged value when ".damaged" is taken', text: '[]', taken: { [`${KEY}.damaged`]: 'older' }, aside: `${KEY}.damaged.2` },
];
for (const { name, text, taken, aside } of damagedCases) {
  test(`${name} is moved aside with one log line and the game starts fresh`, () => {
    const { loaded, log, storage } = run('restart', { storage: { [KEY]: text, ...taken } });
    assert.deepEqual(loaded, { level: -1, size: 0 });
    assert.equal(log.length, 1);
    assert.match(log[0], new RegExp(`^Prefs: local storage key '${KEY}' is damaged .*moved it aside to local storage key '${aside.replaceAll('.', '\\.')}'; starting from an empty store$`));
    assert.equal(storage.items[aside], text);
    assert.equal(storage.items[KEY], undefined);
    for (const [k, v] of Object.entries(taken)) assert.equal(storage.items[k], v, `${k} is left alone`);
  });
}

test('a full quota keeps the changes, logs once and saves when there is room again', () => {
  const { log, dirtyWhileFull, dirtyAfter, storage } = run('quota', { quota: 200 });
  assert.equal(dirtyWhileFull, true);
  assert.equal(dirtyAfter, false);
  assert.equal(log.length, 2);
  assert.match(log[0], /cannot save to local storage key 'holdline\.prefs' \(QuotaExceededError/);
  assert.match(log[1], /saved to local storage key 'holdline\.prefs' after \d+ failed attempts/);
  assert.deepEqual(JSON.parse(storage.items[KEY]).ints, { level: 2 });
});

test('storage that is switched off leaves a working store in memory and says so', () => {
  const { loaded, log, storage } = run('save', { denied: true });
  assert.deepEqual(loaded, { level: -1, size: 0 });
  assert.match(log[0], /is unreadable \(SecurityError.*starting from an empty store$/);
  assert.match(log[1], /cannot save to local storage key 'holdline\.prefs' \(SecurityError/);
  assert.equal(log.length, 2);
  assert.equal(storage.writes, 0);
});
