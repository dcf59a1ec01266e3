// A stand-in for the browser's localStorage in node (node --require this). Set up from the
// environment, and printed at exit as one line "STORAGE {json}" with what it holds and how
// often it was written:
//   HOLDLINE_FAKE_STORAGE  JSON object of the initial keys and texts
//   HOLDLINE_FAKE_QUOTA    most characters it holds in all; a setItem beyond throws QuotaExceededError
//   HOLDLINE_FAKE_DENIED   "1": every access throws SecurityError, as with storage switched off
'use strict';

const items = new Map(Object.entries(JSON.parse(process.env.HOLDLINE_FAKE_STORAGE || '{}')));
const quota = Number(process.env.HOLDLINE_FAKE_QUOTA || Infinity);
const denied = process.env.HOLDLINE_FAKE_DENIED === '1';
let writes = 0;

function domError(name, message) {
  const e = new Error(message);
  e.name = name;
  return e;
}
function check() {
  if (denied) throw domError('SecurityError', 'The operation is insecure.');
}
function used(except) {
  let n = 0;
  for (const [k, v] of items) if (k !== except) n += k.length + v.length;
  return n;
}

globalThis.localStorage = {
  getItem(key) {
    check();
    return items.has(String(key)) ? items.get(String(key)) : null;
  },
  setItem(key, value) {
    check();
    key = String(key);
    value = String(value);
    if (used(key) + key.length + value.length > quota) throw domError('QuotaExceededError', 'The quota has been exceeded.');
    items.set(key, value);
    ++writes;
  },
  removeItem(key) {
    check();
    items.delete(String(key));
  },
};

process.on('exit', () => {
  process.stdout.write(`STORAGE ${JSON.stringify({ items: Object.fromEntries(items), writes })}\n`);
});
