// Plays the browser build in headless Chromium as a player would: the page
// serves itself from 127.0.0.1 only and waits for a click or a key; the key
// that starts the program is not the game's, and the start-up notice's sweeps
// sound; the title screen shows its double frame; a game starts and its piece
// moves; with a script holding the page's main thread, the title tones and
// the sweeps come out of the audio graph exactly as their tones make them; the
// end says so and offers to play again, which starts the program afresh; the
// page plays again without the server; on a touch screen on-screen keys play
// the game. Prints the figures it measures (sizes, CPU in play, ...).
//   node browser_test.mjs BUILD_WEB_DIR
// Chromium is the one on PATH, or DRIFTBOX_CHROMIUM.
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

import { serveFolder } from '../../tools/serve-web.mjs';
import { check, figure, runChecks } from './report.mjs';
import { launch, until } from './chromium.mjs';
import { readPng } from './png.mjs';
import { cpuWhile } from './process_cpu.mjs';
import { compareRuns, loadSpeaker, runsOf, startRecording, takeRecording } from './tone_check.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const buildDir = resolve(process.argv[2] ?? join(here, '../../build-web'));

// What the page downloads to play: the program, its page, the speaker and
// the offline copy's worker. Together at most 100 KB gzipped.
const kCodeFiles = ['driftbox.js', 'driftbox.wasm', 'page.js', 'session_page.js', 'speaker_worklet.js',
  'speaker_wasm.js', 'driftbox_speaker.wasm', 'sw.js'];
const kCodeBudget = 100 * 1000;

// The text screens' palette (6-bit components) as a canvas shows it.
const eight = (v) => Math.floor((v * 255 + 31) / 63);
const kGrey8 = eight(30);
const kGrey7 = eight(45);
const kWhite15 = eight(60);
// A double frame: outlines at offsets 0..9 in colours 8 7 15 7 8 8 7 15 7 8.
const kDoubleFrame = [kGrey8, kGrey7, kWhite15, kGrey7, kGrey8, kGrey8, kGrey7, kWhite15, kGrey7, kGrey8];
// The title screen's frame runs from (1, 17) to (639, 479).
const kFrame = { left: 1, top: 17, right: 639, bottom: 479 };
// The chamber's inside at the default object size (14): columns 1..21 and
// rows 2..12 of the 320x200 screen, x 0..293 and y 22..175, shown 2 times
// wider and 2.4 times taller; a margin keeps clear of blended seams.
const kChamber = { left: 0, top: 55, right: 585, bottom: 418 };
// The title screen's status line ("Object size ... Rogue pieces ON (F1)").
const kStatusLine = { left: 11, top: 420, right: 628, bottom: 468 };
// The title greets with 500, 1000, 500 and 1000 Hz for a tick each: these
// divisors of the speaker's clock.
const kGreetingDivisors = [2386, 1193, 2386, 1193];
// The "Hit SPACE" sweeps: two of 20 tones, from silence up by 100 Hz.
const kSpaceSweepTones = 40;
// The wall's highlight (6-bit 48, 36, 36), the icon's top-left pixel.
const kWallHighlight = [eight(48), eight(36), eight(36)];


async function canvasShot(page) {
  return readPng(await page.locator('#screen').screenshot());
}

function sameColour(a, grey) {
  return a[0] === grey && a[1] === grey && a[2] === grey;
}

// Colours along the inward diagonal from each corner of the frame.
function frameDiagonals(shot) {
  const corners = [
    [kFrame.left, kFrame.top, 1, 1],
    [kFrame.right, kFrame.top, -1, 1],
    [kFrame.left, kFrame.bottom, 1, -1],
    [kFrame.right, kFrame.bottom, -1, -1],
  ];
  return corners.map(([x, y, dx, dy]) =>
    kDoubleFrame.map((_, k) => shot.pixel(x + k * dx, y + k * dy)),
  );
}

function showsDoubleFrame(shot) {
  return frameDiagonals(shot).every((line) => line.every((c, k) => sameColour(c, kDoubleFrame[k])));
}

function changedInside(a, b, box = { left: 0, top: 0, right: a.width - 1, bottom: a.height - 1 }) {
  let changed = 0;
  for (let y = box.top; y <= box.bottom; y++) {
    for (let x = box.left; x <= box.right; x++) {
      const p = a.pixel(x, y);
      const q = b.pixel(x, y);
      if (p[0] !== q[0] || p[1] !== q[1] || p[2] !== q[2]) changed++;
    }
  }
  return changed;
}

