// Records the corpus's page session: the browser build played in headless
// Chromium (as tests/browser drives it), the session the page offers at the
// end saved to a file.
//   node record_page.mjs BUILD_WEB_DIR OUT_FILE
// Object size 11 with rogue pieces off, a game paused and given a chosen
// shape after a wrong answer; back on the title, rogue pieces on and object
// size 18 for a second game; ESC, the advert and the end.
import { writeFileSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

import { serveFolder } from '../../../tools/serve-web.mjs';
import { launch, until } from '../../browser/chromium.mjs';

const [buildArg, outArg] = process.argv.slice(2);
if (!buildArg || !outArg) {
  console.error('usage: node record_page.mjs BUILD_WEB_DIR OUT_FILE');
  process.exit(2);
}
const siteDir = join(resolve(buildArg), 'site');

const state = (page) =>
  page.evaluate(() => ({
    phase: driftboxPage.phase,
    width: driftboxPage.picture.width,
    offered: driftboxSessions.offered,
  }));
const pause = (page, ms) => page.waitForTimeout(ms);
const screen = (page, width, what) =>
  until(what, async () => (await state(page)).width === width, 20000);

async function press(page, keys, gapMs = 250) {
  for (const key of keys) {
    await page.keyboard.press(key);
    await pause(page, gapMs);
  }
}

// Each piece moved, turned and dropped, then left to land.
async function steer(page, pieces) {
  for (let i = 0; i < pieces; i++) {
    await press(page, ['ArrowUp', 'Space', 'ArrowRight'], 80);
    await pause(page, 600);
  }
}

async function play(page) {
  await page.keyboard.press('Space');  // starts the program
  await screen(page, 640, 'the start-up notice');
  await pause(page, 500);
  await page.keyboard.press('Space');
  await pause(page, 1500);
  await press(page, ['-', '-', '-', 'F1']);
  await page.keyboard.press('Space');
  await screen(page, 320, 'the first game');
  await pause(page, 500);
  await steer(page, 4);
  await press(page, ['Enter'], 1200);  // pause, and any key goes on
  await press(page, ['x', 's', '9', '1'], 300);
  await steer(page, 3);
  await page.keyboard.press('Escape');
  await screen(page, 640, 'the title screen');
  await pause(page, 800);
  await press(page, ['F1', '+', '+', '+', '+', '+', '+', '+']);
  await page.keyboard.press('Space');
  await screen(page, 320, 'the second game');
  await pause(page, 500);
  await steer(page, 4);
  await page.keyboard.press('Escape');
  await screen(page, 640, 'the title screen again');
  await pause(page, 800);
  await page.keyboard.press('Escape');
  return until('the end of the program', async () => {
    const s = await state(page);
    if (s.phase === 'ended') return s;
    await page.keyboard.press('Space');
    await pause(page, 700);
    return null;
  }, 30000);
}

const { server, url } = await serveFolder(siteDir, 0);
const profile = mkdtempSync(join(tmpdir(), 'driftbox-record-'));
let context = null;
try {
  context = await launch(profile, { viewport: { width: 640, height: 480 }, deviceScaleFactor: 1 });
  const page = context.pages()[0] ?? (await context.newPage());
  await page.goto(url);
  const ended = await play(page);
  if (!ended.offered) throw new Error('the page offered no session');
  const text = await page.evaluate(async (u) => (await fetch(u)).text(), ended.offered.url);
  writeFileSync(outArg, text);
  const lands = text.split('\n').filter((line) => line.startsWith('land ')).length;
  console.log(`${outArg}: ${lands} landings, ${text.length} bytes`);
} finally {
  if (context) await context.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
