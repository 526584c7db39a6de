// Keeps the page's files so that the game also starts without a network.
// Network first: a page served anew (a new build) is always the one shown,
// and every file fetched is kept; without a network the kept files are used.
// The files are kept in a cache of this build (its name is set when the page
// is built, as in the page's own requests); a new build's worker drops the
// caches of older builds once it takes over.
'use strict';
var BUILD = '@KASTELLON_BUILD@';
var PREFIX = 'kastellon-';
var CACHE = PREFIX + BUILD;
var FILES = ['./', 'index.html', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png',
             'kastellon.js?v=' + BUILD, 'kastellon.wasm.gz?v=' + BUILD,
             'kastellon.data.gz?v=' + BUILD];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(FILES).catch(function () {});
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf(PREFIX) === 0 && name !== CACHE;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin)
    return;
  // The page itself is always asked of the server (never the browser's
  // cache), so that it names the newest build.
  var fresh = request.mode === 'navigate'
      ? fetch(request.url, { cache: 'no-cache', credentials: 'same-origin' })
      : fetch(request);
  event.respondWith(fresh.then(function (response) {
    if (response.ok) {
      var copy = response.clone();
      caches.open(CACHE).then(function (cache) { cache.put(request, copy); });
    }
    return response;
  }, function () {
    return caches.match(request, { ignoreSearch: request.mode === 'navigate' })
        .then(function (kept) { return kept || Response.error(); });
  }));
});
