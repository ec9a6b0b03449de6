// On a touch screen, the keys the game uses beside or below the picture. A
// held key repeats as a keyboard's does: once, then after half a second
// about 30 times a second.
import { returnAtTheEnd, typeKey } from './keys.js';
import { begin, phase } from './runs.js';

const kRepeatDelayMs = 500;
const kRepeatEveryMs = 33;

export const touchScreen = navigator.maxTouchPoints > 0 ||
  (window.matchMedia && window.matchMedia('(any-pointer: coarse)').matches);

function setUpKey(button) {
  const key = { key: button.dataset.key, code: button.dataset.code };
  let repeat = null;
  const release = () => {
    clearTimeout(repeat);
    clearInterval(repeat);
    repeat = null;
    button.classList.remove('held');
  };
  button.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    if (phase === 'waiting') {
      begin(event);
      return;
    }
    if (returnAtTheEnd(key, event) || phase === 'ended') return;
    release();
    button.classList.add('held');
    button.setPointerCapture?.(event.pointerId);
    typeKey(key, event.timeStamp);
    if (button.hasAttribute('data-repeat')) {
      repeat = setTimeout(() => {
        repeat = setInterval(() => typeKey(key), kRepeatEveryMs);
      }, kRepeatDelayMs);
    }
  });
  for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) {
    button.addEventListener(type, release);
  }
  button.addEventListener('contextmenu', (event) => event.preventDefault());
}

if (touchScreen) {
  const keypad = document.getElementById('keypad');
  keypad.hidden = false;
  document.body.classList.add('touch');
  document.getElementById('start-how').textContent = 'Tap to start';
  for (const button of keypad.querySelectorAll('button[data-key]')) setUpKey(button);
}
