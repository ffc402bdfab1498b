// The page around the game: preload progress, the WebGL 2 check, stored progress in IndexedDB, the
// arguments from the address, and the service worker for offline starts.
'use strict';
var DodgeballPage = (function () {
  var dataDir = '/data';
  var syncing = false;
  var syncAgain = false;
  var storageWorks = true;
  var syncsDone = 0;
  var nextFrame = null;

  function show(text, fatal) {
    var box = document.getElementById('message');
    box.textContent = text;
    box.className = fatal ? 'fatal' : '';
    box.hidden = false;
  }

  function storageProblem(what, error) {
    if (!storageWorks) return;
    storageWorks = false;
    console.warn('storage: ' + what + ': ' + error);
    show('Progress cannot be stored in this browser (' + what + '); the game still plays, but a reload starts over.');
    setTimeout(function () { document.getElementById('message').hidden = true; }, 8000);
  }

  // Writes reach IndexedDB after the frame that made them; one sync at a time, another one if more came in.
  function syncSoon() {
    if (!storageWorks) return;
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    setTimeout(function () {
      FS.syncfs(false, function (error) {
        syncing = false;
        syncsDone++;
        if (error) storageProblem('saving failed', error);
        if (syncAgain) { syncAgain = false; syncSoon(); }
      });
    }, 0);
  }

  function underData(path) { return typeof path === 'string' && path.indexOf(dataDir + '/') === 0; }

  function watch(name, pathOf) {
    var original = FS[name];
    FS[name] = function () {
      var result = original.apply(this, arguments);
      if (underData(pathOf(arguments))) syncSoon();
      return result;
    };
  }

  function mountStorage() {
    FS.mkdir(dataDir);
    try {
      FS.mount(IDBFS, {}, dataDir);
    } catch (error) {
      storageProblem('no IndexedDB', error);
      return;
    }
    // Every write, rename and removal under the data folder (the game's file calls all end in these).
    watch('write', function (args) { return args[0] && args[0].path; });
    watch('rename', function (args) { return args[1]; });
    watch('unlink', function (args) { return args[0]; });
    Module.addRunDependency('stored-progress');
    FS.syncfs(true, function (error) {
      if (error) storageProblem('loading failed', error);
      Module.removeRunDependency('stored-progress');
    });
  }

  // ?autoplay&seed=3&level=2&trace&shot=60&step: the game's options; nothing else from the address reaches it.
  function argumentsFromAddress() {
    var args = ['--data-dir', dataDir, '--assets', '/assets'];
    var query = new URLSearchParams(location.search);
    // ?autoplay: the bot plays; ?autoplay=N: it plays N matches, then the page's touches play on.
    if (query.has('autoplay')) args.push('--autoplay');
    var matches = query.get('autoplay');
    if (matches && /^[0-9]{1,4}$/.test(matches)) args.push('--autoplay-matches', matches);
    ['seed', 'level'].forEach(function (name) {
      var value = query.get(name);
      if (value !== null && /^[0-9]{1,9}$/.test(value)) args.push('--' + name, value);
    });
    if (query.has('trace')) args.push('--trace', '/dev/stdout');
    // ?step: the page's scripts run the frames one by one (step), each 1/60 s of game clock.
    if (query.has('step')) args.push('--fixed-clock');
    // ?shot=N: the desktop's headless run (fixed 1/60 s clock, only frame N drawn), its picture kept in memory.
    var shot = query.get('shot');
    if (shot !== null && /^[0-9]{1,6}$/.test(shot)) args.push('--headless', '--screenshot', '/tmp/shot.png@' + shot);
    return args;
  }

  function setProgress(text) {
    var status = document.getElementById('status');
    var match = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
    if (match && Number(match[2]) > 0) {
      document.getElementById('bar').style.width = Math.round(100 * Number(match[1]) / Number(match[2])) + '%';
      status.textContent = 'Loading ' + Math.round(Number(match[1]) / 1024) + ' of ' + Math.round(Number(match[2]) / 1024) + ' kB';
    } else if (text) {
      status.textContent = text.replace(/\.\.\.$/, '');
    }
  }

  function start(program) {
    if (!document.createElement('canvas').getContext('webgl2')) {
      document.getElementById('loading').style.display = 'none';
      show('This browser cannot show the game: it needs WebGL 2, which is missing or switched off here. ' +
           'Try an up-to-date Chrome, Firefox or Safari.', true);
      return;
    }
    if ('serviceWorker' in navigator && window.isSecureContext) {
      navigator.serviceWorker.register('sw.js').catch(function (error) { console.warn('offline start unavailable: ' + error); });
    }
    window.dodgeballLines = [];
    var gated = new URLSearchParams(location.search).has('step');
    window.Module = {
      frameGate: gated ? function (wakeUp) { nextFrame = wakeUp; } : undefined,
      canvas: document.getElementById('canvas'),
      arguments: argumentsFromAddress(),
      preRun: [mountStorage],
      print: function (line) { window.dodgeballLines.push(line); console.log(line); },
      printErr: function (line) { console.warn(line); },
      setStatus: setProgress,
      onRuntimeInitialized: function () {
        document.getElementById('loading').style.display = 'none';
        document.getElementById('canvas').focus();
      },
      onAbort: function (what) { show('The game stopped: ' + what, true); },
    };
    var script = document.createElement('script');
    script.src = program + '.js';
    script.onerror = function () { show('The game could not be loaded (' + program + '.js).', true); };
    document.body.appendChild(script);
  }

  // For the browser tests: how far stored progress has got.
  function storage() { return { works: storageWorks, syncs: syncsDone, busy: syncing || syncAgain }; }

  // For the browser tests: the running game's frame, clocks, player and end screen (web/game/PageWatch.cpp),
  // or null before the game runs.
  function gameState() {
    if (!window.Module || typeof Module._dodgeball_watch !== 'function' || !Module.calledRun) return null;
    var at = Module._dodgeball_watch() / 8;
    var f = Module.HEAPF64;
    return { frame: f[at], unscaledTime: f[at + 1], scaledTime: f[at + 2], hasPlayer: f[at + 3] === 1,
             playerX: f[at + 4], playerZ: f[at + 5], ballsHeld: f[at + 6], ballsFlying: f[at + 7],
             endScreen: f[at + 8] === 1, next: f[at + 9] >= 0 ? [f[at + 9], f[at + 10]] : null };
  }

  // For the browser tests on a ?step page: runs up to `count` frames now, one after another (each returns to
  // the page before the next); returns how many ran (fewer once the game has stopped or not yet started).
  function step(count) {
    var ran = 0;
    while (ran < count && nextFrame) {
      var wakeUp = nextFrame;
      nextFrame = null;
      wakeUp();
      ran++;
    }
    return ran;
  }

  return { start: start, storage: storage, game: gameState, step: step };
})();