function pageState(page) {
  return page.evaluate(() => {
    const shown = (id) => {
      const element = document.getElementById(id);
      return element.hidden ? '' : element.textContent.trim();
    };
    const audio = { ...window.driftboxAudio };
    delete audio.context;
    delete audio.speaker;
    return {
      phase: driftboxPage.phase,
      picture: { ...driftboxPage.picture },
      runs: { ...driftboxPage.runs },
      audio,
      banner: shown('banner'),
      message: document.getElementById('end').hidden ? '' : shown('message'),
      volume: document.getElementById('volume').value,
      volumeEnabled: !document.getElementById('volume').disabled,
      keypad: !document.getElementById('keypad').hidden,
    };
  });
}

async function pressUntilEnded(page, key) {
  return until('the end of the program', async () => {
    const s = await pageState(page);
    if (s.phase === 'ended') return s;
    await page.keyboard.press(key);
    await page.waitForTimeout(400);
    return null;
  }, 20000).catch(() => null);
}

function sizes() {
  let total = 0;
  const parts = [];
  for (const file of kCodeFiles) {
    const gzipped = gzipSync(readFileSync(join(buildDir, file)), { level: 9 }).length;
    total += gzipped;
    parts.push(`${file} ${gzipped}`);
  }
  figure('download, gzipped', `${total} bytes (${parts.join(', ')})`);
  check(total <= kCodeBudget, 'the wasm and the js together are 100 KB or less gzipped', `${total} bytes`);
}

// ---- The page on a desktop ---------------------------------------------------

async function beforeTheStart(page, origin, makeSpeaker) {
  await page.goto(origin);
  const before = await until('the volume control', async () => {
    const s = await pageState(page);
    return s.volumeEnabled ? s : null;
  }, 10000);
  check(before.banner.includes('Click or press a key to start'), 'the page asks for a click or a key to start',
        JSON.stringify(before.banner));
  check(before.phase === 'waiting' && before.picture.shown === 0, 'the program waits for that key',
        JSON.stringify(before));
  check(before.audio.state === 'waiting for a key', 'no sound starts before the first key', before.audio.state);
  check(!before.keypad, 'no on-screen keys without a touch screen');
  const desktopDefault = makeSpeaker(0).defaultVolumePercent;
  figure('default volume', `${desktopDefault} %`);
  check(Number(before.volume) === desktopDefault, 'the volume control starts at the speaker\'s default',
        `${before.volume} against ${desktopDefault}`);

  // Installable: a manifest whose icons are the wall tiles.
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    const response = await fetch(link.href);
    return { type: response.headers.get('content-type'), body: await response.json() };
  });
  check(manifest.body.name === 'DRIFTBOX' && manifest.body.start_url && manifest.body.display === 'standalone',
        'the page has a web app manifest', JSON.stringify(manifest));
  for (const size of [192, 512]) {
    const icon = manifest.body.icons.find((i) => i.sizes === `${size}x${size}`);
    const png = icon ? readPng(readFileSync(join(buildDir, icon.src))) : null;
    check(png && png.width === size && png.height === size &&
          png.pixel(0, 0).every((v, i) => v === kWallHighlight[i]),
          `the manifest's ${size}x${size} icon is drawn from the wall tiles`,
          png ? JSON.stringify(png.pixel(0, 0)) : 'missing');
  }

  // Fullscreen from the button, and back.
  await page.click('#fullscreen');
  const full = await until('fullscreen', () => page.evaluate(() => document.fullscreenElement !== null), 3000)
    .catch(() => false);
  await page.click('#fullscreen');
  const windowed = await until('leaving fullscreen',
    () => page.evaluate(() => document.fullscreenElement === null), 3000).catch(() => false);
  check(full && windowed, 'the fullscreen button enters fullscreen and leaves it');
  check((await pageState(page)).phase === 'waiting', 'the page\'s own controls do not start the program');
}

