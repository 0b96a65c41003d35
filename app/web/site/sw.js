// Offline: every file of the site is cached at install, served from the cache first, and the
// cache of an older build is dropped once this one is active. The build fills in the list.
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'pressmark-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('pressmark-') && k !== CACHE)
                                      .map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  // The page itself is matched without its query (?culture=, ?noads).
  event.respondWith(caches.open(CACHE)
      .then((cache) => cache.match(event.request, {ignoreSearch: url.pathname.endsWith('/') ||
                                                                 url.pathname.endsWith('.html')}))
      .then((hit) => hit || fetch(event.request)));
});

// A tap on a reminder brings the app forward (or opens it).
self.addEventListener('notificationclick', (event) => {
  event.notification.close();
  event.waitUntil(self.clients.matchAll({type: 'window'}).then((windows) => {
    for (const w of windows) if ('focus' in w) return w.focus();
    return self.clients.openWindow('./');
  }));
});
