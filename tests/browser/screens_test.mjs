// The page on touch screens, in headless Chromium: at 320x568, 390x844,
// 915x412 and 1024x768 every on-screen key is a finger wide and tall (44 CSS
// pixels at the least) with its label inside, and every note the page shows
// (the request to start, a refused file's line, the end with its offer of the
// session) wraps inside the view; nothing lies over the picture while the
// program runs; the on-screen RETURN plays again at the end. At 390x844 the
// on-screen keys play the game as the keyboard does.
//   node screens_test.mjs BUILD_WEB_DIR
// With DRIFTBOX_SCREENSHOTS=DIR it leaves a screenshot of each size and state
// there, for a person to look at.
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { until, withSite } from './chromium.mjs';
import { canvasShot, changedInside, pageState, showsScaledTitle } from './page_look.mjs';
import { check, runChecks } from './report.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const siteDir = join(resolve(process.argv[2] ?? join(here, '../../build-web')), 'site');
const shots = process.env.DRIFTBOX_SCREENSHOTS;

const kSizes = [[320, 568], [390, 844], [915, 412], [1024, 768]];
const kFinger = 44;

// Every box the checks need, in CSS pixels.
function layout(page) {
  return page.evaluate(() => {
    const box = (element) => element.getBoundingClientRect().toJSON();
    const textBox = (element) => {
      const range = document.createRange();
      range.selectNodeContents(element);
      return { box: range.getBoundingClientRect().toJSON(), lines: range.getClientRects().length };
    };
    const shown = (element) => !element.hidden && element.getClientRects().length > 0;
    const notes = [...document.querySelectorAll('.panel, .note')].filter(shown).map((element) => ({
      id: element.id,
      box: box(element),
      overflows: element.scrollWidth > element.clientWidth,
      parts: [...element.querySelectorAll('a, button')].filter(shown).map(box),
    }));
    return {
      view: { width: innerWidth, height: innerHeight },
      screen: box(document.getElementById('screen')),
      bar: box(document.getElementById('bar')),
      keys: [...document.querySelectorAll('#keypad button')].map((button) => ({
        label: button.textContent,
        box: box(button),
        text: textBox(button).box,
        overflows: button.scrollWidth > button.clientWidth,
      })),
      slider: box(document.getElementById('volume')),
      level: textBox(document.getElementById('volume-level')).lines,
      notes,
    };
  });
}

const within = (inner, outer) =>
  inner.left >= outer.left - 0.5 && inner.top >= outer.top - 0.5 &&
  inner.right <= outer.right + 0.5 && inner.bottom <= outer.bottom + 0.5;
const apart = (a, b) => a.left >= b.right || a.right <= b.left || a.top >= b.bottom || a.bottom <= b.top;

function checkNotes(l, size, what) {
  const view = { left: 0, top: 0, right: l.view.width, bottom: l.view.height };
  const bad = l.notes.filter((n) => n.overflows || !within(n.box, view) || !n.parts.every((p) => within(p, n.box)));
  check(l.notes.length > 0 && bad.length === 0, `at ${size} ${what} wraps inside the view`,
        JSON.stringify(bad.length ? bad : l.notes));
}

async function shoot(page, name) {
  if (shots) await page.screenshot({ path: join(shots, `${name}.png`) });
}

async function atSize(page, url, [width, height]) {
  const size = `${width}x${height}`;
  await page.setViewportSize({ width, height });
  await page.goto(url);
  await until('the page', async () => (await pageState(page)).volumeEnabled, 10000);
  const state = await pageState(page);
  check(state.keypad && state.banner.includes('Tap to start'), `at ${size} the page has its keys and says: Tap to start`,
        state.banner);
  const l = await layout(page);
  const view = { left: 0, top: 0, right: l.view.width, bottom: l.view.height };
  const small = l.keys.filter((k) => k.box.width < kFinger || k.box.height < kFinger || !within(k.box, view));
  check(small.length === 0, `at ${size} every on-screen key is whole and at least ${kFinger}x${kFinger}`,
        JSON.stringify(small));
  const spilt = l.keys.filter((k) => k.overflows || !within(k.text, k.box));
  check(spilt.length === 0, `at ${size} every key's label lies inside its key`, JSON.stringify(spilt));
  check(l.level === 1 && l.slider.width >= 5 * 16, `at ${size} the volume slider has room and its level one line`,
        JSON.stringify({ slider: l.slider, lines: l.level }));
  check(apart(l.bar, l.screen), `at ${size} the keys and controls lie off the picture`, JSON.stringify(l));
  checkNotes(l, size, 'the request to start');
  await shoot(page, `${size}-start`);

  await page.tap('#keypad button[data-key=" "]');
  await until('the notice', async () => (await pageState(page)).picture.width === 640, 20000);
  await page.evaluate(() => {
    const data = new DataTransfer();
    data.items.add(new File(['hello\n'], 'a-file-with-a-rather-long-name-from-somewhere.txt'));
    window.dispatchEvent(new DragEvent('drop', { dataTransfer: data, cancelable: true }));
  });
  await until('the refusal', async () => (await pageState(page)).status.startsWith('This file'), 20000)
    .catch(() => null);
  const refused = await layout(page);
  checkNotes(refused, size, 'a refused file\'s line');
  check(refused.notes.every((n) => apart(n.box, refused.screen)), `at ${size} that line lies off the picture`);
  await shoot(page, `${size}-refused`);

  await page.tap('#keypad button[data-key=" "]');
  await page.waitForTimeout(800);
  await page.keyboard.press('Control+c');
  const ended = await until('the end', async () => {
    const s = await pageState(page);
    return s.phase === 'ended' ? s : null;
  }, 10000).catch(() => null);
  const end = await layout(page);
  check(ended !== null && end.notes.some((n) => n.id === 'end' && n.parts.length >= 3),
        `at ${size} the end offers the session, a replay and another game`, JSON.stringify(end.notes));
  checkNotes(end, size, 'the end');
  await shoot(page, `${size}-end`);
  await page.tap('#keypad button[data-key="Enter"]');
  const again = await until('a new run', async () => (await pageState(page)).phase === 'running', 5000)
    .catch(() => false);
  check(again, `at ${size} the on-screen RETURN at the end plays again`);
}

// ---- The on-screen keys in play ---------------------------------------------

async function touchPlay(page, url) {
  await page.setViewportSize({ width: 390, height: 844 });
  await page.goto(url);
  await until('the page', async () => (await pageState(page)).volumeEnabled, 10000);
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
  await shoot(page, '390x844-play');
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

async function main() {
  const touch = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
  await withSite(siteDir, touch, async ({ page, url, problems }) => {
    for (const size of kSizes) await atSize(page, url, size);
    await touchPlay(page, url);
    check(problems.length === 0, 'the page on a touch screen reports no errors', problems.join(' | '));
  });
}

await runChecks(main);
