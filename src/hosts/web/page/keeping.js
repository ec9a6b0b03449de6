// Remembered on this device behind the page's switch, as the desktop
// program keeps with --keep: the game's settings (object size, rogue
// pieces, the five own keys) and the volume, restored at the start, in the
// desktop's settings text ("size 12", one a line); every game that ends with
// a score, as its session (a record), listed where the page says the
// program has ended once its replay matched; and what those replays found,
// in the desktop's text of checked records, under a digest of each record.
// With the switch off the page stores none of it (the volume it keeps
// anyway). The program reads and writes through driftboxKeeping.
import { checkRecords } from './checks.js';
import { volumeKept } from './controls.js';
import { hideRecords, showRecords } from './records.js';
import { holdStartsUntil } from './runs.js';
import { replayText } from './sessions.js';

const kSwitch = 'driftbox.remember';
const kSettings = 'driftbox.settings';
const kChecked = 'driftbox.checked';
const kRecord = 'driftbox.record.';
// What cannot be used is set aside under this before its own name.
const kAside = 'driftbox.aside.';
// The checks belong to this build of the program (named for its contents):
// another may replay differently.
const kProgram = 'driftbox.wasm';
const kCheckedHead = `driftbox-checked 1\nprogram ${kProgram}\n`;

const toggle = document.getElementById('remember');
const note = document.getElementById('keep-note');

function say(text) {
  note.textContent = text;
  note.hidden = false;
}

function stored(key) {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}

// A storage that is full or refused says so once; the game plays on.
let refused = false;
function store(key, value) {
  try {
    localStorage.setItem(key, value);
    return true;
  } catch (error) {
    if (!refused) say(`This device keeps no more (${error.name}); the game plays on without it`);
    refused = true;
    return false;
  }
}

function setAside(key, why) {
  const text = stored(key);
  try {
    localStorage.removeItem(key);
    if (text !== null) localStorage.setItem(kAside + key, text);
  } catch {
    // Out of the way all the same.
  }
  say(`${why}; set aside as ${kAside + key}`);
}

let on = false;
let game = { size: 14, rogue: true, keys: null };
let volume = null;
let records = [];  // [{ name, text, digest, check }]

// The settings text: a line that is not a setting, or a value that is not
// one, leaves its default and sets the text aside.
function readSettings(text) {
  game = { size: 14, rogue: true, keys: null };
  volume = null;
  let fault = '';
  text.split('\n').forEach((raw, i) => {
    const line = raw.trim();
    if (!line || line.startsWith('#')) return;
    const [, name, value] = /^(\S+)\s+(.+)$/.exec(line) ?? [null, line, ''];
    if (name === 'size' && /^\d\d?$/.test(value) && value >= 8 && value <= 20) game.size = Number(value);
    else if (name === 'rogue' && (value === 'on' || value === 'off')) game.rogue = value === 'on';
    else if (name === 'keys') game.keys = value;
    else if (name === 'volume' && /^\d{1,3}$/.test(value) && value <= 100) volume = Number(value);
    else if (!fault) fault = `line ${i + 1}: ${line}`;
  });
  if (fault) {
    setAside(kSettings, `The settings kept on this device have a fault (${fault}); its default stands`);
    writeSettings();
  }
}

function writeSettings() {
  const lines = [`size ${game.size}`, `rogue ${game.rogue ? 'on' : 'off'}`];
  if (game.keys) lines.push(`keys ${game.keys}`);
  if (volume !== null) lines.push(`volume ${volume}`);
  store(kSettings, lines.join('\n') + '\n');
}

// 32 hex digits of the text's SHA-256; null where the page may not hash
// (not a secure page): its records are checked at every visit.
async function digestOf(text) {
  if (!crypto.subtle) return null;
  const hash = new Uint8Array(await crypto.subtle.digest('SHA-256', new TextEncoder().encode(text)));
  return [...hash.slice(0, 16)].map((b) => b.toString(16).padStart(2, '0')).join('');
}

function lineOf({ digest, check: c }) {
  return c.replays
    ? `${digest} replays size=${c.size} rogue=${c.rogue ? 'on' : 'off'} score=${c.score} lines=${c.lines} length=${c.length}`
    : `${digest} differs ${c.problem}`;
}

