// The browser benchmark: frame rate and the work per frame of a page in headless Chromium (WebGL 2 on
// SwiftShader, one 720x1280 portrait canvas), the size of the site's files, raw and gzip-compressed, and how
// close the page's pictures are to the desktop's.
// Usage: node tests/web/bench.js build/web/site [page] [frames]
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { execFileSync } = require('child_process');
const os = require('os');
const { serve, launch } = require('./browser');
const { readPng, comparePictures } = require('./png');

async function main() {
  const site = path.resolve(process.argv[2] || 'build/web/site');
  const pageName = process.argv[3] || (fs.existsSync(path.join(site, 'index.html')) ? 'index.html?autoplay&seed=3' : 'probe.html');
  const frames = Number(process.argv[4] || 600);

  console.log('== files of ' + site);
  let total = 0;
  let totalGzip = 0;
  for (const name of fs.readdirSync(site).sort()) {
    const bytes = fs.readFileSync(path.join(site, name));
    const gzip = zlib.gzipSync(bytes, { level: 9 }).length;
    total += bytes.length;
    totalGzip += gzip;
    console.log(name.padEnd(24) + String(bytes.length).padStart(10) + ' bytes' + String(gzip).padStart(10) + ' gzip');
  }
  console.log('total'.padEnd(24) + String(total).padStart(10) + ' bytes' + String(totalGzip).padStart(10) + ' gzip');

  const { server, url } = await serve(site);
  const { browser, close } = await launch();
  try {
    const page = await browser.newPage();
    // The program's loop asks for the next frame as its last step: the time from the frame callback to that
    // request is the program's own work in the frame.
    await page.evaluateOnNewDocument(() => {
      const request = window.requestAnimationFrame.bind(window);
      window.benchWork = [];
      let began = null;
      window.requestAnimationFrame = (callback) => {
        if (began !== null) window.benchWork.push(performance.now() - began);
        began = null;
        return request((time) => {
          began = performance.now();
          callback(time);
        });
      };
    });
    await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    await page.goto(url + pageName, { waitUntil: 'load' });
    await page.waitForFunction(() => window.benchWork.length > 30, { timeout: 120000 });
    const result = await page.evaluate((count) => new Promise((resolve) => {
      const start = performance.now();
      const first = window.benchWork.length;
      const check = () => {
        const done = window.benchWork.length - first;
        if (done >= count) {
          const work = window.benchWork.slice(first, first + count).sort((a, b) => a - b);
          const mean = work.reduce((a, b) => a + b, 0) / work.length;
          resolve({ seconds: (performance.now() - start) / 1000, frames: done, mean, median: work[work.length >> 1],
                    p95: work[Math.floor(work.length * 0.95)] });
        } else {
          setTimeout(check, 50);
        }
      };
      check();
    }), frames);
    console.log('== ' + pageName + ' in headless Chromium, 720x1280 pixels, WebGL 2 on SwiftShader');
    console.log('frames per second: ' + (result.frames / result.seconds).toFixed(1) + ' over ' + result.frames + ' frames');
    console.log('work per frame: mean ' + result.mean.toFixed(2) + ' ms, median ' + result.median.toFixed(2) +
                ' ms, 95th percentile ' + result.p95.toFixed(2) + ' ms');
    await page.close();

    // The probe scene in the page beside the desktop's offscreen render of it.
    const nativeShot = path.resolve(__dirname, '../../build/release/web/probe/probe_screenshot');
    if (fs.existsSync(nativeShot)) {
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'dodgeball-bench-shot-'));
      execFileSync(nativeShot, [path.join(dir, 'native.png')], { stdio: 'pipe', env: { ...process.env, SDL_VIDEODRIVER: 'offscreen' } });
      const shot = await browser.newPage();
      await shot.setViewport({ width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
      await shot.goto(url + 'probe.html?scene', { waitUntil: 'load' });
      await shot.waitForFunction(() => window.probeFrame > 10, { timeout: 60000 });
      await shot.screenshot({ path: path.join(dir, 'page.png') });
      const result = comparePictures(readPng(path.join(dir, 'native.png')), readPng(path.join(dir, 'page.png')));
      console.log('== probe scene, page against the desktop offscreen render (' + dir + ')');
      console.log('mean difference per channel: ' + result.meanDifference.toFixed(3) + ' of 255; pixels off by more ' +
                  'than 24: ' + (100 * result.differingShare).toFixed(2) + '%');
    } else {
      console.log('(no build/release/web/probe/probe_screenshot: build the release preset for the picture comparison)');
    }

    // Frame 90 of a seeded bot run: the page's own picture (?shot, the desktop's headless run in the page)
    // beside the desktop's offscreen one. Both files are kept in the folder named.
    const nativeGame = path.resolve(__dirname, '../../build/release/app/dodgeball');
    if (fs.existsSync(path.join(site, 'index.html')) && fs.existsSync(nativeGame)) {
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'dodgeball-bench-game-'));
      execFileSync(nativeGame, ['--headless', '--autoplay', '--seed', '1', '--frames', '91', '--screenshot',
                                path.join(dir, 'native.png') + '@90', '--data-dir', path.join(dir, 'data')], { stdio: 'pipe' });
      // A profile of its own: the frame-rate run above stored the level it reached.
      const profile = await browser.createBrowserContext();
      const shot = await profile.newPage();
      await shot.setViewport({ width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
      await shot.goto(url + 'index.html?autoplay&seed=1&shot=90', { waitUntil: 'load' });
      await shot.waitForFunction(() => window.FS && FS.analyzePath('/tmp/shot.png').exists, { timeout: 120000 });
      fs.writeFileSync(path.join(dir, 'page.png'), Buffer.from(await shot.evaluate(() => Array.from(FS.readFile('/tmp/shot.png')))));
      const result = comparePictures(readPng(path.join(dir, 'native.png')), readPng(path.join(dir, 'page.png')));
      await profile.close();
      console.log('== game, frame 90 of --autoplay --seed 1, page against the desktop offscreen render (' + dir + ')');
      console.log('mean difference per channel: ' + result.meanDifference.toFixed(3) + ' of 255; pixels off by more ' +
                  'than 24: ' + (100 * result.differingShare).toFixed(2) + '%');
    }
  } finally {
    await close();
    server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
