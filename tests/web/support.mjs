// Shared by the web tests: where the web build is and how to run its node programs.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
// scripts/web-test and CTest set HOLDLINE_WEB_BUILD; by hand the default folder is used.
export const buildDir = process.env.HOLDLINE_WEB_BUILD || path.join(repoRoot, 'build', 'web');

// The path of a built file, or a failure that says how to make it.
export function built(...parts) {
  const file = path.join(buildDir, ...parts);
  if (!existsSync(file)) throw new Error(`${file} is missing: run scripts/web-build (or see its log)`);
  return file;
}

// Runs a node program of the build and returns the JSON of its line starting with tag.
export function runTagged(program, tag, env = {}) {
  const file = built('node', `${program}.js`);
  const out = execFileSync(process.execPath, [file], {
    encoding: 'utf8',
    env: { ...process.env, ...env },
    timeout: 60_000,
  });
  const line = out.split('\n').find((l) => l.startsWith(`${tag} `));
  if (!line) throw new Error(`${program} printed no "${tag}" line; it printed:\n${out}`);
  return JSON.parse(line.slice(tag.length + 1));
}
