// Vortell's service worker: keeps the page's own files in a cache of this
// version and serves them from there, so the page loads with no network.
// The build writes the version (a digest of the files) and the list of
// files in. A new version installs beside the old, takes over at once and
// removes the old cache.
'use strict';

const kVersion = '@VERSION@';
const kFiles = [@FILES@];
const kCache = 'vortell-' + kVersion;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache)
      .then((cache) => cache.addAll(kFiles.map((name) => new Request(name, { cache: 'reload' }))))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith('vortell-') &&
                                                          name !== kCache)
                                       .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.match(request, { ignoreSearch: true, cacheName: kCache })
      .then((kept) => kept || fetch(request)));
});
