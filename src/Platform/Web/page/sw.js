// The game's service worker: keeps this version's files so that the game starts without a
// network after the first visit. The build writes the version and the file list below.
"use strict";
const VERSION = "@VERSION@";
const FILES = @FILES@;
const CACHE = "vellum-" + VERSION;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith("vellum-") && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// This version's files from the cache; anything else (and a file not cached yet) from the
// network. The page itself answers for any address inside the game's folder.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const key = request.mode === "navigate" ? new URL("./", self.location).href : request.url;
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(key, { ignoreSearch: true }).then((hit) => hit || fetch(request))));
});
