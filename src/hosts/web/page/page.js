// The page around the program: the canvas and its stage (picture.js), the
// waits in which the program's one long call lets the browser run (waits.js),
// the runs of the program (runs.js), the keyboard (keys.js), the on-screen
// keys (keypad.js), the sound (sound.js), the page's own controls
// (controls.js), sessions (sessions.js), what is remembered on the device
// (keeping.js, records.js, checks.js), and the offline copy (here).
import './controls.js';
import './keys.js';
import './keypad.js';
import './keeping.js';
import './sessions.js';
import { picture } from './picture.js';
import { loaded, phase, startedAt, startProgram } from './runs.js';
import { prepareSound, speakerDefault } from './sound.js';
import { runs } from './waits.js';

// After the first visit the page plays from its own copy, without the
// server. The worker keeps what the page has loaded, so it starts once the
// page has it all, and no file comes twice. Service workers need a secure
// context (https, or this machine).
const pageLoaded = new Promise((resolve) => {
  if (document.readyState === 'complete') resolve();
  else window.addEventListener('load', resolve, { once: true });
});
pageLoaded.then(() => setTimeout(prepareSound, 0));
if ('serviceWorker' in navigator && window.isSecureContext) {
  Promise.allSettled([loaded, speakerDefault, pageLoaded]).then(() =>
    navigator.serviceWorker.register('sw.js').catch((error) => {
      console.warn('DRIFTBOX: no offline copy: ' + error.message);
    }));
}

window.driftboxPage = {
  start: startProgram,
  picture,
  runs,
  get phase() {
    return phase;
  },
  get isEnded() {
    return phase === 'ended';
  },
  // When the key or click that started the latest run came.
  get startedAt() {
    return startedAt;
  },
};
