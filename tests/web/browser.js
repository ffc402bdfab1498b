// Shared by the browser tests and the browser benchmark: a static server for the site folder on loopback,
// and Debian's Chromium, headless with WebGL 2 on SwiftShader, driven over the DevTools protocol.
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.json': 'application/json', '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml',
};

// Serves `root` on 127.0.0.1 at a free port; resolves to { server, url }.
function serve(root) {
  const base = path.resolve(root);
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = path.resolve(base, '.' + (name.endsWith('/') ? name + 'index.html' : name));
    if (!file.startsWith(base + path.sep)) {
      response.writeHead(403);
      response.end();
      return;
    }
    fs.readFile(file, (error, bytes) => {
      if (error) {
        response.writeHead(404);
        response.end();
        return;
      }
      response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                                'Cache-Control': 'no-store' });
      response.end(bytes);
    });
  });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => resolve({ server, url: 'http://127.0.0.1:' + server.address().port + '/' }));
  });
}

function chromiumPath() {
  const candidates = [process.env.DODGEBALL_CHROMIUM, '/usr/bin/chromium', '/usr/bin/chromium-browser'];
  const found = candidates.find((p) => p && fs.existsSync(p));
  if (!found) throw new Error('no Chromium found (install Debian\'s chromium, or set DODGEBALL_CHROMIUM)');
  return found;
}

// A fresh headless Chromium with its own profile folder, removed again by close().
async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'dodgeball-chromium-'));
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--disable-default-apps', '--disable-extensions', '--no-default-browser-check',
                '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
                '--disable-backgrounding-occluded-windows', '--window-size=360,640'];
  if (typeof process.getuid === 'function' && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, args, userDataDir: profile,
                                           defaultViewport: null, protocolTimeout: 120000 });
  const close = async () => {
    await browser.close().catch(() => {});
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close };
}

// Opens `url` in a new page set up as a portrait phone; collects console lines and errors.
async function openPage(browser, url, options = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width: options.width || 360, height: options.height || 640,
                           deviceScaleFactor: options.scale || 2, isMobile: true, hasTouch: true });
  const log = { lines: [], errors: [] };
  page.on('console', (message) => {
    const text = message.text();
    const where = message.location() && message.location().url;
    if (message.type() === 'error') log.errors.push(where ? text + ' (' + where + ')' : text);
    else log.lines.push(text);
  });
  page.on('pageerror', (error) => log.errors.push(String(error)));
  // A request the page stopped itself (a body over its cap) is not a failure.
  page.on('requestfailed', (request) => {
    const reason = request.failure() ? request.failure().errorText : '';
    if (reason !== 'net::ERR_ABORTED') log.errors.push('request failed: ' + request.url() + ' ' + reason);
  });
  await page.goto(url, { waitUntil: 'load' });
  return { page, log };
}

module.exports = { serve, launch, openPage };
