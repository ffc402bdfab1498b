// Browser tests of the game page: loading, starting a level with a touch, dragging to move and lifting to
// throw, a second finger, a whole match under the bot, Next pressed with a touch, the level reached kept
// across a reload, the hidden page's pause, and the picture of a fixed frame beside the desktop's.
//
// Most pages run with ?step: the test runs the game's frames itself, each 1/60 s of game clock, so a touch
// lands in a known frame and every run plays the same.
'use strict';
const { test, check, checkEqual } = require('./harness');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { openPage } = require('./browser');
const { readPng, comparePictures } = require('./png');

const nativeGame = path.resolve(__dirname, '../../build/release/app/dodgeball');
const tutorialWalk = path.resolve(__dirname, '../../assets/InputLogs/Tutorial.jsonl');

// The page is a 360 x 640 phone at device pixel ratio 2: the game's screen is 720 x 1280 pixels.
const kScale = 2;
const kScreenHeight = 1280;

// A game screen position (pixels from the bottom left) as a touch point on the page (CSS pixels from the top left).
function touchAt(position, id) {
  return { x: position[0] / kScale, y: (kScreenHeight - position[1]) / kScale, id };
}

function traceEvents(log) {
  return log.lines.filter((l) => l.startsWith('{"frame"')).map((l) => JSON.parse(l));
}

function named(log, event) {
  return traceEvents(log).filter((e) => e.event === event);
}

// Each test gets its own browser profile, so what one stores is not the next one's start.
async function openGame(context, query) {
  const profile = await context.browser.createBrowserContext();
  const opened = await openPage(profile, context.url + 'index.html?' + query);
  await opened.page.waitForFunction(() => DodgeballPage.game() !== null, { timeout: 120000, polling: 100 });
  opened.close = () => profile.close();
  return opened;
}

// ?step pages: run `count` frames (waiting for the game to reach its first one); returns the game's state.
async function step(page, count) {
  await page.waitForFunction(() => DodgeballPage.step(0) === 0 && DodgeballPage.game() !== null, { polling: 50 });
  return page.evaluate((n) => {
    let ran = 0;
    for (let i = 0; i < 600 && ran < n; i++) ran += DodgeballPage.step(n - ran);
    return DodgeballPage.game();
  }, count);
}

async function waitForGateOpen(page) {
  await page.waitForFunction(() => DodgeballPage.step(1) === 1, { timeout: 120000, polling: 50 });
}

// Touches on one CDP session: `down` holds the fingers that are on the glass.
class Fingers {
  constructor(cdp) {
    this.cdp = cdp;
    this.down = new Map();
  }
  async place(id, point) {
    const isNew = !this.down.has(id);
    this.down.set(id, point);
    await this.cdp.send('Input.dispatchTouchEvent', { type: isNew ? 'touchStart' : 'touchMove',
                                                      touchPoints: [...this.down.values()] });
  }
  async lift(id) {
    const point = this.down.get(id);
    this.down.delete(id);
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: this.down.size ? [point] : [] });
  }
}

// The committed tutorial walk (start tap, tutorial OK, a drag to a ball, aim, lift to throw) played on the
// page as real touches, one log frame per game frame. `extra(frame, fingers)` may add touches of its own.
// Returns the game's state after every frame and where the primary finger was.
async function playTutorialWalk(page, frames, extra) {
  const lines = fs.readFileSync(tutorialWalk, 'utf8').trim().split('\n').slice(1).map((l) => JSON.parse(l));
  const fingers = new Fingers(await page.createCDPSession());
  const states = [];
  await waitForGateOpen(page);
  for (const line of lines) {
    if (line.frame >= frames) break;
    if (line.primary) await fingers.place(1, touchAt(line.primary, 1));
    else if (fingers.down.has(1)) await fingers.lift(1);
    if (extra) await extra(line.frame, fingers);
    const state = await step(page, 1);
    states.push({ ...state, fingerDown: fingers.down.has(1), fingers: fingers.down.size });
  }
  return states;
}

// The walk without extra fingers, played once and kept for the tests that compare with it.
let plainWalk = null;
async function plainTutorialWalk(context) {
  if (plainWalk) return plainWalk;
  const { page, log, close } = await openGame(context, 'step&seed=1&trace');
  const states = await playTutorialWalk(page, 300);
  plainWalk = { states, events: traceEvents(log), errors: log.errors };
  await close();
  return plainWalk;
}

// A ?step page with the bot playing one match (then the page's touches take over), run to its end screen;
// kept for the tests that go on from there.
let botMatch = null;
async function matchToEndScreen(context) {
  if (botMatch) return botMatch;
  const opened = await openGame(context, 'autoplay=1&step&seed=1&trace');
  await waitForGateOpen(opened.page);
  let state = null;
  for (let frames = 0; frames < 20000; frames += 30) {
    state = await step(opened.page, 30);
    if (state.endScreen && state.next) break;
  }
  botMatch = { ...opened, state };
  return botMatch;
}

