// What the browser asks of the server: each request's path, as the server
// saw it, and what a first and a later visit may ask; and the page without
// the server.
import { until } from './chromium.mjs';
import { pageState } from './page_look.mjs';
import { check, figure } from './report.mjs';

export function requestLog(server) {
  const log = [];
  log.bytes = 0;
  server.on('request', (request, response) => {
    log.push(new URL(request.url, 'http://127.0.0.1').pathname);
    // The server sends each body whole, with end().
    const end = response.end.bind(response);
    response.end = (body, ...rest) => {
      log.bytes += body?.length ?? 0;
      return end(body, ...rest);
    };
  });
  return log;
}

function counted(log) {
  const counts = new Map();
  for (const path of log) counts.set(path, (counts.get(path) ?? 0) + 1);
  return counts;
}

// The first visit, from the page's first request until its copy is kept:
// every file of the site once, and none twice. `names`: the site's files.
export function checkFirstVisit(log, names) {
  const counts = counted(log);
  const twice = [...counts].filter(([, n]) => n > 1).map(([path, n]) => `${path} ${n} times`);
  const files = [...names.values()].map((name) => (name === 'index.html' ? '/' : '/' + name));
  const missing = files.filter((path) => !counts.has(path));
  const strangers = [...counts.keys()].filter((path) => !files.includes(path));
  figure('a first visit', `${log.length} requests for the ${files.length} files of the site, ${log.bytes} bytes`);
  check(twice.length === 0 && strangers.length === 0, 'a first visit fetches each file once',
        [...twice, ...strangers].join(', '));
  check(missing.length === 0, 'after the first visit the page has every file of its site', missing.join(' '));
}

// A later visit, with the copy kept: the page and the worker, which holds
// the list of the site's files, and nothing else.
function checkLaterVisit(log) {
  const counts = counted(log);
  const others = [...counts].filter(([path, n]) => !['/', '/sw.js'].includes(path) || n > 1);
  figure('a later visit', `${log.length} requests (${log.join(' ')}), ${log.bytes} bytes`);
  check(counts.get('/') === 1 && others.length === 0,
        'a later visit fetches only the page and the list of the site\'s files', log.join(' '));
}

// The first visit's copy kept, a later visit asks only for the page and the
// list of files; without the server the page opens and plays from its copy.
export async function laterVisits(page, server, log) {
  const controlled = await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    return navigator.serviceWorker.controller !== null;
  });
  check(controlled, 'a service worker keeps the page');
  log.length = 0;
  log.bytes = 0;
  await page.reload();
  await until('the page again', async () => (await pageState(page)).volumeEnabled, 10000).catch(() => null);
  await page.waitForTimeout(1000);
  checkLaterVisit(log);
  server.closeAllConnections();
  await new Promise((r) => server.close(r));
  await page.reload();
  const s = await until('the page from its own copy', async () => {
    const state = await pageState(page);
    return state.volumeEnabled ? state : null;
  }, 10000).catch(() => null);
  check(s !== null && s.phase === 'waiting', 'without the server the page still opens');
  check(s !== null && s.volume === '100', 'the volume chosen on the last visit stands', s?.volume);
  await page.keyboard.press('x');
  const notice = await until('the notice offline', async () => (await pageState(page)).picture.width === 640, 20000)
    .catch(() => false);
  check(notice, 'without the server the program still plays');
}
