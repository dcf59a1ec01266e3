// A small static server for the built page (build/web/site), with the headers web/README.md asks
// of any host: the right types (the .wasm as application/wasm, so browsers compile it while it
// downloads), gzip for clients that take it, content-named files cached for a year and the rest
// (index.html, the manifest, the worker) checked again on every visit. Used by ./play.sh --web and
// the tests.
//
//   node web/serve.mjs [--site DIR] [--bind ADDR] [--port N]      (defaults: 127.0.0.1:8080)
//   import { serve } from './serve.mjs';
//   const { url, close, setRoot } = await serve({ root, port: 0 });   (setRoot: serve another folder)
import { readFileSync, statSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.svg': 'image/svg+xml', '.png': 'image/png', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
};
const COMPRESSED = new Set(['.html', '.js', '.wasm', '.svg', '.json', '.webmanifest']);
// A content-named file (web/pack_site.mjs): its bytes never change under its name.
const HASHED = /\.[0-9a-f]{10}\.[A-Za-z0-9]+$/;
const FOR_EVER = 'public, max-age=31536000, immutable';

// Serves the files under root; resolves to { url, port, close }. port 0 picks a free one.
export function serve({ root, host = '127.0.0.1', port = 8080, gzip = true, quiet = true }) {
  let base = path.resolve(root);
  const cache = new Map();  // path -> { mtime, plain, packed }
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    const file = path.join(base, path.normalize(name === '/' ? '/index.html' : name));
    let entry;
    try {
      if (!file.startsWith(base + path.sep)) throw new Error('outside');
      const { mtimeMs, size } = statSync(file);
      entry = cache.get(file);
      if (!entry || entry.mtime !== mtimeMs || entry.plain.length !== size) {
        const plain = readFileSync(file);
        entry = { mtime: mtimeMs, plain, packed: null };
        cache.set(file, entry);
      }
    } catch {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      if (!quiet) console.log(`404 ${name}`);
      return;
    }
    const ext = path.extname(file);
    const headers = { 'Content-Type': TYPES[ext] || 'application/octet-stream',
      'Cache-Control': HASHED.test(file) ? FOR_EVER : 'no-cache' };
    let body = entry.plain;
    if (gzip && COMPRESSED.has(ext) && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      entry.packed ??= zlib.gzipSync(entry.plain, { level: 9 });
      body = entry.packed;
      headers['Content-Encoding'] = 'gzip';
      headers.Vary = 'Accept-Encoding';
    }
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : body);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      const actual = server.address().port;
      const shown = host.includes(':') ? `[${host}]` : host;
      resolve({
        url: `http://${shown}:${actual}/`,
        port: actual,
        // Stops listening and drops open connections: the page sees no server at all.
        close: () => new Promise((r) => {
          server.close(r);
          server.closeAllConnections();
        }),
        setRoot: (dir) => {
          base = path.resolve(dir);
        },
      });
    });
  });
}

// The command line.
if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const options = { root: path.join(path.dirname(fileURLToPath(import.meta.url)), '..', 'build', 'web', 'site'),
    host: '127.0.0.1', port: 8080, quiet: false };
  for (let i = 0; i < args.length; ++i) {
    const [flag, inline] = args[i].split('=', 2);
    const value = () => inline ?? args[++i];
    if (flag === '--site') options.root = value();
    else if (flag === '--bind') options.host = value();
    else if (flag === '--port') options.port = Number(value());
    else {
      console.error(`serve: unknown option ${args[i]} (--site DIR, --bind ADDR, --port N)`);
      process.exit(2);
    }
  }
  if (!Number.isInteger(options.port) || options.port < 0 || options.port > 65535) {
    console.error('serve: --port takes a number from 0 to 65535');
    process.exit(2);
  }
  try {
    statSync(path.join(options.root, 'index.html'));
  } catch {
    console.error(`serve: ${options.root} has no index.html: build the page first (scripts/web-build)`);
    process.exit(1);
  }
  serve(options).then(({ url }) => {
    console.log(`Holdline is served on ${url}  (Ctrl+C stops)`);
    console.log('After a rebuild, the second reload shows it (the service worker keeps a build for one more start)');
    if (options.host === '0.0.0.0' || options.host === '::')
      console.log('Every address of this machine answers: open http://<its address>:' + options.port + '/ on the phone');
  }, (error) => {
    console.error(`serve: cannot listen on ${options.host}:${options.port}: ${error.message}`);
    process.exit(1);
  });
}
