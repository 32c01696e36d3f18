// The service worker: keeps the whole game in a cache so a later visit plays without a
// network. The build writes the cache name from a hash of the files, so a new build installs
// a fresh cache and drops the old one; an unchanged build keeps serving what it has.
'use strict';

const CACHE = 'skyhop-@SKYHOP_CACHE_VERSION@';
const FILES = [
  './',
@SKYHOP_CACHE_FILES@];

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    // A first install takes the files the page has just downloaded from the browser's cache
    // (a first visit downloads nothing twice). An update must not: a host that lets files be
    // cached would hand back the old build, so it asks the server for every file again.
    const older = (await caches.keys()).some((n) => n.startsWith('skyhop-') && n !== CACHE);
    const cache = await caches.open(CACHE);
    await cache.addAll(FILES.map((f) => new Request(f, { cache: older ? 'reload' : 'default' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('skyhop-') && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      // The page itself may be asked for with a query; it is one page either way.
      cache.match(request, {ignoreSearch: request.mode === 'navigate'}).then((hit) => hit || fetch(request))));
});
