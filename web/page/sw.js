// The offline copy of one build: every file of the build is cached on the first visit
// under the build's own version, and every request is answered from that cache, so the
// game starts with the network off. A new build's worker caches the new files whole
// before it takes over (on the next visit, once no page runs the old one) and then
// deletes the old cache: a page never mixes files of two builds. The worker's copies
// are checked with the server ("no-cache"), so files the page has just fetched come from
// the browser's HTTP cache after a short "not modified" instead of twice over the wire.
"use strict";
const VERSION = "@VERSION@";
const CACHE = "sweet-isles-" + VERSION;
const FILES = [@FILES@];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((f) => new Request(f, {cache: "no-cache"})))));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then((keys) => Promise.all(
    keys.filter((k) => k.startsWith("sweet-isles-") && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") {
    return;
  }
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(event.request, {ignoreSearch: true}).then((hit) => hit || fetch(event.request))));
});
