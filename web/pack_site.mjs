// Makes the page's folder (build/web/site) from the built program, the page's sources (web/site)
// and the icons: every file but index.html, manifest.webmanifest and the worker is renamed by its
// content ("holdline.3f9c0a1b2d.wasm"), so a browser, a CDN or the worker can keep it for ever and
// no cache can pair the code of one build with the page of another. index.html and the manifest
// are rewritten to name the new files; the worker (sw.js) gets the build's version and file list.
//
//   node web/pack_site.mjs --out DIR INPUT_DIR...      (later inputs win on equal names)
//   import { packSite, readSite } from './pack_site.mjs';
import { createHash } from 'node:crypto';
import { mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

// The files whose addresses must stay put: the address the player opens, the one the browser
// checks for a new worker, and the manifest an installed app is known by.
export const UNHASHED = new Set(['index.html', 'manifest.webmanifest', 'sw.js']);
export const HASH_LENGTH = 10;
// A content-named file: name.<hash>.ext.
export const HASHED_NAME = new RegExp(`\\.[0-9a-f]{${HASH_LENGTH}}\\.[A-Za-z0-9]+$`);

const VERSION_META = /(<meta name="holdline-version" content=")[^"]*(")/;
const BUILD_MARKER = '__HOLDLINE_BUILD__';

export const contentHash = (bytes) => createHash('sha256').update(bytes).digest('hex').slice(0, HASH_LENGTH);
const hashedName = (name, bytes) => {
  const ext = path.extname(name);
  return `${name.slice(0, name.length - ext.length)}.${contentHash(bytes)}${ext}`;
};

function fail(text) {
  throw new Error(`pack_site: ${text}`);
}

// Points index.html's src, href and data-* attributes that name a site file at its new name; a
// local name the site does not have is an error (a typo would only show as a 404 on a phone).
function rewritePage(html, renamed) {
  return html.replace(/\b(src|href|data-[a-z-]+)="([^"]*)"/g, (whole, attribute, value) => {
    if (renamed.has(value)) return `${attribute}="${renamed.get(value)}"`;
    if (UNHASHED.has(value) || /^[a-z]+:|^#|^\/\//i.test(value) || !/\.[a-z0-9]+$/i.test(value)) return whole;
    fail(`index.html names "${value}" (${attribute}), which the site does not have`);
  });
}

function rewriteManifest(text, renamed) {
  let manifest;
  try {
    manifest = JSON.parse(text);
  } catch (error) {
    fail(`manifest.webmanifest is not JSON: ${error.message}`);
  }
  for (const icon of manifest.icons ?? []) {
    if (!renamed.has(icon.src)) fail(`manifest.webmanifest names the icon "${icon.src}", which the site does not have`);
    icon.src = renamed.get(icon.src);
  }
  return `${JSON.stringify(manifest, null, 2)}\n`;
}

// Reads every file of the inputs (later inputs win), packs them into out (emptied first) and
// returns { version, files, gzip } - files: the names the worker caches, gzip: bytes gzipped (-9)
// of everything a first visit downloads.
export function packSite({ inputs, out }) {
  const sources = new Map();
  for (const dir of inputs)
    for (const name of readdirSync(dir)) if (statSync(path.join(dir, name)).isFile()) sources.set(name, readFileSync(path.join(dir, name)));
  for (const needed of UNHASHED) if (!sources.has(needed)) fail(`no ${needed} among ${inputs.join(', ')}`);

  const renamed = new Map();
  const output = new Map();
  for (const [name, bytes] of sources) {
    if (UNHASHED.has(name)) continue;
    renamed.set(name, hashedName(name, bytes));
    output.set(renamed.get(name), bytes);
  }
  const manifest = rewriteManifest(sources.get('manifest.webmanifest').toString('utf8'), renamed);
  let page = rewritePage(sources.get('index.html').toString('utf8'), renamed);
  if (!VERSION_META.test(page)) fail('index.html has no <meta name="holdline-version" content="...">');
  // The version covers every byte of the site: the content names, the two unhashed files and the
  // worker's own code (a changed worker is a new build too).
  const worker = sources.get('sw.js').toString('utf8');
  const version = contentHash([...renamed.values()].sort().join('\n') + '\n' + manifest + page + worker);
  page = page.replace(VERSION_META, `$1${version}$2`);
  output.set('index.html', Buffer.from(page));
  output.set('manifest.webmanifest', Buffer.from(manifest));

  const files = ['index.html', 'manifest.webmanifest', ...[...renamed.values()].sort()];
  if (worker.split(BUILD_MARKER).length !== 2) fail(`sw.js must hold ${BUILD_MARKER} once`);
  output.set('sw.js', Buffer.from(worker.replace(BUILD_MARKER, JSON.stringify({ version, files }))));

  rmSync(out, { recursive: true, force: true });
  mkdirSync(out, { recursive: true });
  let gzip = 0;
  for (const [name, bytes] of output) {
    writeFileSync(path.join(out, name), bytes);
    gzip += zlib.gzipSync(bytes, { level: 9 }).length;
  }
  return { version, files, gzip };
}

// What a packed folder holds: { version, files } as its worker knows them.
export function readSite(dir) {
  const worker = readFileSync(path.join(dir, 'sw.js'), 'utf8');
  const found = /const BUILD = (\{.*\});/.exec(worker);
  if (!found) fail(`${dir}/sw.js holds no build list`);
  return JSON.parse(found[1]);
}

// The command line.
if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const at = args.indexOf('--out');
  const out = at >= 0 ? args[at + 1] : undefined;
  const inputs = args.filter((_, i) => i !== at && i !== at + 1);
  if (!out || inputs.length === 0) {
    console.error('usage: node web/pack_site.mjs --out DIR INPUT_DIR...');
    process.exit(2);
  }
  try {
    const { version, files, gzip } = packSite({ inputs, out });
    console.log(`pack_site: version ${version}, ${files.length} files, ${(gzip / 1024).toFixed(1)} KB gzipped, in ${out}`);
  } catch (error) {
    console.error(error.message);
    process.exit(1);
  }
}