async function startAndTitle(page) {
  // The first key starts the program and goes no further; it is SPACE here,
  // which the notice would take if it got it.
  await page.keyboard.press('Space');
  await until('the start-up notice', async () => (await pageState(page)).picture.width === 640, 20000);
  const notice = await until('the notice\'s sweeps', async () => {
    const s = await pageState(page);
    return s.audio.tonesPosted >= kSpaceSweepTones && s.audio.loudSamples > 0 ? s : null;
  }, 10000).catch(() => null);
  check(notice !== null, 'the start-up notice\'s sweeps sound', JSON.stringify((await pageState(page)).audio));
  check((await pageState(page)).banner === '', 'the first key takes the request away');
  check((await pageState(page)).audio.ran === true, 'the audio context runs after the first key');

  await page.keyboard.press('Space');
  let title = null;
  try {
    title = await until('the title screen', async () => {
      const shot = await canvasShot(page);
      return showsDoubleFrame(shot) ? shot : null;
    }, 20000);
  } catch {
    title = await canvasShot(page);
  }
  check(title.width === 640 && title.height === 480, 'the canvas shows 640x480 at 1:1 in a 640x480 view',
        `${title.width}x${title.height}`);
  check(showsDoubleFrame(title), 'the title screen shows its double frame at (1,17)-(639,479)',
        JSON.stringify(frameDiagonals(title)));
  check(sameColour(title.pixel(0, 17), 0) && sameColour(title.pixel(11, 27), 0),
        'outside and inside the frame stay black');
  // Had the first key reached the game, this SPACE would have been the
  // notice's and the title's SPACE still waiting: a game would start.
  await page.waitForTimeout(1000);
  const still = await pageState(page);
  check(still.picture.width === 640 && showsDoubleFrame(await canvasShot(page)),
        'the key that started the program was not given to the game', JSON.stringify(still.picture));
  return title;
}

async function titleAndGame(page, title, rootPid) {
  // F1 is an extended key: it takes the page's whole way into the program.
  // Rogue pieces stay off from here on, so that no announcement sounds.
  await page.keyboard.press('F1');
  const switched = await until('the status line to change', async () =>
    changedInside(title, await canvasShot(page), kStatusLine) > 0, 5000).catch(() => false);
  check(switched, 'F1 on the title screen switches rogue pieces');

  // Title -> a game; the piece drifts right.
  await page.keyboard.press('Space');
  await until('the game screen', async () => (await pageState(page)).picture.width === 320, 10000);
  await page.waitForTimeout(500);
  const first = await canvasShot(page);
  // How far ahead the game read the keys from the notice to here, and then in play.
  const beforePlay = await page.evaluate(() => {
    const { keyReadLeadMs, keyReadStaleMs } = driftboxPage.runs;
    driftboxPage.runs.keyReadLeadMs = driftboxPage.runs.keyReadStaleMs = -Infinity;
    return { keyReadLeadMs, keyReadStaleMs };
  });
  const before = await pageState(page);
  const cpu = await cpuWhile(rootPid, () => page.waitForTimeout(4000));
  const after = await pageState(page);
  const second = await canvasShot(page);
  const moved = changedInside(first, second, kChamber);
  check(moved > 0, 'a piece moves in the chamber', `${moved} pixels changed`);
  const types = Object.entries(cpu.byType).filter(([, p]) => p >= 0.05)
    .map(([type, p]) => `${type} ${p.toFixed(1)}`).join(', ');
  figure('CPU in play, all of Chromium', `${cpu.total.toFixed(1)} % of a core (${types})`);
  const seconds = cpu.seconds;
  figure('pictures a second in play', ((after.picture.shown - before.picture.shown) / seconds).toFixed(1));
  figure('turns given to the browser a second in play', ((after.runs.yields - before.runs.yields) / seconds).toFixed(1));
  // The page's clock may stand behind the game's time, and keys reach the
  // game only in the page's turns: the game must not read the keys more
  // than 2 ms ahead of either, as on the desktop.
  const ahead = (runs) => `${runs.keyReadLeadMs.toFixed(2)} ms ahead of the page's clock, ` +
    `${runs.keyReadStaleMs.toFixed(2)} ms ahead of its last turn`;
  figure('the game\'s time where it read the keys, notice and title screen', ahead(beforePlay));
  figure('the game\'s time where it read the keys, in play', ahead(after.runs));
  const stale = Math.max(beforePlay.keyReadStaleMs, after.runs.keyReadStaleMs);
  check(stale <= 2.001, 'the game reads the keys at most 2 ms ahead of the page\'s last turn for them',
        `${stale.toFixed(2)} ms`);
}

function setVolume(page, percent) {
  return page.evaluate((value) => {
    const slider = document.getElementById('volume');
    slider.value = String(value);
    slider.dispatchEvent(new Event('input'));
  }, percent);
}

