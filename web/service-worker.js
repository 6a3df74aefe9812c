// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps one version of the site so that the page opens again without a network. The build names
// each version by the digest of its files (scripts/web/stamp.py): the page asks for every file
// under an address that carries the digest, and this worker keeps exactly the files of its own
// list, each checked against its SHA-256, in a cache named by the version and the digest. The
// page itself comes from the network whenever there is one, so that a new version runs at the
// first visit after it is put up; its files are then at addresses of their own, which no older
// cache or worker answers.
'use strict';

const cacheName = '@CACHE@';
// Each file's address, relative to this worker, and the SHA-256 of its contents.
const siteFiles = @SITE_FILES@;

const hex = buffer => Array.from(new Uint8Array(buffer), byte => byte.toString(16).padStart(2, '0'))
                          .join('');

// The file at `address` as this version has it. An address with the digest names one content
// only, so the browser's cache may give it (the page has just loaded the program, and it is not
// fetched twice); the page's own address does not, and is fetched anew. A file that is not what
// the list says (a server that has meanwhile been given another version) is fetched once more
// past every cache, and if it still differs, this version is not kept at all.
async function fetchChecked(address, expected) {
    const modes = address.includes('?v=') ? ['default', 'reload'] : ['reload'];
    for (const mode of modes) {
        const response = await fetch(address, {cache: mode});
        if (!response.ok) {
            throw new Error(`${address}: ${response.status} ${response.statusText}`);
        }
        const body = await response.clone().arrayBuffer();
        if (hex(await crypto.subtle.digest('SHA-256', body)) === expected) {
            return response;
        }
    }
    throw new Error(`${address}: not the file of ${cacheName}`);
}

self.addEventListener('install', event => {
    event.waitUntil((async () => {
        const responses = await Promise.all(Object.entries(siteFiles).map(
            async ([address, expected]) => [address, await fetchChecked(address, expected)]));
        // Kept only once every file has come: a cache holds a whole version or none.
        const cache = await caches.open(cacheName);
        await Promise.all(responses.map(([address, response]) => cache.put(address, response)));
        await self.skipWaiting();
    })().catch(async error => {
        await caches.delete(cacheName);
        throw error;
    }));
});

self.addEventListener('activate', event => {
    event.waitUntil(caches.keys()
                        .then(names => Promise.all(
                                  names.filter(name => name.startsWith('stokes-demo-') &&
                                                       name !== cacheName)
                                      .map(name => caches.delete(name))))
                        .then(() => self.clients.claim()));
});

// A page from the network, checked anew, and the kept one only without a network. Every
// other file by its exact address from the cache: an address of another version is not in it and
// goes to the network. An address without a digest (a licence opened from its link) is this
// version's file.
self.addEventListener('fetch', event => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
        return;
    }
    if (request.mode === 'navigate') {
        event.respondWith(fetch(request.url, {cache: 'no-cache'}).catch(async error => {
            const kept = (await caches.match(request, {cacheName, ignoreSearch: true})) ??
                         (await caches.match('./', {cacheName}));
            if (!kept) {
                throw error;
            }
            return kept;
        }));
        return;
    }
    event.respondWith((async () => {
        const cache = await caches.open(cacheName);
        const search = new URL(request.url).search;
        const kept = await cache.match(request, {ignoreSearch: search === ''});
        return kept ?? fetch(request);
    })());
});
