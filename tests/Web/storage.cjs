// The page's saved progress when the browser's storage misbehaves, in headless Chromium as a
// phone (the storage layer: Program/web/storage.js):
//   1. the analytics log's writes failing for quota stop no save of the progress (a store-only
//      change is there after a browser restart); a progress write failing for quota is told
//      to the player, and so is saving working again; the page asks to keep its storage;
//   2. IndexedDB missing, refused or silent: the game plays, and says once that progress
//      won't be kept;
//   3. on plain http (no Web Lock), a second tab says the game is open elsewhere; a tab frozen
//      in the background past its lease loses it to a new one, and then saves nothing;
//   4. odd stored records: bytes as an ArrayBuffer, a DataView, an Int8Array or a Blob are read; names
//      that are no file of the folder ("", "sub/", "store.dat/x", "a//b", a number) and records
//      with no bytes are skipped with a line; a database of the first version, with the log
//      among the progress, is read and the log moved to a store of its own.
//   node tests/Web/storage.cjs URL
const fs = require('fs');
const os = require('os');
const path = require('path');
const {
    fail, log, openBrowser, launch, Phone, watchPage, waitFor, view, ready, picture, inFrame,
    tapUntil, openSettings, closeSettings, saved, storedRecords, storedFiles, load, answerConsent, tapToStart, run,
} = require('./lib.cjs');

const NoSW = { serviceWorkers: 'block' };
const haptics = v => v.snapshot.store.HapticStatus;
// The haptics switch, in the settings the gear opens (closed again after).
const toggleHaptics = async page => {
    await openSettings(page);
    const was = haptics(await view(page));
    await tapUntil(page, 'switch the haptics', v => v.buttons['SettingsController.hapticButton'],
                   v => haptics(v) === 1 - was);
    await closeSettings(page);
    return 1 - was;
};
const progressSaved = page => waitFor(page, 'the progress to be stored', () =>
    page.evaluate(() => Module.dataStorage.ready && Module.dataStorage.progressSaved === Module.dataStorage.asked));
// The notices about saving a page shows, each once as it comes, in order: watch(count)
// looks until `count` of them have come and gone, and some frames more for one that would
// follow, and gives every one seen so far.
function notices(page) {
    const seen = [];
    let showing = false;
    const look = async () => {
        const v = await view(page);
        if (v.notice && !showing) seen.push(v.notice.text);
        showing = !!v.notice;
        await inFrame(page, () => 0);
    };
    return async (count, seconds = 20) => {
        const end = Date.now() + seconds * 1000;
        while (seen.length < count || showing) {
            if (Date.now() > end)
                fail(`timed out after ${seconds} s waiting for ${count} notices to come and go; seen ${JSON.stringify(seen)}`);
            await look();
        }
        for (let i = 0; i < 60; ++i) await look();
        return seen;
    };
}
const tempProfile = () => fs.mkdtempSync(path.join(os.tmpdir(), 'threadlock-storage-'));

