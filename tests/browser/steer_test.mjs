// A dropped session steered on the page, in headless Chromium: Page Down
// seeks to the next landing and Tab plays on to the next one, each shown
// paused with the landing, score and time on the note beside the picture;
// Page Up (and its button) goes back, to exactly the picture and note that
// playing reached, landing for landing; "Play on from here" hands the game
// to the player, the steering buttons go, and the game played on is offered
// as a session. Given the desktop program, that session replays there
// exactly, its landings up to the hand-over the recording's own.
//   node steer_test.mjs BUILD_WEB_DIR [DRIFTBOX]
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { until, withSite } from './chromium.mjs';
import { canvasShot, changedInside } from './page_look.mjs';
import { check, runChecks } from './report.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const siteDir = join(resolve(process.argv[2] ?? join(here, '../../build-web')), 'site');
const desktop = process.argv[3];
// A page session of the corpus: its first landings come 0.85 s apart.
const kRecorded = join(here, '../sessions/page_sizes_rogues_pause_shape_prompt_two_games_advert_exit.session');

const state = (page) =>
  page.evaluate(() => {
    const element = (id) => document.getElementById(id);
    const box = (id) => element(id).getBoundingClientRect().toJSON();
    return {
      phase: driftboxPage.phase,
      status: element('session-status').hidden ? '' : element('session-status').textContent,
      result: element('end').hidden ? '' : element('session').textContent.trim(),
      offered: driftboxSessions.offered,
      steering: getComputedStyle(element('replay-keys')).display !== 'none',
      keysBox: box('replay-keys'),
      screenBox: box('screen'),
    };
  });

// Paused at a landing, once the picture stands: the note and the picture.
async function stoppedAt(page, landing, timeoutMs = 20000) {
  const note = new RegExp(`^DRIFTBOX replay: landing ${landing} of \\d+, score \\d+, \\d+:\\d\\d, paused$`);
  await until(`the replay paused at landing ${landing}`, async () => note.test((await state(page)).status), timeoutMs);
  let shot = await canvasShot(page);
  for (let tries = 0; tries < 20; tries++) {
    await page.waitForTimeout(150);
    const again = await canvasShot(page);
    if (changedInside(shot, again) === 0) break;
    shot = again;
  }
  return { status: (await state(page)).status, shot };
}

function sameState(a, b) {
  return a.status === b.status && a.shot.width === b.shot.width && a.shot.height === b.shot.height &&
         changedInside(a.shot, b.shot) === 0;
}

function drop(page, text, name) {
  return page.evaluate(([content, fileName]) => {
    const data = new DataTransfer();
    data.items.add(new File([content], fileName, { type: 'text/plain' }));
    window.dispatchEvent(new DragEvent('drop', { dataTransfer: data, cancelable: true }));
  }, [text, name]);
}

