// What the browser tests share: Debian's Chromium found and started headless,
// the site served to it, and a wait for a condition on the page.
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';
import { chromium } from 'playwright-core';

import { serveFolder } from '../../tools/serve-web.mjs';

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

// Serves the site in `siteDir` on 127.0.0.1 and opens it in a fresh headless
// Chromium with `options`, for `play({ page, url, context, server, problems })`;
// `problems` gathers the page's errors as they come.
export async function withSite(siteDir, options, play) {
  if (!existsSync(join(siteDir, 'index.html'))) throw new Error(`${siteDir} has no page: run make web`);
  const { server, url } = await serveFolder(siteDir, 0);
  const profile = mkdtempSync(join(tmpdir(), 'driftbox-chromium-'));
  let context = null;
  try {
    context = await launch(profile, options);
    const page = context.pages()[0] ?? (await context.newPage());
    const problems = [];
    page.on('pageerror', (error) => problems.push(error.message));
    page.on('console', (m) => m.type() === 'error' && problems.push(m.text()));
    await play({ page, url, context, server, problems });
  } finally {
    if (context) await context.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
  }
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
