// Sessions on the page: the game just played, offered as a file to save where
// the page says the program has ended; and a session file dropped on the page
// or opened with the picker, replayed by a fresh run of the program. Each run
// asks here, when it starts, whether it is to replay a file.
//
// The program calls in through driftboxSessions.
import { typeKey } from './keys.js';
import { touchScreen } from './keypad.js';
import { begin, phase, startProgram } from './runs.js';
import { startSound } from './sound.js';

// As the program's reader: anything larger is no session.
const kLargest = 4 * 1024 * 1024;

// A line beside the picture while a run goes on, and one where the page
// says the program has ended.
const status = document.getElementById('session-status');
const result = document.getElementById('session');
const picker = document.getElementById('session-file');

function show(element, ...content) {
  element.replaceChildren(...content);
  element.hidden = content.length === 0 || content[0] === '';
}

let pending = null;  // the file's text, for the next run
let offered = null;
let lead = '';  // what the run said of its end, before the session it offers

// `chosen`: the player picked the file, which is a click that may start the
// program; a dropped file waits for one.
function replay(file, chosen) {
  if (file.size > kLargest) {
    show(status, 'This file cannot be replayed: too large to be a DRIFTBOX session');
    return;
  }
  file.text().then((text) => {
    pending = text;
    if (phase !== 'waiting') {
      startProgram();
    } else if (chosen) {
      begin();
    } else {
      // Browsers let sound start only from a key or a click, and the page's
      // first one starts the program: the replay waits for it.
      show(status, (touchScreen ? 'Tap' : 'Click or press a key') + ' to replay ' + file.name);
    }
  }, (error) => show(status, 'This file cannot be read: ' + error.message));
}

// A kept record, played from the page's list.
export function replayText(text) {
  pending = text;
  begin();
}

window.addEventListener('dragover', (event) => {
  event.preventDefault();
  event.dataTransfer.dropEffect = 'copy';
});
window.addEventListener('drop', (event) => {
  event.preventDefault();
  const file = event.dataTransfer.files[0];
  if (file) replay(file, false);
});

for (const button of document.querySelectorAll('.open-session')) {
  button.addEventListener('click', () => {
    // The click is the one that may start sound, before the file comes.
    if (phase === 'waiting') startSound();
    button.blur();
    picker.click();
  });
}
picker.addEventListener('change', () => {
  const file = picker.files[0];
  picker.value = '';
  if (file) replay(file, true);
});

// The file name says when the session began.
function fileName(started) {
  const two = (n) => String(n).padStart(2, '0');
  return `driftbox-${started.getFullYear()}${two(started.getMonth() + 1)}${two(started.getDate())}` +
         `-${two(started.getHours())}${two(started.getMinutes())}${two(started.getSeconds())}.session`;
}
let runStarted = new Date();

// A replay's steering keys, on buttons as well: they type the keys.
for (const button of document.querySelectorAll('#replay-keys button')) {
  button.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    typeKey({ key: button.dataset.key, code: button.dataset.code });
  });
}

window.driftboxSessions = {
  // The file's text for this run, once.
  pendingReplay() {
    runStarted = new Date();
    show(status);
    show(result);
    offered = null;
    lead = '';
    document.body.classList.toggle('replaying', pending !== null);
    return pending;
  },
  takeReplay() {
    const text = pending;
    pending = null;
    return text;
  },
  status(text) {
    show(status, text);
  },
  result(text) {
    show(status);
    show(result, text);
    lead = text;
  },
  // How a replay ended, in the terms of the program's SteeredEnd.
  replayEnded(end, landings, recordingEnds, takenOverAfter, problem) {
    this.result([
      `The replay ended as recorded: ${landings} landings, all as recorded`,
      `The recording ends here (at ${Math.floor(recordingEnds / 1000)}.${String(recordingEnds % 1000).padStart(3, '0')} s); ` +
        `${landings} landings as recorded`,
      'You left the replay',
      '',
      problem,
      `You played on from landing ${takenOverAfter}:`,
    ][end]);
  },
  // The player took the replay over: the game is theirs.
  handedOver() {
    document.body.classList.remove('replaying');
  },
  offer(text) {
    if (offered) URL.revokeObjectURL(offered.url);
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    link.download = fileName(runStarted);
    link.textContent = 'Save this session';
    show(status);
    show(result, ...(lead ? [lead + ' '] : []), link, ` (${Math.max(1, Math.round(text.length / 1024))} KB)`);
    offered = { name: link.download, url: link.href };
  },
  get offered() {
    return offered;
  },
};
