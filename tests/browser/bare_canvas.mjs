// The floor a browser sets for a page like ours: a bare desynchronized canvas
// of the game's size, put whole 35 times a second, as many pictures as the
// game shows in play, in a tab of the same browser beside the game's.
import { cpuWhile } from './process_cpu.mjs';

export async function bareCanvasCpu(context, rootPid, { width, height }, seconds) {
  const page = await context.newPage();
  try {
    await page.setContent('<body style="margin:0;background:#000"><canvas></canvas></body>');
    await page.evaluate(([w, h]) => {
      const canvas = document.querySelector('canvas');
      canvas.width = w;
      canvas.height = h;
      const context2d = canvas.getContext('2d', { alpha: false, desynchronized: true });
      const image = new ImageData(w, h);
      const started = performance.now();
      let puts = 0;
      const put = () => {
        image.data[(puts % (w * h)) * 4] ^= 0xff;
        context2d.putImageData(image, 0, 0);
        puts++;
        setTimeout(put, Math.max(0, started + (puts * 1000) / 35 - performance.now()));
      };
      put();
    }, [width, height]);
    return await cpuWhile(rootPid, () => page.waitForTimeout(seconds * 1000));
  } finally {
    await page.close();
  }
}
