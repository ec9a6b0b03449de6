// Keeps a copy of the page's files so that it plays without the server after
// the first visit. The network comes first, so a new build reaches the
// player at the next visit; without it the copy serves.
const kCache = 'driftbox';
const kFiles = [
  './',
  'index.html',
  'page.js',
  'session_page.js',
  'driftbox.js',
  'driftbox.wasm',
  'speaker_worklet.js',
  'speaker_wasm.js',
  'driftbox_speaker.wasm',
  'manifest.webmanifest',
  'icon-192.png',
  'icon-512.png',
];

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches.open(kCache)
      .then((cache) => cache.addAll(kFiles.map((file) => new Request(file, { cache: 'reload' }))))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    fetch(request)
      .then((response) => {
        if (response.ok) {
          const copy = response.clone();
          caches.open(kCache).then((cache) => cache.put(request, copy));
        }
        return response;
      })
      .catch(async () => {
        const cached = await caches.match(request, { ignoreSearch: true });
        if (cached) return cached;
        throw new Error('DRIFTBOX: ' + request.url + ' is neither on the network nor kept');
      }),
  );
});
