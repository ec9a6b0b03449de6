// Sessions in the browser build, in headless Chromium: a game played on the
// page is offered as a file to save where the page says the program has ended;
// that file dropped on the page replays the game in a fresh run, to its end,
// with every landing as recorded, while the keys typed at it do not reach the
// game and the note that says so stays off the picture; dropped before the
// page's first key, it waits for that key, and ESC leaves it; opened with the
// page's picker it replays too; a file that is no session gets one line saying
// why. Given the desktop program too, the same file replays there, headless,
// with every landing as recorded.
//   node session_test.mjs BUILD_WEB_DIR [DRIFTBOX]
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { check, runChecks } from './report.mjs';
import { until, withSite } from './chromium.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const siteDir = join(resolve(process.argv[2] ?? join(here, '../../build-web')), 'site');
const desktop = process.argv[3];


const state = (page) =>
  page.evaluate(() => {
    const shown = (id) => {
      const element = document.getElementById(id);
      return element && !element.hidden ? element.textContent.trim() : '';
    };
    return {
      phase: driftboxPage.phase,
      width: driftboxPage.picture.width,
      status: shown('session-status'),
      result: document.getElementById('end').hidden ? '' : shown('session'),
      offered: driftboxSessions.offered,
    };
  });

// Drops a file holding `text` on the page, as a player drags one onto it.
function drop(page, text, name) {
  return page.evaluate(([content, fileName]) => {
    const data = new DataTransfer();
    data.items.add(new File([content], fileName, { type: 'text/plain' }));
    window.dispatchEvent(new DragEvent('drop', { dataTransfer: data, cancelable: true }));
  }, [text, name]);
}

const ended = (page, timeoutMs) =>
  until('the end of the run', async () => {
    const s = await state(page);
    return s.phase === 'ended' ? s : null;
  }, timeoutMs).catch(() => null);

// From the page's first key to the end: a game whose steered and dropped
// pieces land, then ESC, ESC and SPACE through the advert.
async function playAGame(page) {
  await page.keyboard.press('Space');  // starts the program
  await until('the start-up notice', async () => (await state(page)).width === 640, 20000);
  await page.waitForTimeout(500);
  await page.keyboard.press('Space');
  await page.waitForTimeout(1500);
  await page.keyboard.press('Space');
  await until('the game screen', async () => (await state(page)).width === 320, 10000);
  for (let i = 0; i < 5; i++) {
    await page.waitForTimeout(400);
    for (const key of ['ArrowUp', 'Space', 'ArrowRight']) await page.keyboard.press(key);
  }
  await page.waitForTimeout(500);
  await page.keyboard.press('Escape');
  await until('the title screen again', async () => (await state(page)).width === 640, 10000);
  await page.waitForTimeout(300);
  await page.keyboard.press('Escape');
  return until('the end of the program', async () => {
    const s = await state(page);
    if (s.phase === 'ended') return s;
    await page.keyboard.press('Space');
    await page.waitForTimeout(400);
    return null;
  }, 20000);
}

