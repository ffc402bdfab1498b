// Browser tests of the platform back ends on the probe page: the page, WebGL 2, touches with their
// identifiers, mouse and keys, stored preferences across a reload, the hidden page's pause, resizing.
'use strict';
const { test, check, checkEqual } = require('./harness');
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const os = require('os');
const { openPage } = require('./browser');
const { readPng, comparePictures } = require('./png');

// The desktop's offscreen render of the same scene (built by the release preset).
const nativeShot = path.resolve(__dirname, '../../build/release/web/probe/probe_screenshot');

// JSON lines the probe printed, parsed.
function probeLines(log) {
  return log.lines.filter((l) => l.startsWith('probe ')).map((l) => JSON.parse(l.slice(6)));
}

async function waitForLine(page, log, predicate, what) {
  await page.waitForFunction(() => true);  // let pending console events arrive
  for (let i = 0; i < 600; i++) {
    const found = probeLines(log).find(predicate);
    if (found) return found;
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
  }
  throw new Error('the probe never printed ' + what + '; it printed ' + JSON.stringify(probeLines(log)));
}

async function framesPass(page, count) {
  await page.evaluate((n) => new Promise((resolve) => {
    const step = () => (--n <= 0 ? resolve() : requestAnimationFrame(step));
    requestAnimationFrame(step);
  }), count);
}

async function startProbe(context, options, page = 'probe.html') {
  const opened = await openPage(context.browser, context.url + page, options);
  await opened.page.waitForFunction(() => window.probeFrame > 2, { timeout: 60000 });
  return opened;
}

// The probe asks for a missing file on purpose (the HTTP test); the browser logs that 404 as an error.
function unexpectedErrors(log) {
  return log.errors.filter((e) => !e.endsWith('/no-such-file)'));
}

function touchEvents(log) {
  return probeLines(log).filter((l) => l.touch !== undefined);
}

