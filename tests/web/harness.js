// A small test runner for the browser tests: named cases run one after another, each failure is printed
// with its reason, and the closing line counts what passed and failed.
'use strict';

const cases = [];

function test(name, body) {
  cases.push({ name, body });
}

class Failure extends Error {}

function check(condition, message) {
  if (!condition) throw new Failure(message);
}

function checkEqual(actual, expected, what) {
  const a = JSON.stringify(actual);
  const e = JSON.stringify(expected);
  if (a !== e) throw new Failure(what + ': expected ' + e + ', got ' + a);
}

async function run(filter) {
  let passed = 0;
  let failed = 0;
  for (const c of cases) {
    if (filter && !c.name.includes(filter)) continue;
    try {
      await c.body();
      passed++;
      console.log('ok - ' + c.name);
    } catch (error) {
      failed++;
      console.log('not ok - ' + c.name);
      console.log('    ' + (error instanceof Failure ? error.message : (error && error.stack) || String(error)));
    }
  }
  console.log(passed + ' passed, ' + failed + ' failed');
  return failed === 0;
}

module.exports = { test, check, checkEqual, run };
