// The keyboard: key-downs handed to the program, the page's first key that
// starts it, RETURN at the end that starts it again.
import { keptByControl, toggleFullscreen } from './controls.js';
import { begin, phase, run } from './runs.js';
import { wakeForKey } from './waits.js';

function writeAscii(heap, text, address, size) {
  let i = 0;
  for (; i < text.length && i < size - 1; i++) {
    const code = text.charCodeAt(i);
    // Anything outside ASCII types nothing; a marker keeps it from
    // looking like a shorter name.
    heap[address + i] = code < 128 ? code : 0x7f;
  }
  heap[address + i] = 0;
}

// Gives a key-down (a KeyboardEvent, or an on-screen key in its terms) to
// the program, with the moment it was pressed; true when it typed a key there.
export function typeKey(key, timeStamp = key.timeStamp ?? performance.now()) {
  if (phase !== 'running' || !run || !run.module._driftbox_key_down) return false;
  const module = run.module;
  const text = module._driftbox_key_text();
  writeAscii(module.HEAPU8, key.key, text, 32);
  writeAscii(module.HEAPU8, key.code, text + 32, 32);
  const numLock = key.getModifierState ? key.getModifierState('NumLock') : false;
  const typed = module._driftbox_key_down(key.ctrlKey ? 1 : 0, key.altKey ? 1 : 0,
                                          key.metaKey ? 1 : 0, key.shiftKey ? 1 : 0,
                                          numLock ? 1 : 0, timeStamp) !== 0;
  if (typed) wakeForKey();
  return typed;
}

// The program gets these too, but the browser keeps its own use of them:
// reload, fullscreen, developer tools and its Ctrl shortcuts. Ctrl+C is the
// program's way out, so that one stays with the program.
function browserKeeps(event) {
  if (event.code === 'F5' || event.code === 'F11' || event.code === 'F12') return true;
  return event.ctrlKey && !event.altKey && event.key.toLowerCase() !== 'c';
}

const kModifiers = ['Shift', 'Control', 'Alt', 'Meta', 'AltGraph', 'CapsLock', 'NumLock', 'OS'];

// RETURN where the page says the program has ended, from the keyboard or
// the on-screen key: true when it started the program again.
export function returnAtTheEnd(key, event) {
  if (phase !== 'ended' || key.key !== 'Enter' || key.repeat) return false;
  begin(event);
  return true;
}

window.addEventListener('keydown', (event) => {
  if (event.key === 'Enter' && event.altKey && !event.ctrlKey && !event.metaKey) {
    event.preventDefault();
    if (!event.repeat) toggleFullscreen();
    return;
  }
  if (keptByControl(event)) return;
  if (phase === 'waiting') {
    if (kModifiers.includes(event.key) || browserKeeps(event)) return;
    // The key that starts the program is not one for the game.
    event.preventDefault();
    begin(event);
    return;
  }
  if (phase === 'ended') {
    if (returnAtTheEnd(event, event)) event.preventDefault();
    return;
  }
  if (!typeKey(event)) return;
  if (!browserKeeps(event)) event.preventDefault();
});

// A click on the picture, or on the page around it, starts the program.
document.getElementById('stage').addEventListener('pointerdown', (event) => {
  if (phase === 'waiting' && !(event.target instanceof Element && event.target.closest('button, a, input'))) {
    begin(event);
  }
});