function register(context) {
  test('the probe page loads WebGL 2 with no console error and a drawing buffer of device pixels', async () => {
    const { page, log } = await startProbe(context, { width: 360, height: 640, scale: 2 });
    const size = await page.evaluate(() => [window.probeWidth, window.probeHeight]);
    checkEqual(size, [720, 1280], 'screen size in pixels');
    const hidden = await page.evaluate(() => getComputedStyle(document.getElementById('loading')).display);
    checkEqual(hidden, 'none', 'the loading screen after start');
    checkEqual(unexpectedErrors(log), [], 'console errors');
    await page.close();
  });

  test('two fingers keep their own touches: the second going down and up leaves the first one held', async () => {
    const { page, log } = await startProbe(context);
    const cdp = await page.createCDPSession();
    const send = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    await send('touchStart', [{ x: 100, y: 200, id: 7 }]);
    await waitForLine(page, log, (l) => l.touch === 0 && l.phase === 'Began', 'the first touch');
    await send('touchStart', [{ x: 100, y: 200, id: 7 }, { x: 300, y: 500, id: 9 }]);
    await waitForLine(page, log, (l) => l.touch === 1 && l.phase === 'Began', 'the second touch');
    await send('touchMove', [{ x: 100, y: 200, id: 7 }, { x: 250, y: 450, id: 9 }]);
    await send('touchEnd', [{ x: 250, y: 450, id: 9 }]);
    await waitForLine(page, log, (l) => l.touch === 1 && l.phase === 'Ended', 'the second touch ending');
    await send('touchMove', [{ x: 150, y: 260, id: 7 }]);
    const moved = await waitForLine(page, log, (l) => l.touch === 0 && l.phase === 'Moved', 'the first touch moving');
    checkEqual([moved.x, moved.y], [300, 1280 - 520], 'first finger in drawable pixels, origin bottom-left');
    const began = touchEvents(log).find((l) => l.touch === 1 && l.phase === 'Began');
    checkEqual([began.x, began.y], [600, 1280 - 1000], 'second finger where it went down');
    check(!touchEvents(log).some((l) => l.touch === 0 && (l.phase === 'Ended' || l.phase === 'Canceled')),
          'the first finger ended while still held: ' + JSON.stringify(touchEvents(log)));
    await send('touchEnd', []);
    await waitForLine(page, log, (l) => l.touch === 0 && l.phase === 'Ended', 'the first touch ending');
    checkEqual(unexpectedErrors(log), [], 'console errors');
    await page.close();
  });

  test('a cancelled touch ends as cancelled, and a mouse press is the primary contact', async () => {
    const { page, log } = await startProbe(context);
    const cdp = await page.createCDPSession();
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 50, y: 50, id: 3 }] });
    await waitForLine(page, log, (l) => l.touch === 0 && l.phase === 'Began', 'the touch');
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchCancel', touchPoints: [] });
    await waitForLine(page, log, (l) => l.touch === 0 && l.phase === 'Canceled', 'the cancelled touch');
    const before = touchEvents(log).length;
    await page.mouse.move(180, 320);
    await page.mouse.down();
    await waitForLine(page, log, (l) => l.phase === 'Began' && l.x === 360 && l.y === 640, 'the mouse press');
    await page.mouse.up();
    const ended = await waitForLine(page, log, (l) => l.phase === 'Ended' && l.x === 360, 'the mouse release');
    checkEqual(ended.touch, 0, 'the mouse is touch 0');
    check(touchEvents(log).length > before, 'no touch from the mouse');
    await page.close();
  });

  test('keys reach the game once per press', async () => {
    const { page, log } = await startProbe(context);
    await page.keyboard.down('Space');
    await framesPass(page, 5);
    await page.keyboard.up('Space');
    await page.keyboard.press('Enter');
    await waitForLine(page, log, (l) => l.key === 13, 'the Enter key');
    checkEqual(probeLines(log).filter((l) => l.key === 32).length, 1, 'Space presses seen');
    await page.close();
  });

  test('a hidden page pauses the clock and saves; showing it again lets the clock go on', async () => {
    const { page, log } = await startProbe(context);
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await waitForLine(page, log, (l) => l.focus === 'lost', 'the focus loss');
    const stopped = await page.evaluate(() => [window.probeFrame, window.probeTime]);
    await framesPass(page, 30);
    const still = await page.evaluate(() => [window.probeFrame, window.probeTime]);
    checkEqual(still, stopped, 'frame and clock while hidden');
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => false });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'visible' });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await page.waitForFunction((t) => window.probeTime > t, { timeout: 30000 }, stopped[1]);
    await page.close();
  });

  test('stored preferences survive a reload (IndexedDB)', async () => {
    const { page, log } = await startProbe(context);
    const first = await waitForLine(page, log, (l) => l.launches !== undefined, 'the launch count');
    await page.waitForFunction(() => {
      const s = DodgeballPage.storage();
      return s.syncs > 0 && !s.busy;
    }, { timeout: 30000 });
    log.lines.length = 0;
    await page.reload({ waitUntil: 'load' });
    const second = await waitForLine(page, log, (l) => l.launches !== undefined, 'the launch count after reload');
    checkEqual(second.launches, first.launches + 1, 'launches after a reload');
    checkEqual(await page.evaluate(() => DodgeballPage.storage().works), true, 'storage works');
    await page.close();
  });

  test('a resized page resizes the drawing buffer', async () => {
    const { page } = await startProbe(context, { width: 360, height: 640, scale: 2 });
    await page.setViewport({ width: 400, height: 700, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await page.waitForFunction(() => window.probeWidth === 1200 && window.probeHeight === 2100, { timeout: 30000 });
    await page.close();
  });

  test('web requests go through the browser\'s fetch with the same rules and limits as on the desktop', async () => {
    const { page, log } = await startProbe(context);
    const result = {};
    for (const name of ['file', 'missing', 'capped', 'refused']) {
      const line = await waitForLine(page, log, (l) => l.http === name, 'the ' + name + ' request');
      result[name] = [line.ok, line.status, line.bytes];
    }
    const manifest = fs.statSync(path.join(context.site, 'manifest.webmanifest')).size;
    checkEqual(result, { file: [true, 200, manifest], missing: [false, 404, 0], capped: [false, 200, 0],
                         refused: [false, 0, 0] }, 'ok, status and body size of each request');
    const refused = probeLines(log).find((l) => l.http === 'refused');
    check(/plain http/.test(refused.error), 'refusal reason: ' + refused.error);
    check(!log.errors.some((e) => e.includes('example.invalid')), 'the refused address was opened');
    await page.close();
  });

  if (fs.existsSync(nativeShot)) {
    test('the page draws the probe scene as the desktop renderer does', async () => {
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'dodgeball-shot-'));
      try {
        execFileSync(nativeShot, [path.join(dir, 'native.png')], { stdio: 'pipe', env: { ...process.env, SDL_VIDEODRIVER: 'offscreen' } });
        const { page } = await startProbe(context, { width: 360, height: 640, scale: 2 }, 'probe.html?scene');
        await page.waitForFunction(() => window.probeFrame > 10, { timeout: 30000 });
        await page.screenshot({ path: path.join(dir, 'page.png') });
        await page.close();
        const result = comparePictures(readPng(path.join(dir, 'native.png')), readPng(path.join(dir, 'page.png')));
        // Antialiased edges and the two rasterisers' rounding differ a little; a wrong shader, colour or
        // camera changes far more than this.
        check(result.meanDifference < 2 && result.differingShare < 0.02, 'pictures differ: ' + JSON.stringify(result));
      } finally {
        fs.rmSync(dir, { recursive: true, force: true });
      }
    });
  } else {
    console.log('# no native build of the probe scene (scripts/build release): the picture comparison does not run');
  }

  test('without WebGL 2 the page says so and loads nothing', async () => {
    const page = await context.browser.newPage();
    await page.evaluateOnNewDocument(() => {
      const original = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : original.call(this, kind, ...rest);
      };
    });
    const requested = [];
    page.on('request', (r) => requested.push(new URL(r.url()).pathname));
    await page.goto(context.url + 'probe.html', { waitUntil: 'load' });
    const text = await page.evaluate(() => document.getElementById('message').textContent);
    check(/WebGL 2/.test(text), 'message: ' + text);
    check(!requested.some((p) => p.endsWith('.wasm') || p.endsWith('.data')), 'loaded ' + requested.join(', '));
    await page.close();
  });
}

module.exports = { register };
