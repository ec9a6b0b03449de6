// Plays the browser build's site in headless Chromium as a player would: the
// page serves itself from 127.0.0.1 only and waits for a click or a key; the
// key that starts the program is not the game's, and the start-up notice's
// sweeps sound; the title screen shows its double frame; a game starts and its
// piece moves; the volume keeps the keys that move it; with a script holding
// the page's main thread, the title tones and the sweeps come out of the audio
// graph exactly as their tones make them; the end says so and offers to play
// again, which starts the program afresh; a first visit fetches each file
// once, a later one only the page and the list of files, and without the
// server the page still plays. Prints the figures it measures (sizes, CPU in
// play beside a bare canvas, the time from the click to the first picture).
//   node browser_test.mjs BUILD_WEB_DIR
// Chromium is the one on PATH, or DRIFTBOX_CHROMIUM.
import { existsSync, readFileSync } from 'node:fs';
import { extname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

import { siteNames } from '../../tools/make-site.mjs';
import { bareCanvasCpu } from './bare_canvas.mjs';
import { until, withSite } from './chromium.mjs';
import {
  canvasShot, changedInside, eight, frameDiagonals, pageState, sameColour, showsDoubleFrame,
} from './page_look.mjs';
import { readPng } from './png.mjs';
import { cpuWhile } from './process_cpu.mjs';
import { check, figure, runChecks } from './report.mjs';
import { compareRuns, loadSpeaker, runsOf, startRecording, takeRecording } from './tone_check.mjs';
import { checkFirstVisit, laterVisits, requestLog } from './visits.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const siteDir = join(resolve(process.argv[2] ?? join(here, '../../build-web')), 'site');
const names = existsSync(siteDir) ? siteNames(siteDir) : new Map();

// What the page downloads to play: the program, the page's scripts, the
// speaker and the offline copy's worker. Together at most 100 KB as served
// (brotli, which every browser that runs the page takes).
const kCodeBudget = 100 * 1000;
// A view with room beside the picture for the page's bar: the picture at
// 640x480, one canvas pixel to one screen pixel.
const kDesktopView = { width: 900, height: 480 };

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

async function pressUntilEnded(page, key) {
  return until('the end of the program', async () => {
    const s = await pageState(page);
    if (s.phase === 'ended') return s;
    await page.keyboard.press(key);
    await page.waitForTimeout(400);
    return null;
  }, 20000).catch(() => null);
}

const sizeOf = (name) => readFileSync(join(siteDir, name)).length;
const servedSize = (name, coding) =>
  (existsSync(join(siteDir, `${name}.${coding}`)) ? sizeOf(`${name}.${coding}`) : sizeOf(name));

function sizes() {
  const code = [...names].filter(([name]) => ['.js', '.wasm'].includes(extname(name)));
  let total = 0;
  const parts = [];
  for (const [name, siteName] of code) {
    const gzipped = gzipSync(readFileSync(join(siteDir, siteName)), { level: 9 }).length;
    total += gzipped;
    parts.push(`${name} ${gzipped}`);
  }
  figure('download, gzipped', `${total} bytes (${parts.join(', ')})`);
  const served = code.reduce((n, [, siteName]) => n + servedSize(siteName, 'br'), 0);
  figure('download, as served with brotli', `${served} bytes`);
  check(served <= kCodeBudget, 'the wasm and the js together are 100 KB or less as served', `${served} bytes`);
  const all = [...names.values()];
  const sum = (coding) => all.reduce((n, name) => n + servedSize(name, coding), 0);
  figure('a first visit, everything as served',
         `${sum('br')} bytes with brotli, ${sum('gz')} with gzip, ${all.reduce((n, f) => n + sizeOf(f), 0)} without`);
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

  // Installable: a manifest whose icons the program drew, walled as its chamber.
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    const response = await fetch(link.href);
    return { type: response.headers.get('content-type'), body: await response.json() };
  });
  check(manifest.body.name === 'DRIFTBOX' && manifest.body.start_url && manifest.body.display === 'standalone',
        'the page has a web app manifest', JSON.stringify(manifest));
  for (const size of [192, 512]) {
    const icon = manifest.body.icons.find((i) => i.sizes === `${size}x${size}`);
    const png = icon ? readPng(readFileSync(join(siteDir, icon.src))) : null;
    check(png && png.width === size && png.height === size &&
          png.pixel(0, 0).every((v, i) => v === kWallHighlight[i]),
          `the manifest's ${size}x${size} icon is the program's own, a wall tile at its corner`,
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
  const first = await until('the start-up notice', async () => {
    const s = await pageState(page);
    return s.picture.width === 640 ? s : null;
  }, 20000);
  figure('from the first key to the notice\'s first picture',
         `${(first.picture.firstAt - first.startedAt).toFixed(1)} ms (goal: 50 ms at most)`);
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
  check(title.width === 640 && title.height === 480,
        `the canvas shows 640x480 at 1:1 in a ${kDesktopView.width}x${kDesktopView.height} view`,
        `${title.width}x${title.height}`);
  const boxes = await page.evaluate(() => {
    const box = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
    return { screen: box('screen'), bar: box('bar') };
  });
  check(boxes.bar.left >= boxes.screen.right || boxes.bar.top >= boxes.screen.bottom,
        'the page\'s bar lies beside the picture, not over it', JSON.stringify(boxes));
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

// The volume slider keeps the keys that move it, step after step, and lets
// go of the focus at ESC or a click on the picture; the game gets none of
// those keys.
async function volumeKeepsItsKeys(page) {
  const focused = () => page.evaluate(() => document.activeElement?.id ?? '');
  const before = Number((await pageState(page)).volume);
  await page.focus('#volume');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowDown');
  const stepped = await pageState(page);
  check(Number(stepped.volume) === before - 2 && (await focused()) === 'volume',
        'the volume slider keeps the focus from one arrow key to the next', `${before} -> ${stepped.volume}`);
  await page.keyboard.press('Escape');
  await page.waitForTimeout(500);
  check((await focused()) !== 'volume' && showsDoubleFrame(await canvasShot(page)),
        'ESC leaves the slider and does not reach the game');
  await page.focus('#volume');
  await page.mouse.click(320, 240);
  check((await focused()) !== 'volume', 'a click on the picture leaves the slider');
}

async function titleAndGame(page, title, context) {
  // F1 is an extended key: it takes the page's whole way into the program.
  // Rogue pieces stay off from here on, so that no announcement sounds.
  await page.keyboard.press('F1');
  const switched = await until('the status line to change', async () =>
    changedInside(title, await canvasShot(page), kStatusLine) > 0, 5000).catch(() => false);
  check(switched, 'F1 on the title screen switches rogue pieces');

  // The floor for the CPU figure below, measured while the title waits.
  const bare = await bareCanvasCpu(context, process.pid, { width: 640, height: 480 }, 4);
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
  const cpu = await cpuWhile(process.pid, () => page.waitForTimeout(4000));
  const after = await pageState(page);
  const second = await canvasShot(page);
  const moved = changedInside(first, second, kChamber);
  check(moved > 0, 'a piece moves in the chamber', `${moved} pixels changed`);
  const types = Object.entries(cpu.byType).filter(([, p]) => p >= 0.05)
    .map(([type, p]) => `${type} ${p.toFixed(1)}`).join(', ');
  figure('CPU in play, all of Chromium', `${cpu.total.toFixed(1)} % of a core (${types})`);
  figure('CPU of a bare canvas put 35 times a second, all of Chromium', `${bare.total.toFixed(1)} % of a core`);
  figure('CPU in play against the bare canvas', `${(cpu.total / bare.total).toFixed(2)} times (goal: 1.2 at most)`);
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

// ---- Running it all ------------------------------------------------------------

async function main() {
  for (const file of ['index.html', 'sw.js', 'manifest.webmanifest', 'driftbox.js', 'driftbox.wasm']) {
    if (!names.has(file)) throw new Error(`${siteDir} has no ${file}: run make web`);
  }
  sizes();
  const makeSpeaker = await loadSpeaker(siteDir);
  await withSite(siteDir, { viewport: kDesktopView, deviceScaleFactor: 1 },
    async ({ page, url, context, server, problems }) => {
      const log = requestLog(server);
      const elsewhere = [];
      page.on('request', (request) => {
        const address = request.url();
        if (!address.startsWith(url) && !/^(data|blob):/.test(address)) elsewhere.push(address);
      });
      await beforeTheStart(page, url, makeSpeaker);
      const title = await startAndTitle(page);
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.waitForTimeout(500);
      checkFirstVisit(log, names);
      await volumeKeepsItsKeys(page);
      await titleAndGame(page, title, context);
      await tonesUnderABusyPage(page, makeSpeaker);
      await endAndPlayAgain(page, title, makeSpeaker);
      check(problems.length === 0, 'the page reports no errors', problems.join(' | '));
      await laterVisits(page, server, log);
      check(elsewhere.length === 0, 'the page loads nothing from elsewhere', elsewhere.join(' '));
    });
}

await runChecks(main);
