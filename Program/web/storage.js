// The page's saved progress: the data folder (/data: the store and its backup, the consent
// answer, the analytics log) kept in IndexedDB, one record a file in the object store "files"
// of the database "threadlock".
//
// The game's file system is memory. Before the game starts, every record is written back into
// /data. Each time the game says a file there changed (SavedFiles::Changed, called only once a
// change is whole), the folder is read at once, in that same task, so the copy is a state the
// game really had; the files that differ from what IndexedDB holds go there in ONE readwrite
// transaction. IndexedDB applies a transaction whole or not at all (a reload, a closed browser
// or a crash part way aborts it), so the stored folder is always one such state: the old
// progress or the new, never the store of one moment beside the backup of another. One
// transaction is in flight at a time; what changes meanwhile goes in the next one, read when
// the one in flight is done.
//
// emscripten's IDBFS is not used: it lists the files when asked but reads them only after an
// IndexedDB round trip, and it tells changed files by their time stamps in milliseconds.
//
// Only one page at a time uses the stored progress (a Web Lock, "threadlock-progress").
//
// Module.dataStorage.asked counts the changes told, .saved the last of them that IndexedDB
// holds; .ready is false when IndexedDB can't be used (progress then lasts as long as the page).
(function () {
    const Root = '/data', Db = 'threadlock', Files = 'files';
    const storage = { asked: 0, saved: 0, ready: false, changed: () => changed() };
    Module.dataStorage = storage;
    let db = null;
    let stored = new Map();  // what IndexedDB holds: file name -> bytes
    let inFlight = false, again = false;

    function say(text) { console.warn('threadlock: ' + text); }

    function openDatabase(done) {
        let request;
        try {
            request = indexedDB.open(Db, 1);
        } catch (e) {
            return done(e);
        }
        request.onupgradeneeded = () => request.result.createObjectStore(Files);
        request.onsuccess = () => done(null, request.result);
        request.onerror = () => done(request.error);
    }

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

    function changed() {
        ++storage.asked;
        send();
    }

    function send() {
        if (!db) return;
        if (inFlight) {
            again = true;
            return;
        }
        const upTo = storage.asked;
        const now = readFolder();
        // (No destructuring here: emscripten's minifier of this era mangles it in a for-of.)
        const put = [], gone = [];
        now.forEach((bytes, name) => {
            if (!stored.has(name) || !same(stored.get(name), bytes)) put.push(name);
        });
        stored.forEach((bytes, name) => {
            if (!now.has(name)) gone.push(name);
        });
        if (!put.length && !gone.length) {
            storage.saved = upTo;
            return;
        }
        inFlight = true;
        const finish = ok => {
            inFlight = false;
            if (ok) {
                stored = now;
                storage.saved = upTo;
            }
            if (again) {
                again = false;
                send();
            }
        };
        let tx;
        try {
            tx = db.transaction(Files, 'readwrite');
            const files = tx.objectStore(Files);
            for (const name of put) files.put(now.get(name), name);
            for (const name of gone) files.delete(name);
        } catch (e) {
            // Nothing of a change half sent: what was put before the failure goes too.
            if (tx) try { tx.abort(); } catch (ignored) {}
            say('saving to the browser failed: ' + e);
            return finish(false);
        }
        tx.oncomplete = () => finish(true);
        // Aborted: IndexedDB still holds what it held, and `stored` says so.
        tx.onabort = () => {
            say('saving to the browser failed: ' + (tx.error || 'aborted'));
            finish(false);
        };
        if (tx.commit) tx.commit();
    }

    // One page at a time plays on the stored progress, as one copy of the game uses a data
    // folder at a time on the desktop: a second tab would write its progress over the first's.
    // The lock is held while the page lives. A page that can't have it within LockWaitMs (a
    // reload gets it as soon as the page it replaces is gone) says so and does not start.
    const LockWaitMs = 3000;
    function withTheLock(then) {
        if (!navigator.locks || typeof AbortController === 'undefined') return then();
        const giveUp = new AbortController();
        const timer = setTimeout(() => giveUp.abort(), LockWaitMs);
        navigator.locks.request('threadlock-progress', { signal: giveUp.signal }, () => {
            clearTimeout(timer);
            then();
            return new Promise(() => {});  // never let go while the page lives
        }).catch(e => {
            if (e && e.name === 'AbortError')
                Module.printErr('threadlock: the game is open in another tab or window; close it, then ' +
                                'reload this page (nothing was read or saved here)');
            else then();  // no lock to be had: play as before
        });
    }

    function load() {
        FS.mkdir(Root);
        addRunDependency('saved-progress');
        withTheLock(read);
    }

    function read() {
        const start = (why) => {
            if (why) say('the browser keeps no progress (' + why + '); this visit plays without saving');
            removeRunDependency('saved-progress');
        };
        if (typeof indexedDB === 'undefined') return start('no IndexedDB');
        openDatabase((error, opened) => {
            if (error) return start(String(error));
            const tx = opened.transaction(Files, 'readonly');
            const files = tx.objectStore(Files);
            const names = files.getAllKeys(), contents = files.getAll();
            tx.oncomplete = () => {
                for (let i = 0; i < names.result.length; ++i) {
                    const name = String(names.result[i]);
                    const bytes = contents.result[i];
                    if (!(bytes instanceof Uint8Array)) continue;  // not one of ours
                    const parts = name.split('/');
                    let dir = Root;
                    for (const part of parts.slice(0, -1)) {
                        dir += '/' + part;
                        if (!FS.analyzePath(dir).exists) FS.mkdir(dir);
                    }
                    FS.writeFile(Root + '/' + name, bytes);
                    stored.set(name, bytes);
                }
                db = opened;
                storage.ready = true;
                start();
            };
            tx.onabort = () => start(String(tx.error));
        });
    }

    Module.preRun = [].concat(Module.preRun || [], load);
    // A page put in the background or closed may not come back: whatever is not yet stored
    // goes now (normally nothing, as every change is sent as it happens).
    addEventListener('visibilitychange', () => { if (document.hidden) send(); });
    addEventListener('pagehide', () => send());
})();
