// Start-up of the page in headless Chromium: from navigation to the code downloaded, compiled, the
// first frame, the home screen and its play button taking taps. Each run is a fresh profile (no
// cache, empty storage) over loopback with gzip, so the figures are the page's own work plus the
// game's splash, not a network's. Prints one line per mark with the median and range of the runs.
//   node web/bench.mjs [--runs N] [--site DIR]
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { serve } from './serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : fallback;
};
const runs = Number(option('--runs', 5));
const site = option('--site', path.join(here, '..', 'build', 'web', 'site'));
const playwright = path.join(here, '..', 'tests', 'web', 'node_modules', 'playwright-core', 'index.mjs');
if (!existsSync(playwright)) {
  console.error('web-bench: playwright-core is missing (scripts/setup-deps --web)');
  process.exit(1);
}
const { chromium } = await import(playwright);

const MARKS = [
  ['holdline-downloaded', 'code downloaded'],
  ['holdline-compiled', 'code compiled and started'],
  ['holdline-first-frame', 'first frame'],
  ['holdline-home', 'home screen shown'],
  ['holdline-interactive', 'home screen takes taps'],
];

const server = await serve({ root: site, port: 0 });
const browser = await chromium.launch({
  executablePath: process.env.HOLDLINE_CHROMIUM || '/usr/bin/chromium',
  args: ['--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
});
const seen = Object.fromEntries(MARKS.map(([m]) => [m, []]));
try {
  for (let run = 0; run < runs; ++run) {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2,
      isMobile: true, hasTouch: true });
    const page = await context.newPage();
    await page.goto(server.url);
    await page.waitForFunction(() => performance.getEntriesByName('holdline-interactive').length > 0, null,
      { timeout: 60_000 });
    const times = await page.evaluate((names) =>
      names.map((n) => performance.getEntriesByName(n, 'mark')[0]?.startTime ?? NaN), MARKS.map(([m]) => m));
    MARKS.forEach(([m], i) => seen[m].push(times[i]));
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}

const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
console.log(`Start-up in headless Chromium (${runs} runs, 390x844 at 2x, gzip over loopback; ms from navigation):`);
for (const [m, label] of MARKS) {
  const list = seen[m];
  console.log(`  ${label.padEnd(28)} median ${median(list).toFixed(0).padStart(6)}   ` +
    `range ${Math.min(...list).toFixed(0)}-${Math.max(...list).toFixed(0)}`);
}