async function tonesUnderABusyPage(page, makeSpeaker) {
  await setVolume(page, 100);
  await startRecording(page);
  // Holds the main thread 50 ms in every 200 ms.
  await page.evaluate(() => {
    window.driftboxBusy = setInterval(() => {
      const end = performance.now() + 50;
      while (performance.now() < end) { /* busy */ }
    }, 200);
  });
  await page.waitForTimeout(500);
  const longestBefore = (await pageState(page)).runs.longestMs;
  // ESC aborts the game: the title greets; ESC on the title: the advert
  // pages, each with its sweeps; SPACE pages on to the end.
  await page.keyboard.press('Escape');
  await until('the title screen again', async () => (await pageState(page)).picture.width === 640, 10000);
  await page.waitForTimeout(1500);
  await page.keyboard.press('Escape');
  await page.waitForTimeout(1500);
  await page.keyboard.press('Space');
  await page.waitForTimeout(1500);
  const ended = await pressUntilEnded(page, 'Space');
  await page.waitForTimeout(500);
  await page.evaluate(() => clearInterval(window.driftboxBusy));
  const { samples, tones } = await takeRecording(page);
  const state = await pageState(page);

  const runs = runsOf(tones);
  const greeting = runs.filter((r) => r.length === 4 && r.every((t, i) => t[1] === kGreetingDivisors[i]));
  const sweeps = runs.filter((r) => r.length === kSpaceSweepTones && r[0][1] === 0);
  check(greeting.length === 1 && sweeps.length >= 2,
        'under a busy page the program still plays the title tones and the sweeps end to end',
        `${runs.length} runs of ${runs.map((r) => r.length).join(', ')} tones`);
  const rate = state.audio.sampleRate;
  const results = compareRuns(samples, runs, makeSpeaker, rate, 100);
  const exact = results.filter((r) => r.found && r.mismatches === 0);
  check(results.length > 0 && exact.length === results.length,
        'each run comes out of the audio graph sample for sample as its tones make it, with no gap',
        JSON.stringify(results));
  figure('busy page, runs checked sample for sample',
         results.map((r) => `${r.tones} tones / ${r.samples} samples${r.mismatches ? ` (${r.mismatches} differ)` : ''}`)
           .join('; '));
  figure('least time a tone came ahead of its place in the stream',
         state.audio.leastSlackSamples >= 0 ? `${((1000 * state.audio.leastSlackSamples) / rate).toFixed(1)} ms` : 'none');
  figure('longest stretch of the program without a turn for the browser',
         `${state.runs.longestMs.toFixed(1)} ms (${longestBefore.toFixed(1)} ms before the page was busy)`);
  return ended;
}

async function endAndPlayAgain(page, titleStatus, makeSpeaker) {
  const ended = await pageState(page);
  check(ended.phase === 'ended' && ended.message === 'DRIFTBOX has ended', 'the page says when the program has ended',
        JSON.stringify(ended));
  check(await page.locator('#again').isVisible(), 'the page offers to play again');
  check(await page.evaluate(() => document.body.classList.contains('ended')), 'the last picture is dimmed');

  // RETURN plays again: a fresh program, from its start-up notice on, here at
  // half the volume.
  await setVolume(page, 50);
  await takeRecording(page);
  const postedBefore = ended.audio.tonesPosted;
  await page.keyboard.press('Enter');
  const again = await until('the notice again', async () => {
    const s = await pageState(page);
    return s.phase === 'running' && s.audio.tonesPosted >= postedBefore + kSpaceSweepTones ? s : null;
  }, 10000).catch(() => null);
  check(again !== null && again.picture.width === 640, 'RETURN starts the program afresh, from its notice');
  await page.waitForTimeout(600);
  const half = await takeRecording(page);
  const halfRuns = compareRuns(half.samples, runsOf(half.tones), makeSpeaker, ended.audio.sampleRate, 50);
  check(halfRuns.length === 1 && halfRuns[0].found && halfRuns[0].mismatches === 0,
        'at half the volume the notice\'s sweeps come out as the speaker makes them at 50 %',
        JSON.stringify(halfRuns));
  await page.keyboard.press('Space');
  const title = await until('the title screen', async () => {
    const shot = await canvasShot(page);
    return showsDoubleFrame(shot) ? shot : null;
  }, 20000).catch(() => null);
  // The first run turned rogue pieces off; a fresh run has them on again.
  check(title !== null && changedInside(titleStatus, title, kStatusLine) === 0,
        'the new run starts with the program\'s own defaults (rogue pieces on again)');
  figure('longest stretch of the program without a turn for the browser, second run',
         `${(await pageState(page)).runs.longestMs.toFixed(1)} ms`);

  // Ctrl+C on the title leaves at once; the button plays again, silently at
  // volume 0: no tone reaches the audio thread.
  await page.keyboard.press('Control+c');
  await until('the end', async () => (await pageState(page)).phase === 'ended', 5000).catch(() => null);
  await setVolume(page, 0);
  // What was still sounding dies away first.
  await page.waitForTimeout(1000);
  const quiet = await pageState(page);
  await page.click('#again');
  const third = await until('a third run', async () => {
    const s = await pageState(page);
    return s.phase === 'running' && s.picture.width === 640 ? s : null;
  }, 10000).catch(() => null);
  check(third !== null, 'the button plays again too');
  await page.waitForTimeout(600);
  const silent = await pageState(page);
  check(silent.audio.tonesPosted === quiet.audio.tonesPosted && silent.audio.loudSamples === quiet.audio.loudSamples,
        'at volume 0 the page plays nothing', JSON.stringify([quiet.audio, silent.audio]));
  await setVolume(page, 100);
}

