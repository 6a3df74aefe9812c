// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the site's files so that the page opens again without a network. The cache is named by
// the program's version: a new version's worker fills a cache of its own and removes the old one.
'use strict';

const cacheName = 'stokes-demo-@VERSION@';
// Every file of the site. The page registers this worker once the program has started, so the
// program's code comes from the browser's own cache and the first visit loads it once.
const siteFiles = [@SITE_FILES@];

self.addEventListener('install', event => {
    event.waitUntil(caches.open(cacheName)
                        .then(cache => cache.addAll(siteFiles))
                        .then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
    event.waitUntil(caches.keys()
                        .then(names => Promise.all(
                                  names.filter(name => name.startsWith('stokes-demo-') &&
                                                       name !== cacheName)
                                      .map(name => caches.delete(name))))
                        .then(() => self.clients.claim()));
});

// The kept copy first: the site changes only with a new version, which comes with a new worker.
self.addEventListener('fetch', event => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
        return;
    }
    event.respondWith(caches.open(cacheName).then(async cache => {
        const kept = await cache.match(request, {ignoreSearch: true});
        if (kept) {
            return kept;
        }
        const response = await fetch(request);
        if (response.ok) {
            // Kept while the page reads its own copy, which is not held back until it is kept.
            event.waitUntil(cache.put(request, response.clone()));
        }
        return response;
    }));
});