// --- 1: a full quota ---
async function fullQuota(url) {
    const profile = tempProfile();
    let browser = await openBrowser(profile, NoSW);
    try {
        let { page } = browser;
        await page.addInitScript(() => {
            window.persistAsked = 0;
            if (navigator.storage && navigator.storage.persist) {
                const persist = navigator.storage.persist.bind(navigator.storage);
                navigator.storage.persist = () => (++window.persistAsked, persist());
            }
        });
        await load(page, url);
        await answerConsent(page);
        await saved(page);
        if (!await page.evaluate(() => window.persistAsked > 0)) fail('the page did not ask the browser to keep its storage');
        // From now on the log's writes fail as they do on a full quota.
        await page.evaluate(() => {
            const put = IDBObjectStore.prototype.put;
            IDBObjectStore.prototype.put = function (value, key) {
                if (key === 'analytics.jsonl') {
                    window.logRefused = (window.logRefused || 0) + 1;
                    throw new DOMException('the quota is used up', 'QuotaExceededError');
                }
                return put.call(this, value, key);
            };
        });
        await tapToStart(page);  // the level's start goes to the log
        await waitFor(page, 'a write of the log to be refused', () => page.evaluate(() => window.logRefused > 0));
        const now = await toggleHaptics(page);
        await progressSaved(page);
        await browser.context.close();
        browser = await openBrowser(profile, NoSW);
        ({ page } = browser);
        await load(page, url);
        const after = haptics(await view(page));
        if (after !== now) fail(`with the log refused for quota the haptics switch was not saved: ${after} after a restart, ${now} set`);
        log(`the log refused for quota: the haptics switch (${now}) was saved all the same`);

        // The progress's own writes refused for quota: the player is told, once, and told again
        // when saving works.
        await page.evaluate(() => {
            const put = IDBObjectStore.prototype.put;
            window.refuseProgress = true;
            IDBObjectStore.prototype.put = function (value, key) {
                if (window.refuseProgress && /^store\.dat/.test(key)) throw new DOMException('the quota is used up', 'QuotaExceededError');
                return put.call(this, value, key);
            };
        });
        const watch = notices(page);
        await toggleHaptics(page);
        await toggleHaptics(page);
        let told = await watch(1);
        if (told.length !== 1 || told[0] !== 'Progress can\'t be saved: the browser\'s storage for this site is full')
            fail(`a save refused for quota told the player ${JSON.stringify(told)}`);
        await page.evaluate(() => { window.refuseProgress = false; });
        await toggleHaptics(page);
        told = await watch(2);
        if (told.length !== 2 || told[1] !== 'Progress is saved again') fail(`after saving worked again the player was told ${JSON.stringify(told)}`);
        await progressSaved(page);
        log(`a progress write refused for quota, then one that worked: "${told.join('", then "')}"`);
    } finally {
        await browser.context.close().catch(() => {});
        fs.rmSync(profile, { recursive: true, force: true });
    }
}

