// Remembering on this device, in headless Chromium. With the switch off a
// game that scores, with its settings changed, leaves nothing in the page's
// storage but what the page kept before (the volume). Switched on, the game's
// settings and the volume are restored after a reload, the session then
// starts from them and from the best kept score, and a game with a score is
// listed where the page says the program has ended (rank, score, lines),
// playable and savable. A record changed in storage is listed as one that
// does not replay; a record that is no session, or settings with a fault,
// are set aside with one note; a storage that refuses a write gets one note
// and the program plays on.
//   node keep_test.mjs BUILD_WEB_DIR
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { until, withSite } from './chromium.mjs';
import { check, runChecks } from './report.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const siteDir = join(resolve(process.argv[2] ?? join(here, '../../build-web')), 'site');

const state = (page) =>
  page.evaluate(() => {
    const shown = (id) => {
      const element = document.getElementById(id);
      return element.hidden ? '' : element.textContent.trim().replace(/\s+/g, ' ');
    };
    return {
      phase: driftboxPage.phase,
      width: driftboxPage.picture.width,
      note: shown('keep-note'),
      records: document.getElementById('end').hidden ? '' : shown('records'),
      rows: [...document.querySelectorAll('#records tr')].slice(1).map((row) =>
        [...row.cells].slice(0, 3).map((cell) => cell.textContent).join(' ')),
      offered: driftboxSessions.offered,
      switched: document.getElementById('remember').checked,
      volumeKnown: !document.getElementById('volume').disabled,
      volume: document.getElementById('volume').value,
      storage: Object.fromEntries(Object.keys(localStorage).map((key) => [key, localStorage.getItem(key)])),
    };
  });

async function press(page, keys, gapMs = 80) {
  for (const key of keys) {
    await page.keyboard.press(key);
    await page.waitForTimeout(gapMs);
  }
}

// From the page's first key (unless the program was started otherwise) to
// the title screen.
async function toTheTitle(page, started = false) {
  if (!started) await page.keyboard.press('Space');
  await until('the start-up notice', async () => (await state(page)).width === 640, 20000);
  await page.waitForTimeout(500);
  await page.keyboard.press('Space');
  await page.waitForTimeout(1200);
}

// From the title screen through the advert to the end of the program.
async function toTheEnd(page) {
  await page.keyboard.press('Escape');
  return until('the end of the program', async () => {
    const s = await state(page);
    if (s.phase === 'ended') return s;
    await page.keyboard.press('Space');
    await page.waitForTimeout(400);
    return null;
  }, 30000);
}

