// Vortell's service worker: keeps the page's own files in a cache of this
// version and serves them from there, so the page loads with no network.
// The build writes the version (a digest of the files) and the list of
// files in. A new version installs beside the old, takes over at once and
// removes the old cache.
'use strict';

const kVersion = '@VERSION@';
const kFiles = [@FILES@];
const kCache = 'vortell-' + kVersion;

// The page's own files, asked for without a query, are answered from the
// cache by the browser itself, where it can route them (addRoutes): no
// worker is started between a visit and its bytes. A file the cache lacks
// comes from the network; the worker's own answer below serves the rest.
function routeToCache(event) {
  if (typeof event.addRoutes !== 'function' || typeof URLPattern !== 'function') return;
  const scope = new URL(self.registration.scope);
  const literal = (text) => text.replace(/[\\:*?+(){}]/g, '\\$&');
  try {
    event.addRoutes({
      condition: { urlPattern: new URLPattern({
        protocol: literal(scope.protocol.slice(0, -1)), hostname: literal(scope.hostname),
        port: scope.port, pathname: literal(scope.pathname) + '*', search: '' }) },
      source: { cacheName: kCache },
    }).catch(() => {});
  } catch (e) {
    // A browser that routes no cache: the worker answers everything.
  }
}

self.addEventListener('install', (event) => {
  routeToCache(event);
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