// The browser's session, replayed by the desktop program without a window.
function replayOnTheDesktop(text, landings) {
  const dir = mkdtempSync(join(tmpdir(), 'driftbox-session-'));
  try {
    const file = join(dir, 'from-the-browser.session');
    writeFileSync(file, text);
    let report = '';
    try {
      report = execFileSync(desktop, ['--replay', file, '--headless'], { encoding: 'utf8' });
    } catch (error) {
      report = `exit ${error.status}: ${error.stderr}`;
    }
    check(report.includes(`\nlandings ${landings} as recorded\n`) &&
          /^ended the program ended itself at [0-9.]+ s, as recorded$/m.test(report),
          'the desktop program replays the browser\'s session exactly', report.trim());
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

async function run(page, origin) {
  await page.goto(origin);
  const played = await playAGame(page);
  check(played.offered !== null && played.result.startsWith('Save this session'),
        'the page offers the session played where it says the program has ended',
        JSON.stringify(played));
  if (!played.offered) return;
  check(/^driftbox-\d{8}-\d{6}\.session$/.test(played.offered.name),
        'the file is named for when the session began', played.offered.name);
  const text = await page.evaluate(async (url) => (await fetch(url)).text(), played.offered.url);
  const lines = text.trimEnd().split('\n');
  const landings = lines.filter((line) => line.startsWith('land ')).length;
  check(lines[0] === 'driftbox-session 1', 'the file is a session', lines[0]);
  check(landings >= 3, 'the file checks every landing', `${landings} land lines`);
  check(/^end \d+ exit score=/.test(lines[lines.length - 1]), 'the file ends as the program did',
        lines[lines.length - 1]);
  if (desktop) replayOnTheDesktop(text, landings);

  // Dropped where the page has ended, the file replays at once.
  await drop(page, text, 'played.session');
  await until('the replay to start', async () => (await state(page)).status.startsWith('DRIFTBOX replay'), 20000);
  const apart = await page.evaluate(() => {
    const note = document.getElementById('session-status').getBoundingClientRect();
    const screen = document.getElementById('screen').getBoundingClientRect();
    return note.left >= screen.right || note.top >= screen.bottom || note.right <= screen.left ||
           note.bottom <= screen.top;
  });
  check(apart, 'the note that says a replay is on lies off the picture');
  // Keys typed at the page steer only the replay; SPACE would pause it.
  for (const key of ['ArrowUp', 'ArrowDown', 'ArrowRight', 's', '3']) {
    await page.keyboard.press(key);
    await page.waitForTimeout(200);
  }
  const replayed = await ended(page, 90000);
  check(replayed !== null &&
        replayed.result === `The replay ended as recorded: ${landings} landings, all as recorded`,
        'the dropped session replays to its end, every landing as recorded', JSON.stringify(replayed));
  check(replayed !== null && replayed.offered === null, 'a replay offers no session of its own');

  // Dropped on a page that waits for its first key, the replay waits for it.
  await page.goto(origin);
  await until('the page', async () => (await state(page)).phase === 'waiting', 20000);
  await drop(page, text, 'played.session');
  const waiting = await until('the drop to be seen', async () => {
    const s = await state(page);
    return s.status ? s : null;
  }, 10000).catch(() => null);
  check(waiting !== null && waiting.status === 'Click or press a key to replay played.session',
        'a file dropped before the first key waits for it', JSON.stringify(waiting));
  // A click on the stage beside the page's request.
  await page.mouse.click(10, 10);
  await until('the replay to start', async () => (await state(page)).status.startsWith('DRIFTBOX replay'), 20000);
  await page.waitForTimeout(500);
  await page.keyboard.press('Escape');
  const left = await ended(page, 10000);
  check(left !== null && left.result === 'You left the replay', 'ESC leaves the replay',
        JSON.stringify(left));

  // Where the page says the program has ended, its picker opens a file too.
  const [chooser] = await Promise.all([
    page.waitForEvent('filechooser'),
    page.click('#end .open-session'),
  ]);
  await chooser.setFiles({ name: 'chosen.session', mimeType: 'text/plain', buffer: Buffer.from(text) });
  const chosen = await until('the chosen replay', async () =>
    (await state(page)).status.startsWith('DRIFTBOX replay'), 20000).catch(() => false);
  check(chosen, 'a session opened with the page\'s picker replays');
  await page.waitForTimeout(300);
  await page.keyboard.press('Escape');
  await ended(page, 10000);

  await drop(page, 'hello\n', 'hello.txt');
  const refused = await until('the refusal', async () => {
    const s = await state(page);
    return s.status.startsWith('This file') ? s : null;
  }, 20000).catch(() => null);
  check(refused !== null &&
        refused.status === 'This file cannot be replayed: not a DRIFTBOX session (it begins \'hello\')',
        'a file that is no session gets one line saying why', JSON.stringify(refused));
  check(refused !== null && refused.phase === 'running', 'and the page plays on as usual');
}

async function main() {
  await withSite(siteDir, { viewport: { width: 640, height: 480 }, deviceScaleFactor: 1 },
    async ({ page, url, problems }) => {
      await run(page, url);
      check(problems.length === 0, 'the page reports no errors', problems.join(' | '));
    });
}

await runChecks(main);