async function offline(page, origin, server) {
  await page.evaluate(() => navigator.serviceWorker.ready);
  // The first visit's page is kept by the worker once it controls a page.
  await page.reload();
  const controlled = await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    return navigator.serviceWorker.controller !== null;
  });
  check(controlled, 'a service worker keeps the page');
  await page.waitForTimeout(500);
  server.closeAllConnections();
  await new Promise((r) => server.close(r));
  await page.reload();
  const s = await until('the page from its own copy', async () => {
    const state = await pageState(page);
    return state.volumeEnabled ? state : null;
  }, 10000).catch(() => null);
  check(s !== null && s.phase === 'waiting', 'without the server the page still opens');
  check(s !== null && s.volume === '100', 'the volume chosen on the last visit stands', s?.volume);
  await page.keyboard.press('x');
  const notice = await until('the notice offline', async () => (await pageState(page)).picture.width === 640, 20000)
    .catch(() => false);
  check(notice, 'without the server the program still plays');
}

// ---- The page on a touch screen --------------------------------------------

async function touchScreen(context, origin) {
  const page = context.pages()[0] ?? (await context.newPage());
  await page.goto(origin);
  await until('the page', async () => (await pageState(page)).volumeEnabled, 10000);
  const state = await pageState(page);
  check(state.keypad, 'a touch screen gets on-screen keys');
  const boxes = await page.evaluate(() => {
    const box = (element) => element.getBoundingClientRect().toJSON();
    return {
      screen: box(document.getElementById('screen')),
      keypad: box(document.getElementById('keypad')),
      buttons: [...document.querySelectorAll('#keypad button')].map(box),
      width: innerWidth,
      height: innerHeight,
    };
  });
  const apart = boxes.screen.bottom <= boxes.keypad.top || boxes.screen.right <= boxes.keypad.left;
  const inside = boxes.buttons.every((b) => b.left >= 0 && b.top >= 0 && b.right <= boxes.width &&
                                            b.bottom <= boxes.height && b.width >= 40 && b.height >= 40);
  check(apart && inside && boxes.screen.width > 0,
        'the keys and the picture sit apart, every key whole on the screen and a finger wide',
        JSON.stringify(boxes));

  const tap = (key) => page.tap(`#keypad button[data-key="${key}"]`);
  // The first tap starts the program and types nothing.
  await tap(' ');
  await until('the notice', async () => (await pageState(page)).picture.width === 640, 20000);
  await page.waitForTimeout(500);
  await tap(' ');
  await until('the title screen', async () => showsScaledTitle(page), 20000).catch(() => null);
  const title = await canvasShot(page);
  await tap('F1');
  const f1 = await until('the status line to change', async () =>
    changedInside(title, await canvasShot(page)) > 0, 5000).catch(() => false);
  check(f1, 'the on-screen F1 switches rogue pieces');
  const rogueOff = await canvasShot(page);
  await tap('+');
  const bigger = await until('the object size to change', async () =>
    changedInside(rogueOff, await canvasShot(page)) > 0, 5000).catch(() => false);
  await tap('-');
  const back = await until('the object size to come back', async () =>
    changedInside(rogueOff, await canvasShot(page)) === 0, 5000).catch(() => false);
  check(bigger && back, 'the on-screen + and - set the object size');
  await tap(' ');
  const game = await until('the game', async () => (await pageState(page)).picture.width === 320, 10000)
    .catch(() => false);
  check(game, 'the on-screen SPACE starts a game');
  // RETURN pauses: the piece holds still until the next RETURN.
  await page.waitForTimeout(500);
  await tap('Enter');
  await page.waitForTimeout(300);
  const paused = await canvasShot(page);
  await page.waitForTimeout(600);
  const stillPaused = changedInside(paused, await canvasShot(page)) === 0;
  await tap('Enter');
  await page.waitForTimeout(600);
  const moving = changedInside(paused, await canvasShot(page)) > 0;
  check(stillPaused && moving, 'the on-screen RETURN pauses the game and goes on');
  // The shape prompt: "s" abandons the piece, a digit picks the next shape.
  await tap('s');
  await page.waitForTimeout(300);
  await tap('3');
  await page.waitForTimeout(300);
  // A dropping piece takes no keys, so cursor right comes last.
  for (const key of ['ArrowUp', 'ArrowDown']) await tap(key);
  await tap('Escape');
  const left = await until('the title', async () => (await pageState(page)).picture.width === 640, 10000)
    .catch(() => false);
  check(left, 'the on-screen ESC leaves the game');
  await page.waitForTimeout(300);
  await tap('Escape');
  await until('the end', async () => {
    if ((await pageState(page)).phase === 'ended') return true;
    await tap(' ');
    await page.waitForTimeout(400);
    return false;
  }, 20000).catch(() => null);
  const ended = await pageState(page);
  check(ended.phase === 'ended', 'on a touch screen the program ends as on a desktop', ended.message);
  await page.tap('#again');
  const again = await until('a new run', async () => (await pageState(page)).phase === 'running', 10000)
    .catch(() => false);
  check(again, 'a tap on the button plays again');
}

