// The page's own controls: the volume (kept for the next visit) and
// fullscreen, and which keys they keep from the game.
import { audio, setSpeakerVolume, speakerDefault } from './sound.js';

const slider = document.getElementById('volume');
const level = document.getElementById('volume-level');

const kVolumeKey = 'driftbox.volume';

// What the page's keeping (keeping.js) makes of the volume: a kept one to
// start from, and each change.
export const volumeKept = { read: () => null, changed: () => {}, percent: () => Number(slider.value) };

function storedVolume() {
  try {
    const text = localStorage.getItem(kVolumeKey);
    if (text === null || !/^\d{1,3}$/.test(text)) return null;
    const value = Number(text);
    return value <= 100 ? value : null;
  } catch {
    return null;
  }
}

let known = false;
function setVolume(percent, remember) {
  const volume = Math.min(100, Math.max(0, Math.round(percent)));
  known = true;
  slider.value = String(volume);
  level.textContent = volume + ' %';
  setSpeakerVolume(volume);
  if (remember) {
    volumeKept.changed(volume);
    try {
      localStorage.setItem(kVolumeKey, String(volume));
    } catch {
      // A page that may not store anything plays at the default next time.
    }
  }
}

slider.disabled = true;
speakerDefault.then((percent) => {
  audio.defaultVolume = percent;
  if (!known) setVolume(volumeKept.read() ?? storedVolume() ?? percent, false);
}).catch((error) => console.warn('DRIFTBOX: no default volume: ' + error))
  .finally(() => {
    slider.disabled = false;
    if (!known) setVolume(Number(slider.value), false);
  });
slider.addEventListener('input', () => setVolume(Number(slider.value), true));

// The slider keeps the keys that move it for as long as it has the focus,
// so that one step after another stays with it; ESC, or a click on the
// picture, leaves it, and any other key leaves it for the game.
const kSliderKeys = ['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Home', 'End', 'PageUp', 'PageDown'];

// True when a key-down belongs to one of the page's controls.
export function keptByControl(event) {
  const target = event.target;
  if (target === slider) {
    if (kSliderKeys.includes(event.key) || event.key === 'Tab') return true;
    slider.blur();
    if (event.key !== 'Escape') return false;
    event.preventDefault();
    return true;
  }
  // A focused button or link takes its own keys, as the browser gives them;
  // the on-screen keys are the game's.
  return target instanceof Element && target.closest('button, a, input') !== null &&
         target.closest('#keypad') === null;
}

document.getElementById('stage').addEventListener('pointerdown', () => {
  if (document.activeElement === slider) slider.blur();
});

export function toggleFullscreen() {
  if (document.fullscreenElement) {
    document.exitFullscreen().catch(() => {});
  } else if (document.documentElement.requestFullscreen) {
    document.documentElement.requestFullscreen().catch(() => {});
  }
}
document.getElementById('fullscreen').addEventListener('click', (event) => {
  toggleFullscreen();
  event.currentTarget.blur();
});