function register(context) {
  test('the game page loads with no console error and waits on its start screen', async () => {
    const { page, log, close } = await openGame(context, 'step&seed=1&trace');
    await waitForGateOpen(page);
    const state = await step(page, 60);
    check(state.hasPlayer, 'no player in the level: ' + JSON.stringify(state));
    checkEqual(await page.evaluate(() => getComputedStyle(document.getElementById('loading')).display), 'none',
               'the loading screen after start');
    checkEqual(await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]),
               [720, 1280], 'drawing buffer');
    checkEqual(named(log, 'VexLevelEvents.OnLoad').map((e) => e.LevelScene.Name), ['Level0'], 'levels loaded');
    checkEqual(named(log, 'VexLevelEvents.OnStart').length, 0, 'level starts before any touch');
    checkEqual(log.errors, [], 'console errors');
    await close();
  });

  test('a touch on the start screen starts the level', async () => {
    const { page, log, close } = await openGame(context, 'step&seed=1&trace');
    await waitForGateOpen(page);
    await step(page, 30);
    const fingers = new Fingers(await page.createCDPSession());
    await fingers.place(4, touchAt([360, 500], 4));
    await step(page, 2);
    await fingers.lift(4);
    await step(page, 2);
    checkEqual(named(log, 'VexLevelEvents.OnStart').length, 1, 'level starts after one tap');
    checkEqual(log.errors, [], 'console errors');
    await close();
  });

  test('a touch drag moves the player, and lifting the finger throws the ball it holds', async () => {
    const { states, events, errors } = await plainTutorialWalk(context);
    const start = states.find((s) => s.hasPlayer);
    const held = states.findIndex((s) => s.ballsHeld === 1);
    check(held >= 0, 'the drag never reached a ball');
    check(Math.hypot(states[held].playerX - start.playerX, states[held].playerZ - start.playerZ) > 1,
          'the player did not move: ' + JSON.stringify([start, states[held]]));
    const thrown = states.findIndex((s, i) => i > held && s.ballsFlying === 1 && s.ballsHeld === 0);
    check(thrown > held, 'the ball was never thrown');
    check(!states[thrown].fingerDown, 'the ball left the hand while the finger was still down');
    check(states.slice(held, thrown).some((s) => !s.fingerDown), 'no lift before the throw');
    // The throw hits the opponent: the game's own trace says so.
    const scored = events.filter((e) => e.event === 'EventManager.OnCharacterScored' && e.Character === 'Player');
    check(scored.length >= 1, 'no point for the player in the trace');
    checkEqual(errors, [], 'console errors');
  });

  test('a second finger on the glass neither steers nor throws while the first one drags', async () => {
    const plain = await plainTutorialWalk(context);
    const held = plain.states.findIndex((s) => s.ballsHeld === 1);
    // While the first finger drags with the ball in hand, a second one goes down, moves and lifts.
    const from = plain.states.findIndex((s, i) => i > held && s.fingerDown);
    check(from > 0, 'the walk has no drag with the ball in hand');
    const second = (frame, fingers) => {
      if (frame === from) return fingers.place(2, touchAt([600, 300], 2));
      if (frame === from + 3) return fingers.place(2, touchAt([500, 420], 2));
      if (frame === from + 6) return fingers.lift(2);
      return null;
    };
    const { page, log, close } = await openGame(context, 'step&seed=1&trace');
    const states = await playTutorialWalk(page, 300, second);
    await close();
    check(states.slice(from, from + 7).every((s) => s.fingerDown), 'the first finger did not stay down');
    check(states.some((s) => s.fingers === 2), 'the second finger never went down');
    const where = (s) => [s.playerX.toFixed(4), s.playerZ.toFixed(4), s.ballsHeld, s.ballsFlying];
    checkEqual(states.map(where), plain.states.map(where), 'player and balls, frame by frame, against the walk without it');
    checkEqual(log.errors, [], 'console errors');
  });

  test('a whole match plays to its end screen under the autoplay bot', async () => {
    const { log, state } = await matchToEndScreen(context);
    check(state.endScreen, 'no end screen: ' + JSON.stringify(state));
    checkEqual(named(log, 'VexLevelEvents.OnEnd').length, 1, 'match ends');
    checkEqual(named(log, 'VexLevelEvents.OnSuccess').length, 1, 'the bot\'s match of seed 1 is won');
    checkEqual(log.errors, [], 'console errors');
  });

  test('Next on the end screen is pressed with a touch and loads the next level', async () => {
    const { page, log, state } = await matchToEndScreen(context);
    check(state.next, 'no Next button to press');
    const fingers = new Fingers(await page.createCDPSession());
    await fingers.place(6, touchAt(state.next, 6));
    await step(page, 2);
    await fingers.lift(6);
    let after = null;
    for (let frames = 0; frames < 600 && named(log, 'VexLevelEvents.OnLoad').length < 2; frames += 10) after = await step(page, 10);
    checkEqual(named(log, 'VexLevelEvents.OnLoadNext').length, 1, 'Next presses');
    checkEqual(named(log, 'VexLevelEvents.OnLoad').map((e) => e.LevelScene.Name), ['Level0', 'Level1'], 'levels loaded');
    check(after === null || !after.endScreen, 'the end screen stayed');
    checkEqual(log.errors, [], 'console errors');
  });

  test('after a reload the game starts at the level reached', async () => {
    const match = await matchToEndScreen(context);
    const { page, log } = match;
    if (named(log, 'VexLevelEvents.OnLoadNext').length === 0) {
      const fingers = new Fingers(await page.createCDPSession());
      await fingers.place(6, touchAt(match.state.next, 6));
      await step(page, 2);
      await fingers.lift(6);
    }
    for (let frames = 0; frames < 600 && named(log, 'VexLevelEvents.OnLoad').length < 2; frames += 10) await step(page, 10);
    await page.waitForFunction(() => {
      const s = DodgeballPage.storage();
      return s.works && s.syncs > 0 && !s.busy;
    }, { timeout: 30000 });
    log.lines.length = 0;
    await page.goto(context.url + 'index.html?step&trace', { waitUntil: 'load' });
    await page.waitForFunction(() => DodgeballPage.game() !== null, { timeout: 120000, polling: 100 });
    await waitForGateOpen(page);
    await step(page, 5);
    checkEqual(named(log, 'VexLevelEvents.OnLoad').map((e) => [e.LevelScene.Name, e.LevelScene.LevelIndex]),
               [['Level1', 1]], 'level loaded after the reload');
    checkEqual(log.errors, [], 'console errors');
    await match.close();
    botMatch = null;
  });

  test('a hidden page pauses the game and its clock; shown again, the clock goes on from where it stood', async () => {
    const { page, log, close } = await openGame(context, 'autoplay&seed=1');
    await page.waitForFunction(() => DodgeballPage.game().frame > 10, { timeout: 120000, polling: 50 });
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    // Two browser frames: the game has seen the change and stopped.
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    const stopped = await page.evaluate(() => [DodgeballPage.game(), performance.now()]);
    // Hidden for three seconds of the browser's clock (at least 30 of its frames).
    await page.evaluate(() => new Promise((resolve) => {
      const until = performance.now() + 3000;
      let frames = 0;
      const wait = () => (++frames >= 30 && performance.now() >= until ? resolve() : requestAnimationFrame(wait));
      requestAnimationFrame(wait);
    }));
    const still = await page.evaluate(() => DodgeballPage.game());
    checkEqual([still.frame, still.unscaledTime], [stopped[0].frame, stopped[0].unscaledTime], 'frame and clock while hidden');
    const hiddenFor = (await page.evaluate(() => performance.now()) - stopped[1]) / 1000;
    await setHidden(false);
    await page.waitForFunction((f) => DodgeballPage.game().frame > f, { timeout: 30000, polling: 10 }, stopped[0].frame);
    const resumed = await page.evaluate(() => DodgeballPage.game());
    check(resumed.unscaledTime - stopped[0].unscaledTime < hiddenFor,
          'the clock counted the hidden time: ' + JSON.stringify([stopped[0].unscaledTime, resumed.unscaledTime, hiddenFor]));
    checkEqual(log.errors, [], 'console errors');
    await close();
  });

  if (fs.existsSync(nativeGame)) {
    test('frame 90 of a seeded bot run on the page is the desktop\'s offscreen frame 90', async () => {
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'dodgeball-game-shot-'));
      try {
        execFileSync(nativeGame, ['--headless', '--autoplay', '--seed', '1', '--frames', '91', '--screenshot',
                                  path.join(dir, 'native.png') + '@90', '--data-dir', path.join(dir, 'data')],
                     { stdio: 'pipe' });
        const { page, close } = await openGame(context, 'autoplay&seed=1&shot=90');
        await page.waitForFunction(() => FS.analyzePath('/tmp/shot.png').exists, { timeout: 120000, polling: 100 });
        fs.writeFileSync(path.join(dir, 'page.png'), Buffer.from(await page.evaluate(() => Array.from(FS.readFile('/tmp/shot.png')))));
        await close();
        const result = comparePictures(readPng(path.join(dir, 'native.png')), readPng(path.join(dir, 'page.png')));
        // The same scene: antialiased edges and the two rasterisers' rounding differ a little; a wrong shader,
        // colour, camera or a different moment of the match changes far more than this.
        check(result.meanDifference < 2 && result.differingShare < 0.02, 'pictures differ: ' + JSON.stringify(result));
        console.log('#   frame 90 against the desktop: mean difference ' + result.meanDifference.toFixed(3) +
                    ' of 255, ' + (100 * result.differingShare).toFixed(2) + '% of pixels off by more than 24');
      } finally {
        fs.rmSync(dir, { recursive: true, force: true });
      }
    });
  } else {
    console.log('# no native build of the game (scripts/build release): the picture comparison does not run');
  }
}

module.exports = { register };
