// What the browser tests read off the page: its state as the page reports
// it, and the canvas's pixels with the title screen's frame in them.
import { readPng } from './png.mjs';

// The text screens' palette (6-bit components) as a canvas shows it.
export const eight = (v) => Math.floor((v * 255 + 31) / 63);
const kGrey8 = eight(30);
const kGrey7 = eight(45);
const kWhite15 = eight(60);
// A double frame: outlines at offsets 0..9 in colours 8 7 15 7 8 8 7 15 7 8.
const kDoubleFrame = [kGrey8, kGrey7, kWhite15, kGrey7, kGrey8, kGrey8, kGrey7, kWhite15, kGrey7, kGrey8];
// The title screen's frame runs from (1, 17) to (639, 479).
const kFrame = { left: 1, top: 17, right: 639, bottom: 479 };

export async function canvasShot(page) {
  return readPng(await page.locator('#screen').screenshot());
}

export function sameColour(a, grey) {
  return a[0] === grey && a[1] === grey && a[2] === grey;
}

// Colours along the inward diagonal from each corner of the frame.
export function frameDiagonals(shot) {
  const corners = [
    [kFrame.left, kFrame.top, 1, 1],
    [kFrame.right, kFrame.top, -1, 1],
    [kFrame.left, kFrame.bottom, 1, -1],
    [kFrame.right, kFrame.bottom, -1, -1],
  ];
  return corners.map(([x, y, dx, dy]) =>
    kDoubleFrame.map((_, k) => shot.pixel(x + k * dx, y + k * dy)),
  );
}

export function showsDoubleFrame(shot) {
  return frameDiagonals(shot).every((line) => line.every((c, k) => sameColour(c, kDoubleFrame[k])));
}

export function changedInside(a, b, box = { left: 0, top: 0, right: a.width - 1, bottom: a.height - 1 }) {
  let changed = 0;
  for (let y = box.top; y <= box.bottom; y++) {
    for (let x = box.left; x <= box.right; x++) {
      const p = a.pixel(x, y);
      const q = b.pixel(x, y);
      if (p[0] !== q[0] || p[1] !== q[1] || p[2] !== q[2]) changed++;
    }
  }
  return changed;
}

export function pageState(page) {
  return page.evaluate(() => {
    const shown = (id) => {
      const element = document.getElementById(id);
      return element.hidden ? '' : element.textContent.trim().replace(/\s+/g, ' ');
    };
    const audio = { ...window.driftboxAudio };
    delete audio.context;
    delete audio.speaker;
    return {
      phase: driftboxPage.phase,
      picture: { ...driftboxPage.picture },
      runs: { ...driftboxPage.runs },
      startedAt: driftboxPage.startedAt,
      audio,
      banner: shown('banner'),
      status: shown('session-status'),
      message: document.getElementById('end').hidden ? '' : shown('message'),
      volume: document.getElementById('volume').value,
      volumeEnabled: !document.getElementById('volume').disabled,
      keypad: !document.getElementById('keypad').hidden,
    };
  });
}

// The title screen scaled to any canvas: its frame reaches the bottom row;
// the notice has none.
export async function showsScaledTitle(page) {
  const s = await pageState(page);
  if (s.picture.width !== 640) return false;
  const shot = await canvasShot(page);
  const bottom = shot.pixel(Math.floor(shot.width / 2), shot.height - 2);
  return bottom[0] > 0;
}
