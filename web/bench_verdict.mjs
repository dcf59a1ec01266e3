// The figures scripts/web-bench checks: the download of a first visit (gzip -9 of every file of
// the site) and one frame of the game scene in WASM (compiled optimised up front) against native,
// each program's best median of its rounds; the WASM frame under V8's usual tiering is shown too. Exits 1, naming the goal, when the download is over 600 KB or the ratio over 2.5.
//   node web/bench_verdict.mjs --site DIR 'native FRAME_TIME {...}' 'wasm FRAME_TIME {...}'
//                              ['tiering FRAME_TIME {...}'] ...
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const BUDGET_KB = 600;
const MAX_RATIO = 2.5;

const args = process.argv.slice(2);
const siteAt = args.indexOf('--site');
if (siteAt < 0 || !args[siteAt + 1]) {
  console.error('bench_verdict: --site DIR is missing');
  process.exit(2);
}
const site = args[siteAt + 1];
const runs = { native: [], wasm: [], tiering: [] };
for (const line of args.filter((_, i) => i !== siteAt && i !== siteAt + 1)) {
  const match = /^(native|wasm|tiering) FRAME_TIME (\{.*\})$/.exec(line);
  if (!match) {
    console.error(`bench_verdict: '${line.slice(0, 80)}' is no timing line of a program`);
    process.exit(2);
  }
  runs[match[1]].push(JSON.parse(match[2]));
}
if (!runs.native.length || !runs.wasm.length) {
  console.error('bench_verdict: a timing of each program is needed (native and wasm)');
  process.exit(2);
}

let bytes = 0;
const files = [];
for (const name of readdirSync(site).sort()) {
  const packed = zlib.gzipSync(readFileSync(path.join(site, name)), { level: 9 }).length;
  bytes += packed;
  if (/\.(wasm|js)$/.test(name) && name.startsWith('holdline.')) files.push(`${name.split('.').pop()} ${(packed / 1024).toFixed(0)} KB`);
}
const kb = bytes / 1024;

const best = (list) => ({
  median: Math.min(...list.map((r) => r.median_us)),
  mean: Math.min(...list.map((r) => r.mean_us)),
  medians: list.map((r) => r.median_us.toFixed(0)).join(' '),
});
const wasm = best(runs.wasm);
const native = best(runs.native);
const ratio = wasm.median / native.median;
const f = (r) => `best median ${r.median.toFixed(1).padStart(6)} us (rounds: ${r.medians}), best mean ${r.mean.toFixed(1).padStart(6)} us`;
console.log(`One frame of the game scene (autopilot, level 1, ${runs.wasm[0].frames} frames, no drawing; ${runs.wasm.length} rounds):`);
console.log(`  WASM, optimised:      ${f(wasm)} (node ${process.version})`);
if (runs.tiering.length) console.log(`  WASM, V8's tiering:   ${f(best(runs.tiering))} (not checked)`);
console.log(`  native (Release):     ${f(native)}`);
console.log(`  ratio WASM / native:  median ${ratio.toFixed(2)} (goal <= ${MAX_RATIO}), mean ${(wasm.mean / native.mean).toFixed(2)}`);
console.log(`Download of a first visit (gzip -9): ${kb.toFixed(1)} KB (goal <= ${BUDGET_KB}; ${files.join(', ')})`);

const missed = [];
if (kb > BUDGET_KB) missed.push(`the download is ${kb.toFixed(1)} KB gzipped, over ${BUDGET_KB} KB`);
if (ratio > MAX_RATIO) missed.push(`a WASM frame takes ${ratio.toFixed(2)} times native's, over ${MAX_RATIO}`);
for (const line of missed) console.error(`web-bench: goal missed: ${line}`);
process.exit(missed.length ? 1 : 0);