// `--replay FILE --headless --landings` on the desktop: its exit code and lines.
function desktopLandings(text) {
  const dir = mkdtempSync(join(tmpdir(), 'driftbox-steer-'));
  try {
    const file = join(dir, 'steered.session');
    writeFileSync(file, text);
    try {
      return { code: 0, out: execFileSync(desktop, ['--replay', file, '--headless', '--landings'], { encoding: 'utf8' }) };
    } catch (error) {
      return { code: error.status, out: `${error.stdout}${error.stderr}` };
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

async function run(page, origin) {
  const recorded = readFileSync(kRecorded, 'utf8');
  await page.goto(origin);
  await until('the page', async () => (await state(page)).phase === 'waiting', 20000);
  await drop(page, recorded, 'recorded.session');
  await page.mouse.click(10, 10);
  await until('the replay', async () => (await state(page)).status.startsWith('DRIFTBOX replay'), 20000);
  const started = await state(page);
  check(started.steering, 'a replay shows its steering buttons', JSON.stringify(started));
  const { keysBox: keys, screenBox: screen } = started;
  check(keys.left >= screen.right || keys.top >= screen.bottom, 'the buttons and the note lie off the picture',
        JSON.stringify([keys, screen]));

  // One landing on at full speed, then three played at the recording's pace.
  await page.keyboard.press('PageDown');
  const reached = { 1: await stoppedAt(page, 1) };
  for (const landing of [2, 3, 4]) {
    await page.keyboard.press('Tab');
    reached[landing] = await stoppedAt(page, landing);
  }
  check(/score 0, 0:0\d, paused$/.test(reached[4].status), 'the note gives the landing, its score and time',
        reached[4].status);
  // Back from 4: each landing before as playing reached it.
  await page.keyboard.press('PageUp');
  const back3 = await stoppedAt(page, 3);
  check(sameState(back3, reached[3]), 'Page Up from landing 4 shows landing 3 as playing reached it',
        `${back3.status} / ${reached[3].status}`);
  await page.locator('#replay-keys button[data-key="PageUp"]').dispatchEvent('pointerdown');
  const back2 = await stoppedAt(page, 2);
  check(sameState(back2, reached[2]), 'its button goes on back to landing 2, as played', back2.status);
  await page.keyboard.press('PageDown');
  const on3 = await stoppedAt(page, 3);
  check(sameState(on3, reached[3]), 'Page Down from there seeks to landing 3 as played', on3.status);
  await page.keyboard.press('PageUp');
  await stoppedAt(page, 2);

  // Taken over at landing 2: the player's keys from here, to the end.
  await page.locator('#replay-keys button[data-key="t"]').dispatchEvent('pointerdown');
  const live = await until('the hand-over', async () => {
    const s = await state(page);
    return s.status.startsWith('DRIFTBOX: your game from landing 2') ? s : null;
  }, 10000).catch(() => null);
  check(live !== null && !live.steering, 'played on, the note says so and the steering buttons go',
        JSON.stringify(live));
  for (const key of ['ArrowDown', 'ArrowDown', 'Space', 'ArrowRight', 'ArrowUp', 'ArrowRight']) {
    await page.keyboard.press(key);
    await page.waitForTimeout(300);
  }
  await page.waitForTimeout(1500);
  await page.keyboard.press('Escape');
  await page.waitForTimeout(1500);
  await page.keyboard.press('Escape');
  const ended = await until('the end', async () => {
    const s = await state(page);
    if (s.phase === 'ended') return s;
    await page.keyboard.press('Space');
    await page.waitForTimeout(500);
    return null;
  }, 30000).catch(() => null);
  check(ended?.offered && /^You played on from landing 2: Save this session/.test(ended.result),
        'where the page says the program ended, it offers the game played on', JSON.stringify(ended));
  if (!ended?.offered || !desktop) return;
  const text = await page.evaluate(async (url) => (await fetch(url)).text(), ended.offered.url);
  const mine = desktopLandings(text);
  const theirs = desktopLandings(recorded);
  const landingLines = (out) => out.split('\n').filter((line) => line.startsWith('landing '));
  const played = landingLines(mine.out);
  check(mine.code === 0 && /^ended the program ended itself at [0-9.]+ s, as recorded$/m.test(mine.out) &&
        played.length > 2,
        'the session taken over replays exactly on the desktop', mine.out.trim());
  check(played.slice(0, 2).join('\n') === landingLines(theirs.out).slice(0, 2).join('\n') &&
        played[2] !== landingLines(theirs.out)[2],
        'its landings are the recording\'s up to the hand-over, and its own after it',
        `${played.slice(0, 3).join(' | ')} against ${landingLines(theirs.out).slice(0, 3).join(' | ')}`);
}

async function main() {
  await withSite(siteDir, { viewport: { width: 900, height: 480 }, deviceScaleFactor: 1 },
    async ({ page, url, problems }) => {
      await run(page, url);
      check(problems.length === 0, 'the page reports no errors', problems.join(' | '));
    });
}

await runChecks(main);
