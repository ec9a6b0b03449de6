// The canvas the program draws on, sized to the largest 4:3 area of its stage.
import { wake } from './waits.js';

const stage = document.getElementById('stage');
const screen = document.getElementById('screen');

// What the program last showed, for anyone who wants to know (the page's
// test reads it): its screen's size, how many pictures it put up, and when
// (performance.now()) the current run put up its first.
export const picture = { width: 0, height: 0, shown: 0, firstAt: 0 };

// The canvas takes one canvas pixel per device pixel; the program scales
// its picture into it as the desktop does (whole factors with nearest
// pixels, then linear filtering into the 4:3 area), so the browser only
// copies the rows that changed. A desynchronized canvas reaches the screen
// without a trip through the page's rendering, which in play is most of
// what a picture costs.
const context2d = screen.getContext('2d', { alpha: false, desynchronized: true });
// The size the program draws for, and the size the page would have.
export const canvas = { width: screen.width, height: screen.height };
const wanted = { width: screen.width, height: screen.height };
let image = null;
let imagePixels = 0;
// After the end the last picture stands, scaled by the browser.
let frozen = false;

// The largest 4:3 area that fits, as the desktop's window takes it.
function pictureArea(width, height) {
  if (width * 3 >= height * 4) return { width: Math.min(width, Math.floor((height * 8 + 3) / 6)), height };
  return { width, height: Math.min(height, Math.floor((width * 6 + 4) / 8)) };
}

function layout() {
  const ratio = window.devicePixelRatio || 1;
  const room = pictureArea(
    Math.max(1, Math.floor(stage.clientWidth * ratio)),
    Math.max(1, Math.floor(stage.clientHeight * ratio)),
  );
  screen.style.width = room.width / ratio + 'px';
  screen.style.height = room.height / ratio + 'px';
  if (!sizeObserved) resizeCanvas(room.width, room.height);
}

// Where the browser says how many device pixels the canvas covers, that
// is its size; elsewhere the CSS size times the pixel ratio.
let sizeObserved = false;
if (window.ResizeObserver) {
  try {
    new ResizeObserver((entries) => {
      const box = entries[0].devicePixelContentBoxSize;
      if (!box) return;
      sizeObserved = true;
      resizeCanvas(box[0].inlineSize, box[0].blockSize);
    }).observe(screen, { box: 'device-pixel-content-box' });
  } catch {
    sizeObserved = false;
  }
}

function resizeCanvas(width, height) {
  wanted.width = width;
  wanted.height = height;
  applyCanvasSize();
}

function applyCanvasSize() {
  if (frozen || (wanted.width === canvas.width && wanted.height === canvas.height)) return;
  canvas.width = screen.width = wanted.width;
  canvas.height = screen.height = wanted.height;
  image = null;
  wake();
}

// A run that ends leaves its picture as it is; the next takes the size the
// page has by then.
export function freezePicture(freeze) {
  frozen = freeze;
  if (!freeze) {
    picture.firstAt = 0;
    applyCanvasSize();
  }
}

// Rows top..bottom of the program's canvas pixels changed.
export function show(heap, pixels, width, height, top, bottom, screenWidth, screenHeight) {
  if (width !== screen.width || height !== screen.height) return;
  // The image data is a view of the program's memory: nothing is copied
  // on the way to the canvas.
  if (image === null || image.data.buffer !== heap.buffer || imagePixels !== pixels) {
    image = new ImageData(new Uint8ClampedArray(heap.buffer, pixels, width * height * 4), width, height);
    imagePixels = pixels;
  }
  context2d.putImageData(image, 0, 0, 0, top, width, bottom - top);
  picture.width = screenWidth;
  picture.height = screenHeight;
  picture.shown++;
  if (!picture.firstAt) picture.firstAt = performance.now();
}

if (window.ResizeObserver) {
  new ResizeObserver(layout).observe(stage);
} else {
  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);
}
layout();
