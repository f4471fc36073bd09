// The page's service worker: the whole build kept in one cache named after the build, so
// that after one visit the game opens and plays with no network.
//
// Installing fetches every file of the build into "threadlock-<version>", each revalidated
// with the server (never an older copy out of the browser's HTTP cache). A new build is
// fetched that way in the background while the old one plays; it then waits, and takes over
// only once no page of the old build is open (no skipWaiting), so it never changes the game
// under a level in play: the next launch opens it. Activating removes every other build's
// cache. Saved progress lives in IndexedDB, which this never touches.
//
// The build fills in Build (tools/web-site.py): its version, a digest of every file, and the
// files, relative to this script.
const Build = /*@build*/{ "version": "unbuilt", "files": [] }/*@end*/;
const Cache = 'threadlock-' + Build.version;

self.addEventListener('install', event => {
    event.waitUntil(caches.open(Cache).then(cache =>
        cache.addAll(Build.files.map(file => new Request(file, { cache: 'no-cache' })))));
});

self.addEventListener('activate', event => {
    event.waitUntil(caches.keys()
        .then(names => Promise.all(names
            .filter(name => name.startsWith('threadlock-') && name !== Cache)
            .map(name => caches.delete(name))))
        // The first visit's page is this build's already: take it now rather than at its
        // next load, so it plays offline from here on.
        .then(() => self.clients.claim()));
});

self.addEventListener('fetch', event => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
    // The page itself, opened at the scope or by its name (with any query).
    const path = new URL(request.url).pathname, scope = new URL(self.registration.scope).pathname;
    const page = request.mode === 'navigate' && (path === scope || path === scope + 'index.html')
        ? 'index.html' : null;
    event.respondWith(caches.open(Cache)
        .then(cache => cache.match(page || request, { ignoreSearch: true }))
        .then(hit => hit || fetch(request)));
});
