// Loaded before Emscripten's glue in programs run by node. Node 18+ has a global fetch, which
// this Emscripten's loader tries on the .wasm's plain path and fails; hand it the bytes instead.
if (typeof process === 'object' && typeof require === 'function' && !Module['wasmBinary']) {
  Module['wasmBinary'] = require('fs').readFileSync(__filename.replace(/\.js$/, '.wasm'));
}
