// Keeps the game's files so that an installed game starts with no network. Each build has its
// own cache (the build writes its version below); a new build is taken on the next start and
// the old cache goes.
const VERSION = 'BLOCKHOUSE_BUILD_VERSION';
const CACHE = 'blockhouse-' + VERSION;
const FILES = ['./', 'index.html', 'page.js', 'style.css', 'manifest.webmanifest',
  'blockhouse.js', 'blockhouse.wasm', 'blockhouse.data', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('blockhouse-') && k !== CACHE)
      .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The game's own files from the cache; anything else (the promotion) from the network as is.
self.addEventListener('fetch', (e) => {
  const url = new URL(e.request.url);
  if (e.request.method !== 'GET' || url.origin !== self.location.origin) return;
  e.respondWith(caches.open(CACHE).then((c) => c.match(e.request, { ignoreSearch: true })
    .then((hit) => hit || fetch(e.request))));
});