// Object size 20, rogue pieces off: a bar of four stood on end at the top of
// the floor's column, one of three below it, make a line (a score of 10);
// ESC ends the game.
async function aGameWithALine(page) {
  await press(page, ['+', '+', '+', '+', '+', '+', 'F1']);
  await page.keyboard.press('Space');
  await until('the game', async () => (await state(page)).width === 320, 10000);
  await page.waitForTimeout(1000);
  await press(page, ['s', '3', 'Space', 'ArrowUp', 'ArrowUp', 'ArrowUp', 'ArrowUp', 'ArrowRight']);
  await page.waitForTimeout(1000);
  await press(page, ['s', '4', 'Space', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowRight']);
  await page.waitForTimeout(2000);
  await page.keyboard.press('Escape');
  await until('the title again', async () => (await state(page)).width === 640, 10000);
  await page.waitForTimeout(500);
}

const sessionText = (page, offered) => page.evaluate(async (url) => (await fetch(url)).text(), offered.url);

function setVolume(page, percent) {
  return page.evaluate((value) => {
    const slider = document.getElementById('volume');
    slider.value = String(value);
    slider.dispatchEvent(new Event('input'));
  }, percent);
}

async function reload(page) {
  await page.reload();
  return until('the page', async () => {
    const s = await state(page);
    return s.phase === 'waiting' && s.volumeKnown ? s : null;
  }, 20000);
}

async function run(page, origin) {
  await page.goto(origin);
  await until('the page', async () => (await state(page)).phase === 'waiting', 20000);
  await page.evaluate(() => localStorage.setItem('driftbox.volume', '50'));
  const before = await reload(page);

  // Off: a game with a line, its settings changed, stores nothing.
  await toTheTitle(page);
  await aGameWithALine(page);
  const offEnd = await toTheEnd(page);
  const offText = await sessionText(page, offEnd.offered);
  check(/\nend \d+ exit score=10 /.test(offText), 'the scripted game makes a line (a score of 10)',
        offText.split('\n').slice(-2).join(' | '));
  check(!before.switched && JSON.stringify(offEnd.storage) === JSON.stringify({ 'driftbox.volume': '50' }),
        'with the switch off, a game with a score and new settings stores nothing', JSON.stringify(offEnd.storage));
  check(offEnd.records === '', 'and lists no records');

  // On: the settings, the volume and the record are kept.
  await page.click('#remember');
  const switched = await state(page);
  check(switched.switched && switched.note.startsWith('Remembered on this device'),
        'the switch says it remembers from the next start on', switched.note);
  await setVolume(page, 33);
  await page.click('#again');
  await toTheTitle(page, true);
  await aGameWithALine(page);
  const onEnd = await toTheEnd(page);
  const kept = Object.keys(onEnd.storage).filter((key) => key.startsWith('driftbox.record.'));
  check(kept.length === 1 && /^driftbox\.record\.\d{8}-\d{6}-\d+-1\.session$/.test(kept[0]),
        'a game with a score is kept as a record', JSON.stringify(Object.keys(onEnd.storage)));
  check(/^size 20\nrogue off\nkeys up down right space return\nvolume 33\n$/.test(onEnd.storage['driftbox.settings'] ?? ''),
        'the settings are kept as the desktop\'s settings text', JSON.stringify(onEnd.storage['driftbox.settings']));
  const recordText = onEnd.storage[kept[0]] ?? '';
  check(/\nend \d+ closed\n$/.test(recordText) && recordText.startsWith('driftbox-session 1\n'),
        'the record is the session up to its game\'s end, closed there', recordText.split('\n').slice(-3).join(' | '));
  check(onEnd.records.includes('Object size 20, rogue pieces off') && onEnd.rows[0] === '1 10 1',
        'where the page says the program has ended, the records list ranks it: rank 1, score 10, 1 line',
        JSON.stringify([onEnd.records, onEnd.rows]));
  const saved = await page.evaluate(async () => {
    const link = document.querySelector('#records a[download]');
    return link ? { name: link.download, text: await (await fetch(link.href)).text() } : null;
  });
  check(saved?.text === recordText && saved.name === kept[0].slice('driftbox.record.'.length),
        'the record can be saved as a file');

  // After a reload: the switch, the volume and the settings are back, and
  // the session starts from them and from the best kept score.
  const back = await reload(page);
  check(back.switched && back.volume === '33', 'after a reload the switch and the volume are as left',
        JSON.stringify([back.switched, back.volume]));
  await toTheTitle(page);
  const restored = await toTheEnd(page);
  const header = (await sessionText(page, restored.offered)).split('\n').slice(0, 11).join('\n');
  check(header.startsWith('driftbox-session 2\n') && /\nsize 20\nrogue off\n/.test(header) && /\nbest 10\n/.test(header),
        'the program starts from the kept settings and the best kept score', header);
  check(restored.rows[0] === '1 10 1', 'the record is listed again, from the checks kept', JSON.stringify(restored.rows));

  // The record played from the list replays to its game's end.
  await page.click('#records button');
  await until('the record\'s replay', async () => (await state(page)).phase === 'running', 10000);
  const replayed = await until('the replay\'s end', async () => {
    const s = await state(page);
    return s.phase === 'ended' ? s : null;
  }, 60000).catch(() => null);
  const result = await page.evaluate(() => document.getElementById('session').textContent);
  check(replayed !== null && /^The recording ends here \(at [0-9.]+ s\); \d+ landings as recorded$/.test(result),
        'a record played from the list replays as recorded to its end', result);

  // A record changed in storage does not replay; one that is no session is
  // set aside with one note.
  await page.evaluate(([key]) => {
    const text = localStorage.getItem(key);
    localStorage.setItem(key, text.replace(/\nland (\d+) score=0 /, (line, at) => `\nland ${Number(at) + 1} score=0 `));
    localStorage.setItem('driftbox.record.20250101-000000-1-1.session', 'hello\n');
  }, kept);
  await reload(page);
  await toTheTitle(page);
  const changed = await toTheEnd(page);
  check(changed.records.includes('does not replay (') && changed.rows.length === 0,
        'a record changed in storage is listed as one that does not replay, and not ranked', changed.records);
  check(changed.note.startsWith('The record 20250101-000000-1-1.session is not a session') &&
        changed.storage['driftbox.aside.driftbox.record.20250101-000000-1-1.session'] === 'hello\n' &&
        !('driftbox.record.20250101-000000-1-1.session' in changed.storage),
        'a record that is no session is set aside with one note', changed.note);

  // Settings with a fault: set aside, the rest of them stand.
  await page.evaluate(() => localStorage.setItem('driftbox.settings', 'size 99\nrogue off\nvolume 20\n'));
  const faulty = await reload(page);
  check(faulty.note.startsWith('The settings kept on this device have a fault (line 1: size 99)') &&
        faulty.storage['driftbox.aside.driftbox.settings'] === 'size 99\nrogue off\nvolume 20\n' &&
        faulty.storage['driftbox.settings'] === 'size 14\nrogue off\nvolume 20\n',
        'settings with a fault are set aside with one note, and the others kept', JSON.stringify(faulty));

  // A storage that refuses: one note, and the program plays on to its end.
  await page.evaluate(() => {
    Storage.prototype.setItem = () => {
      throw new DOMException('full', 'QuotaExceededError');
    };
  });
  await toTheTitle(page);
  await press(page, ['-', '-']);
  const refused = await toTheEnd(page);
  check(refused.note === 'This device keeps no more (QuotaExceededError); the game plays on without it' &&
        refused.offered !== null, 'a storage that refuses gets one note, and the program plays on', JSON.stringify(refused));
}

async function main() {
  await withSite(siteDir, { viewport: { width: 900, height: 600 }, deviceScaleFactor: 1 },
    async ({ page, url, problems }) => {
      await run(page, url);
      check(problems.length === 0, 'the page reports no errors', problems.join(' | '));
    });
}

await runChecks(main);