// --- 2: no IndexedDB to be had ---
const Broken = {
    missing: () => Object.defineProperty(window, 'indexedDB', { value: undefined }),
    refused: () => { IDBFactory.prototype.open = function () { throw new DOMException('not here', 'SecurityError'); }; },
    failing: () => {
        IDBFactory.prototype.open = function () {
            const request = { error: new DOMException('not now', 'UnknownError') };
            setTimeout(() => request.onerror && request.onerror({ target: request }), 10);
            return request;
        };
    },
    silent: () => { IDBFactory.prototype.open = function () { return {}; }; },  // never answers
};
async function noIndexedDb(url) {
    const browser = await launch();
    try {
        for (const [how, breakIt] of Object.entries(Broken)) {
            const context = await browser.newContext({ ...Phone, ...NoSW });
            const page = await context.newPage();
            const watch = watchPage(page);
            await page.addInitScript(breakIt);
            const since = Date.now();
            await page.goto(url);
            await waitFor(page, `the game to start with IndexedDB ${how}`, () => ready(page), 15);
            const started = (Date.now() - since) / 1000;
            if (!await waitFor(page, 'a picture', () => picture(page))) fail('no picture');
            const told = await notices(page)(1);
            if (told.length !== 1 || !/^Progress won't be kept: /.test(told[0]))
                fail(`with IndexedDB ${how} the player was told ${JSON.stringify(told)}`);
            if (await page.evaluate(() => Module.dataStorage.ready)) fail(`IndexedDB ${how}: the storage says it is ready`);
            // And it plays: the consent form answered, a level started.
            await answerConsent(page);
            await tapToStart(page);
            if (watch.errors.length) fail(`IndexedDB ${how}: console errors:\n${watch.errors.join('\n')}`);
            log(`IndexedDB ${how}: the game started in ${started.toFixed(1)} s and said "${told[0]}"`);
            await context.close();
        }
    } finally {
        await browser.close();
    }
}

// --- 3: plain http ---
async function plainHttp(url) {
    const port = new URL(url).port;
    const plain = `http://threadlock.test:${port}/`;
    const profile = tempProfile();
    const browser = await openBrowser(profile, { ...NoSW, args: ['--host-resolver-rules=MAP threadlock.test 127.0.0.1'] });
    try {
        const first = browser.page;
        await load(first, plain);
        if (await first.evaluate(() => window.isSecureContext || !!navigator.locks))
            fail('the plain http page is a secure context: this check needs one that is not');
        await answerConsent(first);
        await saved(first);
        const open = async () => {
            const page = await browser.context.newPage();
            const watch = watchPage(page);
            await page.goto(plain);
            return { page, watch };
        };
        const elsewhere = page => waitFor(page, 'the page to say the game is open elsewhere', () =>
            page.$eval('#error', e => e.style.display === 'block' && e.textContent), 15);

        const second = await open();
        const said = await elsewhere(second.page);
        if (!/open in another tab/.test(said) || await second.page.evaluate(() => Module.calledRun === true))
            fail(`a second tab on plain http: ${said}`);
        await second.page.close();
        log(`plain http, a second tab: "${said.trim()}"`);

        // The first tab frozen in the background past its lease, as a phone's browser
        // freezes a tab it hides (its timers held still, so its lease is not renewed): a new
        // tab takes over; the first, shown again, finds its lease gone, says so and saves
        // nothing more, even when its game changes something.
        await first.evaluate(() => { for (let id = 1; id < 100000; ++id) clearInterval(id); });
        await waitFor(first, 'the frozen tab\'s lease to run out', () => first.evaluate(() => new Promise(resolve => {
            const open = indexedDB.open('threadlock');
            open.onsuccess = () => {
                const get = open.result.transaction('lease').objectStore('lease').get('holder');
                get.onsuccess = () => {
                    open.result.close();
                    resolve(!get.result || get.result.until < Date.now());
                };
            };
        })), 15);
        const third = await open();
        await waitFor(third.page, 'a new tab to start once the frozen one\'s lease ran out', () => ready(third.page), 20);
        const set = await toggleHaptics(third.page);
        await saved(third.page);
        await first.evaluate(() => document.dispatchEvent(new Event('visibilitychange', { bubbles: true })));
        const lost = await elsewhere(first);
        await first.evaluate(() => {
            FS.writeFile('/data/store.dat', 'written after the lease was lost');
            Module.dataStorage.changed();
        });
        // What IndexedDB holds is still the new tab's store. (Read in a readwrite transaction:
        // IndexedDB runs those in the order they were made, so a write the old tab began
        // would be in before this looks.)
        const same = await third.page.evaluate(() => new Promise(resolve => {
            const open = indexedDB.open('threadlock');
            open.onsuccess = () => {
                const get = open.result.transaction('files', 'readwrite').objectStore('files').get('store.dat');
                get.onsuccess = () => {
                    open.result.close();
                    resolve(get.result.join() === FS.readFile('/data/store.dat').join());
                };
            };
        }));
        if (!same) fail('the frozen tab, back, wrote over the new tab\'s progress');
        log(`a tab frozen past its lease: the new one played (haptics ${set} saved), the old one says "${lost.trim()}"`);
        await third.page.close();
    } finally {
        await browser.context.close().catch(() => {});
        fs.rmSync(profile, { recursive: true, force: true });
    }
}

// --- 4: odd records ---
async function oddRecords(url) {
    const profile = tempProfile();
    let browser = await openBrowser(profile, NoSW);
    try {
        let { page, watch } = browser;
        await load(page, url);
        await answerConsent(page);
        const set = await toggleHaptics(page);  // a store that a first run would not have
        await saved(page);
        // The folder's files in other byte forms, and records that are no file of it.
        await page.evaluate(() => new Promise((resolve, reject) => {
            const open = indexedDB.open('threadlock');
            open.onsuccess = () => { try {
                const tx = open.result.transaction(['files', 'log'], 'readwrite');
                const files = tx.objectStore('files');
                const store = FS.readFile('/data/store.dat'), consent = FS.readFile('/data/consent.json');
                tx.objectStore('log').put(new Blob(['{"t":1,"frame":1,"type":"design","p1":"a Blob"}\n']), 'analytics.jsonl');
                files.put(store.slice().buffer, 'store.dat');
                files.put(new DataView(store.slice().buffer), 'store.dat.bak');
                files.put(new Int8Array(consent.slice().buffer), 'consent.json');
                const bytes = new TextEncoder().encode('odd');
                for (const name of ['', 'sub/', 'store.dat/x', 'a//b', '../up']) files.put(bytes, name);
                files.put(bytes, 7);
                files.put({ not: 'bytes' }, 'notes.txt');
                tx.oncomplete = () => { open.result.close(); resolve(); };
                tx.onabort = () => reject(String(tx.error));
            } catch (e) { reject(String(e)); } };
        }));
        watch.lines.length = 0;
        await page.reload();
        await waitFor(page, 'the game to start on the odd records', () => ready(page), 20);
        const v = await view(page);
        if (haptics(v) !== set) fail(`the store read as an ArrayBuffer gave haptics ${haptics(v)}; ${set} was stored`);
        if (v.overlays['consent.accept']) fail('the consent answer read as an Int8Array was not taken');
        const logged = await page.evaluate(() => FS.readFile('/data/analytics.jsonl', { encoding: 'utf8' }));
        if (!logged.includes('"p1":"a Blob"')) fail(`the analytics log stored as a Blob was not read: ${logged.slice(0, 200)}`);
        const skipped = await page.evaluate(() => Module.dataStorage.skipped);
        const want = ['', 'sub/', 'store.dat/x', 'a//b', '../up', '7', 'notes.txt'];
        for (const name of want)
            if (!skipped.includes(name) || !watch.lines.some(l => l.includes('skipped the stored record ' + JSON.stringify(name))))
                fail(`the record ${JSON.stringify(name)} was not skipped with a line: ${JSON.stringify(skipped)}\n${watch.lines.join('\n')}`);
        if (watch.errors.length) fail('console errors:\n' + watch.errors.join('\n'));
        await saved(page);
        // Stored again in the page's own form, and the odd ones left as they were.
        const files = await storedFiles(page);
        if (files['notes.txt'] === undefined) fail('a record that is no file was removed');
        log(`odd records: the store as an ArrayBuffer, its backup as a DataView, the consent as an Int8Array and the log as a Blob read; ${want.length} skipped with a line each`);

        // A database as the first version left it: the log among the progress.
        const planted = await page.evaluate(() => ({
            store: Array.from(FS.readFile('/data/store.dat')), log: '{"t":1,"frame":1,"type":"progression","status":"start","p1":"Level","p2":"0"}\n',
            consent: Array.from(FS.readFile('/data/consent.json')) }));
        await browser.context.close();
        fs.rmSync(profile, { recursive: true, force: true });
        browser = await openBrowser(profile, NoSW);
        ({ page } = browser);
        await page.goto(url + 'manifest.webmanifest');  // the origin, before the game's page
        await page.evaluate(p => new Promise((resolve, reject) => {
            const open = indexedDB.open('threadlock', 1);
            open.onupgradeneeded = () => open.result.createObjectStore('files');
            open.onsuccess = () => {
                const tx = open.result.transaction('files', 'readwrite');
                tx.objectStore('files').put(new Uint8Array(p.store), 'store.dat');
                tx.objectStore('files').put(new Uint8Array(p.consent), 'consent.json');
                tx.objectStore('files').put(new TextEncoder().encode(p.log), 'analytics.jsonl');
                tx.oncomplete = () => { open.result.close(); resolve(); };
                tx.onabort = () => reject(String(tx.error));
            };
        }), planted);
        await load(page, url);
        const old = await view(page);
        const moved = await storedRecords(page, 'log'), left = await storedFiles(page);
        const events = await page.evaluate(() => FS.readFile('/data/analytics.jsonl', { encoding: 'utf8' }));
        if (haptics(old) !== set || old.overlays['consent.accept']) fail(`the first version's progress was not read: haptics ${haptics(old)}`);
        if (!moved['analytics.jsonl'] || left['analytics.jsonl'] !== undefined || !events.startsWith(planted.log))
            fail(`the first version's log did not move to its own store: ${Object.keys(moved)} / ${Object.keys(left)}`);
        log(`a database of the first version: its progress read, its log moved to the store "log"`);
    } finally {
        await browser.context.close().catch(() => {});
        fs.rmSync(profile, { recursive: true, force: true });
    }
}

async function main() {
    const [url] = process.argv.slice(2);
    await run('web storage test', async () => {
        await fullQuota(url);
        await noIndexedDb(url);
        await plainHttp(url);
        await oddRecords(url);
    });
}
main().catch(e => { console.error(e); process.exit(1); });