function readChecked(text) {
  const known = new Map();
  if (!text?.startsWith(kCheckedHead)) return known;
  for (const line of text.slice(kCheckedHead.length).split('\n')) {
    const replays = /^([0-9a-f]{32}) replays size=(\d+) rogue=(on|off) score=(\d+) lines=(\d+) length=(\d+)$/.exec(line);
    const differs = /^([0-9a-f]{32}) differs (.*)$/.exec(line);
    if (replays) {
      const [, digest, size, rogue, score, lines, length] = replays;
      known.set(digest, { replays: true, size: Number(size), rogue: rogue === 'on', score: Number(score),
                          lines: Number(lines), length: Number(length) });
    } else if (differs) {
      known.set(differs[1], { replays: false, problem: differs[2] });
    }
  }
  return known;
}

function writeChecked() {
  const lines = records.filter((r) => r.digest && r.check).map(lineOf).sort();
  store(kChecked, kCheckedHead + lines.map((line) => line + '\n').join(''));
}

function list() {
  if (on) showRecords(records, (record) => replayText(record.text));
  else hideRecords();
}

// Reads what is kept, and replays the records whose checks are not known.
async function load() {
  readSettings(stored(kSettings) ?? '');
  const known = readChecked(stored(kChecked));
  records = [];
  try {
    for (let i = 0; i < localStorage.length; i++) {
      const key = localStorage.key(i);
      if (key.startsWith(kRecord)) records.push({ name: key.slice(kRecord.length), text: stored(key) });
    }
  } catch {
    // No storage: nothing is kept.
  }
  for (const record of records) {
    record.digest = await digestOf(record.text);
    record.check = known.get(record.digest) ?? null;
  }
  const unknown = records.filter((r) => !r.check);
  if (unknown.length > 0) {
    // A new build, or records changed: the program starts once they are checked.
    say(`Checking ${unknown.length === 1 ? 'a record' : `${unknown.length} records`} kept on this device`);
    const found = await checkRecords(unknown.map((r) => r.text));
    if (note.textContent.startsWith('Checking')) note.hidden = true;
    unknown.forEach((record, i) => (record.check = found[i]));
    for (const record of unknown.filter((r) => r.check.unreadable)) {
      setAside(kRecord + record.name, `The record ${record.name} is not a session (${record.check.unreadable})`);
    }
    records = records.filter((r) => !r.check.unreadable);
  }
  writeChecked();
  list();
}

const pageRun = Math.floor(Math.random() * 1e6);
let kept = 0;
function recordName() {
  const t = new Date();
  const two = (n) => String(n).padStart(2, '0');
  return `${t.getUTCFullYear()}${two(t.getUTCMonth() + 1)}${two(t.getUTCDate())}-${two(t.getUTCHours())}` +
         `${two(t.getUTCMinutes())}${two(t.getUTCSeconds())}-${pageRun}-${++kept}.session`;
}

window.driftboxKeeping = {
  get on() {
    return on;
  },
  get game() {
    return game;
  },
  // The best record that replays for an object size and rogue setting.
  best(size, rogue) {
    return records.reduce((best, { check: c }) =>
      (c?.replays && c.size === size && c.rogue === rogue ? Math.max(best, c.score) : best), 0);
  },
  keepSettings(now) {
    if (!on) return;
    game = now;
    writeSettings();
  },
  settingsProblem(problem) {
    setAside(kSettings, `The settings kept on this device have a fault (${problem}); the defaults stand for it`);
    game.keys = null;
    writeSettings();
  },
  // A game ended with a score: its session, and what its replay will find.
  keepRecord(text, check) {
    if (!on) return;
    const record = { name: recordName(), text, check, digest: null };
    if (!store(kRecord + record.name, text)) return;
    records.push(record);
    list();
    digestOf(text).then((digest) => {
      record.digest = digest;
      writeChecked();
    });
  },
};

volumeKept.read = () => (on ? volume : null);
volumeKept.changed = (percent) => {
  if (!on) return;
  volume = percent;
  writeSettings();
};

function switchTo(remember) {
  if (remember && !store(kSwitch, 'on')) {
    toggle.checked = false;
    return;
  }
  if (!remember) {
    try {
      localStorage.removeItem(kSwitch);
    } catch {
      // Nothing to take back.
    }
  }
  on = remember;
  if (on) holdStartsUntil(load().catch((error) => say('The records kept on this device could not be checked: ' + error.message)));
  list();
}

toggle.addEventListener('change', () => {
  switchTo(toggle.checked);
  say(on ? 'Remembered on this device from the next start on'
         : 'Nothing more is remembered; what was kept stays for when the switch is on again');
  toggle.blur();
});

toggle.checked = stored(kSwitch) === 'on';
if (toggle.checked) switchTo(true);
