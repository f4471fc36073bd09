// The page's saved progress: the data folder (/data: the store and its backup, the consent
// answer, the analytics log) kept in IndexedDB, the database "threadlock", one record a file:
// the progress in the object store "files", the analytics log in "log".
//
// Sections: the database; the folder; saving; one page at a time; reading at start.
//
// The game's file system is memory. Before the game starts, every record is written back into
// /data. Each time the game says a file there changed (SavedFiles::Changed, called only once a
// change is whole), the folder is read at once, in that same task, so the copy is a state the
// game really had; the files that differ from what IndexedDB holds go there in ONE readwrite
// transaction per object store. IndexedDB applies a transaction whole or not at all (a reload,
// a closed browser or a crash part way aborts it), so the stored progress is always one such
// state: the old or the new, never the store of one moment beside the backup of another. The
// analytics log goes in a transaction of its own on a store of its own, so saving progress
// never waits on it, nor fails with it when the site's storage is full (the game keeps the log
// itself bounded, Platform/Services/LocalAnalytics.h). One transaction a store is in flight at
// a time; what changes meanwhile goes in the next one, read when the one in flight is done.
//
// emscripten's IDBFS is not used: it lists the files when asked but reads them only after an
// IndexedDB round trip, and it tells changed files by their time stamps in milliseconds.
//
// Only one page at a time uses the stored progress: a Web Lock ("threadlock-progress"), or,
// where there is none (a page on plain http), a lease in IndexedDB that its page renews every
// second and that every save checks in its own transaction (see "one page at a time").
//
// When IndexedDB is missing, refused or silent (it never answers within OpenWaitMs), the game
// plays without saving and the player is told once; so are saves that fail and work again
// (Module.ccall 'threadlock_saving', Program/WebMain.cpp).
//
// Module.dataStorage: .asked counts the changes told, .saved the last of them that IndexedDB
// holds whole (both stores), .progressSaved the last the progress store holds; .ready is false
// when IndexedDB can't be used (progress then lasts as long as the page); .skipped names the
// stored records that were not files of the folder.
(function () {
    const Root = '/data', Db = 'threadlock', DbVersion = 2;
    const Files = 'files', Log = 'log', Lease = 'lease';
    // The analytics log (Platform/Services/Services.h); everything else is progress.
    const LogFiles = new Set(['analytics.jsonl']);
    const OpenWaitMs = 3000;
    const storage = { asked: 0, saved: 0, progressSaved: 0, ready: false, skipped: [], changed: () => changed() };
    Module.dataStorage = storage;
    let db = null;

    function say(text) { console.warn('threadlock: ' + text); }

    // What the player is told, through the game once it runs (0 saving works again, 1 a save
    // failed, 2 nothing of this visit will be kept), reasons in a player's words.
    const pending = [];
    function tell(what, reason) {
        if (Module.calledRun && Module._threadlock_saving)
            Module.ccall('threadlock_saving', null, ['number', 'string'], [what, reason || '']);
        else
            pending.push([what, reason]);
    }
    Module.postRun = [].concat(Module.postRun || [], () => {
        // (No destructuring in a for-of: emscripten's minifier of this era mangles it.)
        pending.splice(0).forEach(told => tell(told[0], told[1]));
    });
    function plainReason(error) {
        const name = error && error.name;
        if (name === 'QuotaExceededError') return 'the browser\'s storage for this site is full';
        if (name === 'SecurityError' || name === 'NotAllowedError') return 'the browser doesn\'t let this site keep anything';
        return 'the browser refused to store it';
    }

    // --- the database ---

    // Opens (and makes or brings up to date) the database; done(error, db) once, error after
    // OpenWaitMs of silence (a late answer is closed unused: this visit has started without it).
    function openDatabase(done) {
        let answered = false;
        const answer = (error, opened) => {
            if (answered) return opened && opened.close();
            answered = true;
            clearTimeout(timer);
            done(error, opened);
        };
        const timer = setTimeout(() => answer(new Error('no answer in ' + OpenWaitMs / 1000 + ' s')), OpenWaitMs);
        let request;
        try {
            request = indexedDB.open(Db, DbVersion);
        } catch (e) {
            return answer(e);
        }
        request.onupgradeneeded = event => {
            const opened = request.result, tx = request.transaction;
            if (!opened.objectStoreNames.contains(Files)) opened.createObjectStore(Files);
            if (!opened.objectStoreNames.contains(Log)) opened.createObjectStore(Log);
            if (!opened.objectStoreNames.contains(Lease)) opened.createObjectStore(Lease);
            // A first version kept the log among the progress: it moves to its own store.
            if (event.oldVersion < 2) {
                const files = tx.objectStore(Files);
                for (const name of LogFiles) {
                    const old = files.get(name);
                    old.onsuccess = () => {
                        if (old.result === undefined) return;
                        tx.objectStore(Log).put(old.result, name);
                        files.delete(name);
                    };
                }
            }
        };
        request.onsuccess = () => {
            const opened = request.result;
            // A newer page wants to bring the database up: let it (this page's saves then fail
            // and say so, as they should: it is not the page playing any more).
            opened.onversionchange = () => opened.close();
            answer(null, opened);
        };
        request.onerror = () => answer(request.error || new Error('refused'));
        request.onblocked = () => say('the saved progress waits for another page of the game to close');
    }

    // --- the folder ---

    // The data folder as it is now: file name (from /data, with subfolders) -> bytes.
    function readFolder() {
        const files = new Map();
        const walk = (dir, prefix) => {
            for (const name of FS.readdir(dir)) {
                if (name === '.' || name === '..') continue;
                const path = dir + '/' + name;
                const mode = FS.stat(path).mode;
                if (FS.isDir(mode)) walk(path, prefix + name + '/');
                else if (FS.isFile(mode)) files.set(prefix + name, FS.readFile(path));
            }
        };
        walk(Root, '');
        return files;
    }

    function same(a, b) {
        if (a.length !== b.length) return false;
        for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
        return true;
    }

    // The bytes of a stored record in any form a browser may hand back, or null when it holds
    // no bytes. (A Blob is read before the folder is written: see read.)
    function bytesOf(value) {
        if (value instanceof Uint8Array) return value;
        if (ArrayBuffer.isView(value)) return new Uint8Array(value.buffer, value.byteOffset, value.byteLength);
        if (value instanceof ArrayBuffer) return new Uint8Array(value);
        return null;
    }

    // A record's name as a path under /data, or null: names of files only, each part a plain
    // name ("", "sub/", "a//b", "../x" are not).
    function pathOf(name) {
        if (typeof name !== 'string' || !name) return null;
        const parts = name.split('/');
        if (parts.some(p => !p || p === '.' || p === '..')) return null;
        return parts;
    }

    // --- saving ---

    // Each object store: what IndexedDB holds of it (file name -> bytes), its transaction in
    // flight and whether more changed meanwhile, the last change it holds, and whether its
    // last save failed.
    function channel(store, takes) {
        return { store, takes, stored: new Map(), inFlight: false, again: false, savedUpTo: 0, failing: false };
    }
    const channels = [channel(Files, name => !LogFiles.has(name)), channel(Log, name => LogFiles.has(name))];
    const progress = channels[0];

    function changed() {
        ++storage.asked;
        send();
    }

    function settle() {
        storage.progressSaved = progress.savedUpTo;
        storage.saved = Math.min(...channels.map(c => c.savedUpTo));
    }

    function send() {
        if (!db) return;
        const now = readFolder();
        for (const c of channels) sendTo(c, now);
        settle();
    }

    function sendTo(c, folder, upTo = storage.asked) {
        if (c.inFlight) {
            c.again = true;
            return;
        }
        const now = new Map();
        folder.forEach((bytes, name) => { if (c.takes(name)) now.set(name, bytes); });
        const put = [], gone = [];
        now.forEach((bytes, name) => {
            if (!c.stored.has(name) || !same(c.stored.get(name), bytes)) put.push(name);
        });
        c.stored.forEach((bytes, name) => {
            if (!now.has(name)) gone.push(name);
        });
        if (!put.length && !gone.length) {
            c.savedUpTo = upTo;
            return;
        }
        c.inFlight = true;
        const finish = (ok, error) => {
            c.inFlight = false;
            if (ok) {
                c.stored = now;
                c.savedUpTo = upTo;
            }
            if (c === progress && ok && c.failing) tell(0);
            if (c === progress && !ok && !c.failing && db) tell(1, plainReason(error));
            c.failing = !ok;
            settle();
            if (c.again && db) {
                c.again = false;
                sendTo(c, readFolder());
                settle();
            }
        };
        let tx;
        const write = () => {
            const files = tx.objectStore(c.store);
            for (const name of put) files.put(now.get(name), name);
            for (const name of gone) files.delete(name);
            // Every request is in: no need to wait for the transaction to end by itself.
            if (tx.commit) tx.commit();
        };
        try {
            tx = db.transaction(leased ? [c.store, Lease] : [c.store], 'readwrite');
            if (leased) {
                // Only the page holding the lease writes: in the same transaction, so no other
                // page can take it between the look and the write.
                const holder = tx.objectStore(Lease).get(LeaseKey);
                holder.onsuccess = () => {
                    if (!holder.result || holder.result.id !== pageId) return lostTheLease(tx);
                    try {
                        write();
                        written = true;
                    } catch (e) {
                        say('saving to the browser failed: ' + e);
                        try { tx.abort(); } catch (ignored) {}
                    }
                };
            } else {
                write();
            }
        } catch (e) {
            // Nothing of a change half sent: what was put before the failure goes too.
            if (tx) try { tx.abort(); } catch (ignored) {}
            say('saving to the browser failed: ' + e);
            return finish(false, e);
        }
        // (Written only once the lease was seen, in the leased case: the puts must be in.)
        let written = !leased;
        tx.oncomplete = () => finish(written);
        // Aborted: IndexedDB still holds what it held, and `stored` says so.
        tx.onabort = () => {
            if (db) say('saving ' + (c === progress ? 'the progress' : 'the analytics log') +
                        ' to the browser failed: ' + (tx.error || 'aborted'));
            finish(false, tx.error);
        };
    }

    // --- one page at a time ---

    // One page at a time plays on the stored progress, as one copy of the game uses a data
    // folder at a time on the desktop: a second tab would write its progress over the first's.
    // A page that can't have it within LockWaitMs (a reload gets it as soon as the page it
    // replaces is gone) says so and does not start.
    const LockWaitMs = 3000;
    const Elsewhere = 'threadlock: the game is open in another tab or window; close it, then ' +
                      'reload this page (nothing was read or saved here)';
    // The Web Lock, held while the page lives.
    function withTheLock(then, otherwise) {
        const giveUp = new AbortController();
        const timer = setTimeout(() => giveUp.abort(), LockWaitMs);
        navigator.locks.request('threadlock-progress', { signal: giveUp.signal }, () => {
            clearTimeout(timer);
            then();
            return new Promise(() => {});  // never let go while the page lives
        }).catch(e => {
            if (e && e.name === 'AbortError') Module.printErr(Elsewhere);
            else otherwise();  // no lock to be had: go on as if there were none
        });
    }

    // Without the Web Lock (no secure context): a lease, {id, until}, under LeaseKey in the
    // store "lease". A page takes it when there is none, or when the one there has run out
    // (its page is gone, or was frozen in the background for longer than LeaseMs), and renews
    // it every HeartbeatMs. A page that finds its lease taken (it was frozen, another took over)
    // stops saving and says so. A page closing gives its lease back; one that crashed leaves it
    // to run out, so a reload waits up to LeaseMs for it.
    const LeaseKey = 'holder', LeaseMs = 4000, HeartbeatMs = 1000;
    const pageId = Math.random().toString(36).slice(2) + Date.now().toString(36);
    let leased = false, heartbeat = 0;
    function lease(opened, mine, taken) {
        const tx = opened.transaction(Lease, 'readwrite'), leases = tx.objectStore(Lease);
        let got = false;
        const look = leases.get(LeaseKey);
        look.onsuccess = () => {
            const held = look.result;
            if (held && held.id !== pageId && held.until >= Date.now()) return;
            leases.put({ id: pageId, until: Date.now() + LeaseMs }, LeaseKey);
            got = true;
        };
        tx.oncomplete = () => (got ? mine : taken)();
        tx.onabort = () => taken();
    }
    function withTheLease(opened, then) {
        const end = Date.now() + LeaseMs + 1000;
        const attempt = () => lease(opened, () => {
            leased = true;
            heartbeat = setInterval(renew, HeartbeatMs);
            then();
        }, () => {
            if (Date.now() > end) Module.printErr(Elsewhere);
            else setTimeout(attempt, 250);
        });
        attempt();
    }
    function renew() {
        if (db) lease(db, () => {}, () => lostTheLease());
    }
    function lostTheLease(tx) {
        if (tx) try { tx.abort(); } catch (ignored) {}
        if (!db) return;
        db = null;
        clearInterval(heartbeat);
        Module.printErr('threadlock: the game was opened in another tab or window while this one was ' +
                        'in the background; it plays there now (nothing more is saved here)');
    }
    function giveBackTheLease() {
        if (!leased || !db) return;
        const tx = db.transaction(Lease, 'readwrite'), leases = tx.objectStore(Lease);
        const look = leases.get(LeaseKey);
        look.onsuccess = () => { if (look.result && look.result.id === pageId) leases.delete(LeaseKey); };
    }

    // --- reading at start ---

    function load() {
        FS.mkdir(Root);
        addRunDependency('saved-progress');
        // Ask the browser to keep the site's storage through a low disk (best effort: it may
        // say no until the player has come back a few times, or installed the game).
        if (navigator.storage && navigator.storage.persist)
            navigator.storage.persisted().then(kept => kept || navigator.storage.persist())
                .then(kept => console.log('threadlock: the browser ' + (kept ? 'keeps' : 'may clear') + ' this site\'s storage'),
                      () => {});
        const start = why => {
            if (why) {
                say('the browser keeps no progress (' + why.detail + '); this visit plays without saving');
                tell(2, why.plain);
            }
            removeRunDependency('saved-progress');
        };
        const noStorage = (detail, plain) => start({ detail, plain });
        if (typeof indexedDB === 'undefined' || !indexedDB)
            return noStorage('no IndexedDB', 'this browser gives the game no storage');
        const open = then => openDatabase((error, opened) => {
            if (!error) return then(opened);
            if (error instanceof Error && /^no answer/.test(error.message))
                noStorage('IndexedDB ' + error.message, 'the browser\'s storage doesn\'t answer');
            else
                noStorage(String(error), 'the browser doesn\'t let this site keep anything');
        });
        const readFrom = opened => read(opened, start, noStorage);
        if (navigator.locks && typeof AbortController !== 'undefined')
            withTheLock(() => open(readFrom), () => open(opened => withTheLease(opened, () => readFrom(opened))));
        else
            open(opened => withTheLease(opened, () => readFrom(opened)));
    }

    // Every record of both stores into /data; then the game starts.
    function read(opened, start, noStorage) {
        let tx;
        try {
            tx = opened.transaction([Files, Log], 'readonly');
        } catch (e) {
            return noStorage(String(e), 'the browser doesn\'t let this site keep anything');
        }
        const got = channels.map(c => {
            const files = tx.objectStore(c.store);
            return { c, names: files.getAllKeys(), contents: files.getAll() };
        });
        tx.onabort = () => noStorage(String(tx.error), 'the browser doesn\'t let this site keep anything');
        tx.oncomplete = () => {
            const records = [];
            for (const g of got)
                for (let i = 0; i < g.names.result.length; ++i)
                    records.push({ c: g.c, name: g.names.result[i], value: g.contents.result[i] });
            // Blobs are read first; then everything goes in at once.
            Promise.all(records.map(r => r.value instanceof Blob
                ? r.value.arrayBuffer().then(b => { r.value = b; }, () => { r.value = null; })
                : null)).then(() => {
                for (const r of records) place(r);
                db = opened;
                storage.ready = true;
                start();
            });
        };
    }

    // One stored record into the folder, or skipped with a line naming it.
    function place(r) {
        const skip = why => {
            say('skipped the stored record ' + JSON.stringify(String(r.name)) + ' (' + why + ')');
            storage.skipped.push(String(r.name));
        };
        const parts = pathOf(r.name);
        if (!parts) return skip('not the name of a file');
        if (!r.c.takes(r.name)) return skip('in the wrong store');
        const bytes = bytesOf(r.value);
        if (!bytes) return skip('no bytes in it');
        try {
            let dir = Root;
            for (const part of parts.slice(0, -1)) {
                dir += '/' + part;
                if (!FS.analyzePath(dir).exists) FS.mkdir(dir);
            }
            FS.writeFile(Root + '/' + r.name, bytes);
        } catch (e) {
            return skip('it does not fit the folder: ' + (e.code || e));
        }
        r.c.stored.set(r.name, bytes);
    }

    Module.preRun = [].concat(Module.preRun || [], load);
    // A page put in the background or closed may not come back: whatever is not yet stored
    // goes now (normally nothing, as every change is sent as it happens); a page shown again
    // looks at once whether it still holds its lease.
    addEventListener('visibilitychange', () => {
        if (document.hidden) send();
        else if (leased) renew();
    });
    addEventListener('pagehide', () => {
        send();
        giveBackTheLease();
    });
})();
