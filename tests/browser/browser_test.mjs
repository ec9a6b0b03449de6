// Plays the browser build in headless Chromium: the page serves itself from
// 127.0.0.1 only, SPACE passes the start-up notice, the title screen shows its
// double frame, a game starts and its piece moves, the speaker's tones reach
// the audio graph, and leaving the program says so on the page.
//   node browser_test.mjs BUILD_WEB_DIR
// Chromium is the one on PATH, or DRIFTBOX_CHROMIUM.
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

import { serveFolder } from '../../tools/serve-web.mjs';
import { readPng } from './png.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const buildDir = resolve(process.argv[2] ?? join(here, '../../build-web'));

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

let passed = 0;
let failed = 0;
function check(condition, what, detail = '') {
  if (condition) {
    passed++;
    console.log(`ok - ${what}`);
  } else {
    failed++;
    console.log(`not ok - ${what}${detail ? ': ' + detail : ''}`);
  }
  return condition;
}

function findChromium() {
  if (process.env.DRIFTBOX_CHROMIUM) return process.env.DRIFTBOX_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    for (const dir of (process.env.PATH ?? '').split(delimiter)) {
      if (dir && existsSync(join(dir, name))) return join(dir, name);
    }
  }
  throw new Error('no chromium on PATH (install Debian\'s chromium, or set DRIFTBOX_CHROMIUM)');
}

async function until(what, condition, timeoutMs) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await condition();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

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

function changedInside(a, b, box) {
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

async function run(page, origin) {
  const state = () =>
    page.evaluate(() => ({
      picture: { ...driftboxPage.picture },
      audio: { ...window.driftboxAudio },
      ended: driftboxPage.isEnded,
      message: document.getElementById('message').hidden
        ? ''
        : document.getElementById('message').textContent,
      banner: document.getElementById('banner').hidden
        ? ''
        : document.getElementById('banner').textContent,
    }));

  await page.goto(origin);
  await until('the start-up notice', async () => (await state()).picture.width === 640, 20000);
  const before = await state();
  check(before.banner === 'Click or press a key to start', 'the page asks for a key before sound may start',
        JSON.stringify(before.banner));
  check(before.audio.state === 'waiting for a key', 'no sound starts before the first key',
        before.audio.state);

  // Notice -> title screen.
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
  const afterKey = await state();
  check(afterKey.banner === '', 'the first key takes the request away');

  // The title screen greets with tones; they have to come out of the graph.
  let audio = afterKey.audio;
  try {
    audio = await until('tones in the audio graph',
      async () => { const a = (await state()).audio; return a.loudSamples > 0 ? a : null; }, 10000);
  } catch {
    audio = (await state()).audio;
  }
  check(audio.ran === true, 'the audio context runs after the first key', audio.state);
  check(audio.loudSamples > 0, 'the title screen\'s tones play through the audio graph',
        JSON.stringify(audio));

  // F1 is an extended key: it takes the page's whole way into the program.
  const beforeF1 = await canvasShot(page);
  await page.keyboard.press('F1');
  const switched = await until('the status line to change', async () =>
    changedInside(beforeF1, await canvasShot(page), kStatusLine) > 0, 5000).catch(() => false);
  check(switched, 'F1 on the title screen switches rogue pieces');
  await page.keyboard.press('F1');

  // Title -> a game; the piece drifts right.
  await page.keyboard.press('Space');
  await until('the game screen', async () => (await state()).picture.width === 320, 10000);
  await page.waitForTimeout(500);
  const first = await canvasShot(page);
  await page.waitForTimeout(500);
  const second = await canvasShot(page);
  const moved = changedInside(first, second, kChamber);
  check(moved > 0, 'a piece moves in the chamber', `${moved} pixels changed`);

  // ESC aborts the game, ESC on the title leaves; SPACE pages through the
  // advert until the program ends.
  await page.keyboard.press('Escape');
  await until('the title screen again', async () => (await state()).picture.width === 640, 10000);
  await page.waitForTimeout(300);
  await page.keyboard.press('Escape');
  const ended = await until('the end of the program', async () => {
    const s = await state();
    if (s.ended) return s;
    await page.keyboard.press('Space');
    await page.waitForTimeout(400);
    return null;
  }, 20000).catch(() => null);
  check(ended !== null && ended.message === 'DRIFTBOX has ended', 'the page says when the program has ended',
        JSON.stringify(ended));
}

async function main() {
  for (const file of ['index.html', 'driftbox.js', 'driftbox.wasm']) {
    if (!existsSync(join(buildDir, file))) throw new Error(`${join(buildDir, file)} is missing: run make web`);
  }
  const { server, url } = await serveFolder(buildDir, 0);
  const profile = mkdtempSync(join(tmpdir(), 'driftbox-chromium-'));
  const root = process.getuid?.() === 0;
  let context = null;
  try {
    context = await chromium.launchPersistentContext(profile, {
      executablePath: findChromium(),
      headless: true,
      // Chromium's own sandbox cannot start as root; for everyone else it stays.
      chromiumSandbox: !root,
      args: [
        '--headless',
        '--disable-gpu',
        '--no-first-run',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
      ],
      viewport: { width: 640, height: 480 },
      deviceScaleFactor: 1,
    });
    const page = context.pages()[0] ?? (await context.newPage());
    const problems = [];
    const elsewhere = [];
    page.on('pageerror', (error) => problems.push(error.message));
    page.on('console', (m) => m.type() === 'error' && problems.push(m.text()));
    page.on('request', (request) => {
      const address = request.url();
      if (!address.startsWith(url) && !/^(data|blob):/.test(address)) elsewhere.push(address);
    });

    await run(page, url);

    check(problems.length === 0, 'the page reports no errors', problems.join(' | '));
    check(elsewhere.length === 0, 'the page loads nothing from elsewhere', elsewhere.join(' '));
  } finally {
    if (context) await context.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

try {
  await main();
} catch (error) {
  failed++;
  console.log(`not ok - the run: ${error.message}`);
}
console.log(`${passed} passed, ${failed} failed`);
process.exitCode = failed === 0 ? 0 : 1;