async function showsScaledTitle(page) {
  const s = await pageState(page);
  if (s.picture.width !== 640) return false;
  // The title screen's frame reaches the bottom row; the notice has none.
  const shot = await canvasShot(page);
  const bottom = shot.pixel(Math.floor(shot.width / 2), shot.height - 2);
  return bottom[0] > 0;
}

// ---- Running it all ------------------------------------------------------------

function watch(page, url, problems, elsewhere) {
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('console', (m) => m.type() === 'error' && problems.push(m.text()));
  page.on('request', (request) => {
    const address = request.url();
    if (!address.startsWith(url) && !/^(data|blob):/.test(address)) elsewhere.push(address);
  });
}

async function main() {
  for (const file of ['index.html', 'manifest.webmanifest', ...kCodeFiles]) {
    if (!existsSync(join(buildDir, file))) throw new Error(`${join(buildDir, file)} is missing: run make web`);
  }
  sizes();
  const makeSpeaker = await loadSpeaker(buildDir);
  const profiles = [];
  const contexts = [];
  const servers = [];
  try {
    // A desktop: keyboard and mouse.
    const desktop = await serveFolder(buildDir, 0);
    servers.push(desktop.server);
    profiles.push(mkdtempSync(join(tmpdir(), 'driftbox-chromium-')));
    const context = await launch(profiles.at(-1), { viewport: { width: 640, height: 480 }, deviceScaleFactor: 1 });
    contexts.push(context);
    const page = context.pages()[0] ?? (await context.newPage());
    const problems = [];
    const elsewhere = [];
    watch(page, desktop.url, problems, elsewhere);

    await beforeTheStart(page, desktop.url, makeSpeaker);
    const title = await startAndTitle(page);
    await titleAndGame(page, title, process.pid);
    await tonesUnderABusyPage(page, makeSpeaker);
    await endAndPlayAgain(page, title, makeSpeaker);
    check(problems.length === 0, 'the page reports no errors', problems.join(' | '));
    problems.length = 0;
    await offline(page, desktop.url, desktop.server);
    check(elsewhere.length === 0, 'the page loads nothing from elsewhere', elsewhere.join(' '));

    // A phone: touch only, portrait.
    const phone = await serveFolder(buildDir, 0);
    servers.push(phone.server);
    profiles.push(mkdtempSync(join(tmpdir(), 'driftbox-chromium-')));
    const touch = await launch(profiles.at(-1), {
      viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
    });
    contexts.push(touch);
    const touchProblems = [];
    watch(touch.pages()[0] ?? (await touch.newPage()), phone.url, touchProblems, elsewhere);
    await touchScreen(touch, phone.url);
    check(touchProblems.length === 0, 'the page on a touch screen reports no errors', touchProblems.join(' | '));
  } finally {
    for (const context of contexts) await context.close();
    for (const server of servers) server.close();
    for (const profile of profiles) rmSync(profile, { recursive: true, force: true });
  }
}

await runChecks(main);
