// Keeps the game playable offline. The build names its files and their SHA-256 above this
// line (self.varnikBuild); they are downloaded once, checked, and kept in a cache named by the
// build's hash, then served from there before the network. A new build's worker fetches its own
// files into its own cache while the old one goes on serving the old; it takes over on the next
// launch (the page asks it to before it loads anything), so a page never gets files of two builds.
'use strict';
const build = self.varnikBuild;
const cacheName = 'varnik-' + build.id;
const types = {
  html: 'text/html; charset=utf-8', js: 'text/javascript', wasm: 'application/wasm', data: 'application/octet-stream',
  webmanifest: 'application/manifest+json', png: 'image/png',
};

const hex = buffer => [...new Uint8Array(buffer)].map(b => b.toString(16).padStart(2, '0')).join('');

self.addEventListener('install', event => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    for (const [name, sha] of Object.entries(build.files)) {
      // An install cut short keeps what it had checked.
      if (await cache.match(name)) continue;
      const response = await fetch(name, { cache: 'no-store' });
      if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
      const body = await response.arrayBuffer();
      // The server may have moved on to a newer build meanwhile: only this build's bytes go in.
      if (hex(await crypto.subtle.digest('SHA-256', body)) !== sha) throw new Error(`${name} is not this build's`);
      const type = types[name.slice(name.lastIndexOf('.') + 1)] || 'application/octet-stream';
      await cache.put(name, new Response(body, { headers: { 'Content-Type': type } }));
    }
  })());
});

self.addEventListener('activate', event => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('varnik-') && name !== cacheName) await caches.delete(name);
  })());
});

// The page, at its start, when a newer build is waiting: take over now.
self.addEventListener('message', event => {
  if (event.data === 'take over') self.skipWaiting();
});

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  let name = url.pathname.slice(scope.pathname.length);
  // Every address of the page (with its query: ?autoplay&levels=1) is the one page.
  if (request.mode === 'navigate' && (name === '' || name === 'index.html')) name = 'index.html';
  if (!Object.prototype.hasOwnProperty.call(build.files, name)) return;
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    const hit = await cache.match(name);
    if (hit) return hit;
    // The browser dropped the cache: this build is gone, so from here on everything comes
    // from the network, all of one build.
    await caches.delete(cacheName);
    return fetch(request);
  })());
});
