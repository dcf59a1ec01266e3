// The engine and the game library, built for WASM, run under node as they do natively.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { runTagged } from './support.mjs';

test('a headless engine run in WASM plays its scene like the native build', () => {
  const { scene, store, error } = runTagged('holdline_web_probe', 'PROBE');
  assert.equal(error, undefined);
  assert.equal(scene.frames, 180);

  // Every kind of wait, a nested routine and a condition, and nothing left running.
  assert.deepEqual(scene.routine, { game: 3, real: 3, frames: 3, fixed: 3, nested: 1, condition: 1, activeRoutines: 0 });
  // A hook that throws is logged and the frames go on: exceptions are caught in this build.
  assert.equal(scene.hookErrorLogged, true);

  assert.deepEqual(scene.tween, { position: [1, 2, 3], completed: true });

  assert.equal(scene.spline.percent, 1);
  assert.equal(scene.spline.endsReached, 1);
  assert.deepEqual(scene.spline.position, [10, 0, 10]);

  // The ball fell through the gate once and rests on the floor (top at 0.5, radius 0.5).
  assert.ok(Math.abs(scene.physics.ballY - 1.0) < 0.05, `ball at ${scene.physics.ballY}`);
  assert.equal(scene.physics.enters, 1);
  assert.equal(scene.physics.exits, 1);
});

test('the store is written at the end of the frame and read back after a restart', () => {
  const { store } = runTagged('holdline_web_probe', 'PROBE');
  assert.equal(store.dirtyBeforeFrame, true);
  assert.equal(store.dirtyAfterFrame, false);
  assert.deepEqual(store.reloaded, { level: 7, volume: 0.25, name: 'Zoë' });
});

test('the game library links and runs in WASM', () => {
  const result = runTagged('holdline_web_game_probe', 'GAME_PROBE');
  assert.deepEqual(result.text, ['2.5', '0.1', '3.00', '-03.00', '007']);
  assert.deepEqual(result.reloaded, { vibrate: true, spot: [1.5, -2] });
});
