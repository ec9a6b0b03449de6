// What the browser tests share: Debian's Chromium found and started headless,
// and a wait for a condition on the page.
import { existsSync } from 'node:fs';
import { delimiter, join } from 'node:path';
import { chromium } from 'playwright-core';

// The Chromium on PATH, or DRIFTBOX_CHROMIUM.
export function findChromium() {
  if (process.env.DRIFTBOX_CHROMIUM) return process.env.DRIFTBOX_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    for (const dir of (process.env.PATH ?? '').split(delimiter)) {
      if (dir && existsSync(join(dir, name))) return join(dir, name);
    }
  }
  throw new Error('no chromium on PATH (install Debian\'s chromium, or set DRIFTBOX_CHROMIUM)');
}

// A headless Chromium with a profile of its own in `profile`.
export function launch(profile, options) {
  const root = process.getuid?.() === 0;
  return chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    // Chromium's own sandbox cannot start as root; for everyone else it stays.
    chromiumSandbox: !root,
    args: [
      '--headless',
      '--disable-gpu',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
    ...options,
  });
}

// The first truthy value of `condition`, asked every 100 ms.
export async function until(what, condition, timeoutMs) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await condition();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}
