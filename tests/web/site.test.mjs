// The packed page (build/web/site, web/pack_site.mjs): every file but index.html, the manifest and
// the worker is named by its content; the page, the manifest and the worker name exactly the
// site's files; the worker's version moves with any file; a first visit stays within 600 KB
// gzipped; and a page naming a file the site lacks is refused in one clear line.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import zlib from 'node:zlib';

import { HASHED_NAME, UNHASHED, packSite, readSite } from '../../web/pack_site.mjs';
import { built, repoRoot } from './support.mjs';

const BUDGET = 600 * 1024;
const sources = () => [built('page'), path.join(repoRoot, 'web', 'site'), built('icons')];
const siteDir = () => path.dirname(built('site', 'sw.js'));

let scratch;
before(() => {
  scratch = mkdtempSync(path.join(tmpdir(), 'holdline-site-'));
});
after(() => rmSync(scratch, { recursive: true, force: true }));

test('every file but the page, the manifest and the worker is named by its content', () => {
  const files = readdirSync(siteDir());
  for (const name of files) {
    if (UNHASHED.has(name)) continue;
    assert.match(name, HASHED_NAME);
    const hash = name.split('.').at(-2);
    assert.equal(createHash('sha256').update(readFileSync(path.join(siteDir(), name))).digest('hex').slice(0, hash.length), hash, name);
  }
  for (const needed of ['holdline', 'loader', 'install_offer', 'icon-192', 'icon-512', 'icon-maskable-512', 'apple-touch-icon'])
    assert.ok(files.some((f) => f.startsWith(`${needed}.`) && HASHED_NAME.test(f)), `no content-named ${needed}`);
  assert.equal(files.filter((f) => /^holdline\..*\.wasm$/.test(f)).length, 1);
});

test('the page, the manifest and the worker name exactly the files the site has', () => {
  const dir = siteDir();
  const files = readdirSync(dir);
  const { version, files: cached } = readSite(dir);
  assert.deepEqual([...cached].sort(), files.filter((f) => f !== 'sw.js').sort());
  const page = readFileSync(path.join(dir, 'index.html'), 'utf8');
  assert.match(page, new RegExp(`<meta name="holdline-version" content="${version}">`));
  const named = [...page.matchAll(/(?:src|href|data-code|data-wasm)="([^"]+)"/g)].map((m) => m[1]);
  for (const name of named) assert.ok(files.includes(name), `index.html names ${name}`);
  assert.ok(named.some((n) => /^holdline\..*\.wasm$/.test(n)) && named.some((n) => /^holdline\..*\.js$/.test(n)));
  const manifest = JSON.parse(readFileSync(path.join(dir, 'manifest.webmanifest'), 'utf8'));
  for (const icon of manifest.icons) assert.ok(files.includes(icon.src), `the manifest names ${icon.src}`);
});

test('packing is repeatable, and one changed file gives it a new name and the site a new version', () => {
  const first = packSite({ inputs: sources(), out: path.join(scratch, 'one') });
  const again = packSite({ inputs: sources(), out: path.join(scratch, 'two') });
  assert.deepEqual(again, first);
  assert.equal(first.version, readSite(siteDir()).version);

  const changed = path.join(scratch, 'changed');
  mkdirSync(changed, { recursive: true });
  writeFileSync(path.join(changed, 'loader.js'), readFileSync(path.join(repoRoot, 'web', 'site', 'loader.js'), 'utf8') + '\n// changed\n');
  const other = packSite({ inputs: [...sources(), changed], out: path.join(scratch, 'three') });
  assert.notEqual(other.version, first.version);
  const gone = first.files.filter((f) => !other.files.includes(f));
  assert.deepEqual(gone.map((f) => f.split('.')[0]), ['loader']);
  const page = (dir) => readFileSync(path.join(scratch, dir, 'index.html'), 'utf8');
  assert.ok(!page('three').includes(gone[0]) && page('one').includes(gone[0]));
});

test('a first visit downloads at most 600 KB gzipped', (t) => {
  let total = 0;
  const sizes = [];
  for (const name of readdirSync(siteDir())) {
    const packed = zlib.gzipSync(readFileSync(path.join(siteDir(), name)), { level: 9 }).length;
    total += packed;
    sizes.push(`${name} ${(packed / 1024).toFixed(1)} KB`);
  }
  t.diagnostic(`gzip -9: ${(total / 1024).toFixed(1)} KB in all (${sizes.join(', ')})`);
  assert.ok(total <= BUDGET, `${(total / 1024).toFixed(1)} KB gzipped is over the budget of 600 KB`);
});

test('a page or manifest naming a file the site lacks is refused, naming the file', () => {
  const cases = [
    ['index.html', (text) => text.replace('src="loader.js"', 'src="lodaer.js"'), /index\.html names "lodaer\.js" \(src\), which the site does not have/],
    ['manifest.webmanifest', (text) => text.replace('"icon-192.png"', '"icon-191.png"'), /manifest\.webmanifest names the icon "icon-191\.png"/],
    ['manifest.webmanifest', () => '{ "name": ', /manifest\.webmanifest is not JSON/],
    ['sw.js', (text) => text.replace('__HOLDLINE_BUILD__', 'null'), /sw\.js must hold __HOLDLINE_BUILD__ once/],
  ];
  for (const [file, damage, message] of cases) {
    const bad = path.join(scratch, `bad-${file}`);
    mkdirSync(bad, { recursive: true });
    writeFileSync(path.join(bad, file), damage(readFileSync(path.join(repoRoot, 'web', 'site', file), 'utf8')));
    const out = path.join(scratch, 'bad-out');
    assert.throws(() => packSite({ inputs: [...sources(), bad], out }), (error) => message.test(error.message) && !error.message.includes('\n'));
  }
});
