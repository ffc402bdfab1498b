// Runs the browser tests against a built site folder: node tests/web/run-tests.js build/web/site [filter]
'use strict';
const fs = require('fs');
const path = require('path');
const { serve, launch } = require('./browser');
const { run } = require('./harness');

async function main() {
  const site = path.resolve(process.argv[2] || 'build/web/site');
  if (!fs.existsSync(path.join(site, 'probe.html'))) {
    console.error('run-tests: no built site in ' + site + ' (run scripts/web --build)');
    process.exit(2);
  }
  const { server, url } = await serve(site);
  const { browser, close } = await launch();
  const context = { browser, url, site };
  require('./probe-tests').register(context);
  if (fs.existsSync(path.join(site, 'index.html')))
    require('./game-tests').register(context);
  else
    console.log('# the game page was not built (no Recast/Detour for the browser); the probe page is tested');
  let ok = false;
  try {
    ok = await run(process.argv[3]);
  } finally {
    await close();
    server.close();
  }
  process.exit(ok ? 0 : 1);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
