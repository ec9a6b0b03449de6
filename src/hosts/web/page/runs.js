// Runs of the program: the start and end of each, and the page's side of
// the program's calls.
//
// driftbox.js makes a fresh instance of the program for every run
// (createDriftbox); the instance calls the page through the host object it is
// given (Module.host), and the page calls the instance's exports only while
// the program is suspended in a wait.
import { canvas, freezePicture, show } from './picture.js';
import { newProgram, postTone, sampleRate, startSound } from './sound.js';
import { forgetWaits, keysRead, resumeNow, runs, sleep } from './waits.js';

const body = document.body;
const banner = document.getElementById('banner');
const endPanel = document.getElementById('end');
const message = document.getElementById('message');

// The program is fetched and compiled before the first click, so that the
// click only starts it; each run instantiates it afresh.
export const programModule = WebAssembly.compileStreaming
  ? WebAssembly.compileStreaming(fetch('driftbox.wasm'))
  : fetch('driftbox.wasm').then((r) => r.arrayBuffer()).then((b) => WebAssembly.compile(b));
// Settles once the page has all it needs before the first click.
export const loaded = programModule;

// A run starts once this has settled: the checks of the records kept, whose
// best scores it starts from.
let before = Promise.resolve();
export function holdStartsUntil(promise) {
  before = promise.catch(() => {});
}

// 'waiting' for the first click or key, 'running', 'ended'.
export let phase = 'waiting';
// The run going on: { options, module }.
export let run = null;
// When (performance.now()) the key or click that started the latest run came.
export let startedAt = 0;

// The program's calls into the page, for one run. A run that another has
// replaced shows and plays nothing, and its next wait never ends.
function hostFor(thisRun) {
  const current = () => run === thisRun;
  return {
    sleep: (ms, wakeForKey) => (current() ? sleep(ms, wakeForKey) : new Promise(() => {})),
    canvasWidth: () => canvas.width,
    canvasHeight: () => canvas.height,
    show: (...picture) => current() && show(...picture),
    sampleRate,
    tone: (start, divisor, length) => current() && postTone(start, divisor, length),
    keysRead: (lead, stale) => current() && keysRead(lead, stale),
    ended: () => finish(thisRun, 'DRIFTBOX has ended'),
    failed: (why) => finish(thisRun, 'DRIFTBOX has stopped: ' + why),
  };
}

// Starts a run of the program afresh: a new instance, so every record of
// the program, its machine and its random generator begin as at first; a
// run still going is dropped. `options` is kept with the run for features
// that start one their own way; `at` is when the player asked for it.
export async function startProgram(options = {}, at = performance.now()) {
  const thisRun = { options, module: null };
  run = thisRun;
  phase = 'running';
  startedAt = at;
  forgetWaits();
  freezePicture(false);
  body.classList.add('playing');
  body.classList.remove('ended');
  endPanel.hidden = true;
  banner.hidden = true;
  newProgram();
  runs.longestMs = 0;
  resumeNow();
  let compiled;
  try {
    await before;
    compiled = await programModule;
  } catch (error) {
    finish(thisRun, 'DRIFTBOX could not load: ' + error.message);
    return;
  }
  const module = {
    host: hostFor(thisRun),
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(compiled, imports)
        .then((instance) => {
          // The program's first stretch runs from here to its first wait.
          resumeNow();
          receive(instance);
        })
        .catch((error) => finish(thisRun, 'DRIFTBOX could not start: ' + error.message));
      return {};
    },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (why) => finish(thisRun, 'DRIFTBOX has stopped: ' + why),
  };
  thisRun.module = module;
  createDriftbox(module);
}

// The page's first click or key, or RETURN or the button at the end: the
// sound starts on the way, and the program at once.
export function begin(event) {
  if (phase !== 'waiting' && phase !== 'ended') return;
  startSound();
  startProgram({}, event ? event.timeStamp : performance.now());
}

function finish(thisRun, text) {
  if (run !== thisRun || phase === 'ended') return;
  phase = 'ended';
  forgetWaits();
  freezePicture(true);
  body.classList.remove('playing');
  body.classList.add('ended');
  message.textContent = text;
  endPanel.hidden = false;
}

document.getElementById('again').addEventListener('click', (event) => begin(event));
