// Keeps the page's files so that it plays without the server after the first
// visit. Every file but the page is named for a digest of its contents, so a
// kept one never goes stale: those come from the copy, and only the page is
// asked of the network first, so that a new build reaches the player at the
// next visit. A new build is a new list below, and so a new worker, which
// takes over the files it shares with the last one and fetches only the rest.
const kSite = { version: 'unbuilt', files: [] };
const kCache = `driftbox-${kSite.version}`;
const kPage = './';

async function keep(cache, file) {
  const kept = file === kPage ? null : await caches.match(file);
  // The page has just loaded most of them: the browser's cache has those.
  const response = kept ?? (await fetch(new Request(file, { cache: 'force-cache' })));
  if (!response.ok) throw new Error(`DRIFTBOX: ${file} could not be kept (${response.status})`);
  await cache.put(file, response);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(kCache);
    await Promise.all([kPage, ...kSite.files].map((file) => keep(cache, file)));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('driftbox') && name !== kCache) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

async function page(event) {
  try {
    const response = await fetch(event.request);
    if (response.ok) {
      const copy = response.clone();
      event.waitUntil(caches.open(kCache).then((cache) => cache.put(kPage, copy)));
    }
    return response;
  } catch (error) {
    const kept = await caches.match(kPage, { cacheName: kCache });
    if (kept) return kept;
    throw error;
  }
}

async function file(request) {
  return (await caches.match(request, { cacheName: kCache })) ?? fetch(request);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(request.mode === 'navigate' ? page(event) : file(request));
});
