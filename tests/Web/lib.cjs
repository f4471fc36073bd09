// What the browser checks share (page.cjs, app.cjs, storage.cjs, phone.cjs): a phone-shaped
// Chromium, looking at the page one animation frame at a time, taps at the points the game's
// view hook gives, and level 0 played to the win.
// The screws' and buttons' points come from the page's view hook (Module.ccall
// 'threadlock_view', Runner/RunnerView.h); what the screen shows is checked by its pixels.
// Every wait is for a condition, a frame at a time, with a limit and a message naming it.
// playwright-core drives the system's chromium (no browser download).
const { chromium } = require('playwright-core');

const Phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const Args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader',
              '--disable-background-networking', '--disable-component-update',
              '--disable-sync', '--no-first-run'];
// Chromium's sandbox refuses to start as root (CI runs as root).
if (process.getuid && process.getuid() === 0) Args.push('--no-sandbox');
const executablePath = process.env.CHROMIUM || '/usr/bin/chromium';

class Failure extends Error {}
const fail = what => { throw new Failure(what); };
const started = Date.now();
const log = text => console.log(`[${((Date.now() - started) / 1000).toFixed(1)} s] ${text}`);

// Every console line of a page, and its errors.
function watchPage(page) {
    const watch = { errors: [], lines: [] };
    page.on('console', m => {
        watch.lines.push(m.text());
        if (m.type() === 'error') watch.errors.push(m.text());
    });
    page.on('pageerror', e => watch.errors.push(String(e)));
    return watch;
}

// One browser on a profile folder: closing and opening it again is a browser restart.
// options: more Chromium flags (args) and playwright context options.
async function openBrowser(profile, { args = [], ...options } = {}) {
    const context = await chromium.launchPersistentContext(profile, {
        executablePath, args: Args.concat(args), ...Phone, ...options,
    });
    const page = context.pages()[0] || await context.newPage();
    return { context, page, watch: watchPage(page) };
}

// A browser with no profile kept, for a context of its own.
const launch = (args = []) => chromium.launch({ executablePath, args: Args.concat(args) });

// --- looking at the page, one animation frame at a time ---

// The next animation frame's result of fn (run in the page).
const inFrame = (page, fn, arg) => page.evaluate(([source, arg]) => new Promise(resolve => {
    requestAnimationFrame(() => resolve((0, eval)(source)(arg)));
}), [fn.toString(), arg]);

// Lets `count` animation frames of the page go by: the game steps once a frame, so this is
// time for it to act (or to show that it does not), not a guess at the wall clock.
async function frames(page, count) {
    for (let i = 0; i < count; ++i) await inFrame(page, () => 0);
}

// Looks again each animation frame until test() gives something truthy; after `seconds`,
// fails naming what never came.
async function waitFor(page, what, test, seconds = 20) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
        const got = await test();
        if (got) return got;
        if (Date.now() > end) fail(`timed out after ${seconds} s waiting for ${what}`);
        await inFrame(page, () => 0);
    }
}

// The game's view, with the page's viewport (CSS pixels) it was taken in.
const view = async page => {
    const v = await page.evaluate(() => JSON.parse(Module.ccall('threadlock_view', 'string')));
    v.viewport = page.viewportSize();
    return v;
};
const ready = page => page.evaluate(() => typeof Module !== 'undefined' && Module.calledRun === true &&
                                          typeof Module._threadlock_view === 'function');
// Started and playing: the level is chosen (a frame or two after the first picture, which the
// page may draw before this script looks).
const playing = async page => await ready(page) && !!(await view(page)).snapshot.level;

// The canvas's pixels in CSS coordinates, read in a frame the game is asked to draw whole (a
// canvas at rest is left alone, and a frame over a still board draws only what moved): mean
// [r, g, b] over a small square around each point.
const redraw = page => page.evaluate(() => window.Module && Module.calledRun && Module._threadlock_redraw());
const colours = async (page, points) => (await redraw(page), inFrame(page, points => {
    const c = document.getElementById('canvas');
    const r = c.width / c.clientWidth;
    const g = document.createElement('canvas').getContext('2d');
    g.canvas.width = 5; g.canvas.height = 5;
    return points.map(([x, y]) => {
        g.drawImage(c, x * r - 2, y * r - 2, 5, 5, 0, 0, 5, 5);
        const d = g.getImageData(0, 0, 5, 5).data;
        const sum = [0, 0, 0];
        for (let i = 0; i < d.length; i += 4) for (let k = 0; k < 3; ++k) sum[k] += d[i + k];
        return sum.map(v => v / 25);
    });
}, points));
const brightness = rgb => (rgb[0] + rgb[1] + rgb[2]) / 3;
const green = rgb => rgb[1] > rgb[0] + 40 && rgb[1] > rgb[2] + 40;
const distance = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
// A view point (device pixels, origin top left) in CSS pixels.
const css = (v, p) => [p.x * v.viewport.width / v.screen.width, p.y * v.viewport.height / v.screen.height];
// A green button drawn where the view says it is: just above or below its label.
async function drawnGreen(page, v, button) {
    const p = v.buttons[button];
    if (!p) return false;
    const [x, y] = css(v, p);
    return (await colours(page, [[x, y - 15], [x, y + 15]])).some(green);
}

// The canvas shows a picture, not one flat colour.
const picture = async page => (await redraw(page), inFrame(page, () => {
    const c = document.getElementById('canvas');
    if (c.width < 2) return null;
    const g = document.createElement('canvas').getContext('2d');
    g.canvas.width = 64; g.canvas.height = 128;
    g.drawImage(c, 0, 0, 64, 128);
    const d = g.getImageData(0, 0, 64, 128).data;
    const seen = new Set();
    for (let i = 0; i < d.length; i += 4) seen.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
    return seen.size > 8 ? { colours: seen.size, width: c.width, height: c.height } : null;
}));

// --- pressing ---

// Taps at the point the view gives until the view shows the change (a tap can land in a
// frame where the game takes no presses, as a player's can); fails naming what never came.
// The first tap waits for its point (a panel or a scene coming in may not have its button
// yet); a point gone after a tap means the tap was taken, and what it does is on its way.
async function tapUntil(page, what, pointOf, done, tries = 5) {
    let last = null;
    await waitFor(page, `something to tap for ${what}`, async () => {
        last = await view(page);
        return done(last) || pointOf(last);
    }, 10).catch(e => fail(`${e.message} (the view's buttons: ${last ? Object.keys(last.buttons).join(', ') : 'none'})`));
    for (let i = 0; i < tries; ++i) {
        const v = await view(page);
        if (done(v)) return;
        const p = pointOf(v);
        if (p) await page.touchscreen.tap(...css(v, p));
        // 90 of the page's frames for the game to answer the tap (a second and a half, more on
        // a busy machine, where a tap taken late would otherwise be tapped again).
        for (let f = 0; f < 90; ++f) {
            if (done(await view(page))) return;
            await inFrame(page, () => 0);
        }
    }
    fail(`${tries} taps did not ${what}`);
}

const screwPoint = id => v => v.screws.find(s => s.id === id);
const ui = (v, name) => v.snapshot.ui && v.snapshot.ui[name];
const shown = (v, name) => { const p = ui(v, name); return !!p && p.active && p.scale === 1; };

// Hides the page or shows it again, as a phone's browser does when its app goes to the
// background and comes back. (Headless pages stay visible, so the page's visibility is set by
// hand and announced as the browser does.)
const setHidden = (page, hidden) => page.evaluate(hidden => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
    Object.defineProperty(document, 'visibilityState', {
        configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
}, hidden);

// The settings, opened by the top bar's gear (over the start screen nothing runs yet; in a
// level under way it pauses first), or by the pause panel's button when the level is paused.
async function openSettings(page) {
    // A page just loaded may not have its level scene yet.
    await waitFor(page, 'the gear', async () => {
        const v = await view(page);
        return v.buttons['SettingsController.settingsButton'] && v.snapshot.ui.SettingsController ? v : null;
    });
    await tapUntil(page, 'open the settings',
                   v => v.buttons[v.snapshot.paused ? 'PauseController.settingsButton' : 'SettingsController.settingsButton'],
                   v => shown(v, 'SettingsController'));
}
// Closes them by their Done, and plays on if that leaves a level paused.
async function closeSettings(page) {
    await tapUntil(page, 'close the settings', v => v.buttons['SettingsController.closeButton'],
                   v => !shown(v, 'SettingsController'));
    if ((await view(page)).snapshot.paused)
        await tapUntil(page, 'resume', v => v.buttons['PauseController.resumeButton'], v => !v.snapshot.paused);
}

// --- the saved progress ---

// Waits until IndexedDB holds every change the game told of.
const saved = page => waitFor(page, 'the progress to be stored in IndexedDB', () =>
    page.evaluate(() => Module.dataStorage.ready && Module.dataStorage.saved === Module.dataStorage.asked));

// The records of one object store of the page's database, as text (or as what they are when
// they are not bytes).
const storedRecords = (page, store = 'files') => page.evaluate(store => new Promise((resolve, reject) => {
    const open = indexedDB.open('threadlock');
    open.onerror = () => reject(String(open.error));
    open.onsuccess = () => {
        const db = open.result;
        if (!db.objectStoreNames.contains(store)) { db.close(); return resolve({}); }
        const tx = db.transaction(store, 'readonly');
        const keys = tx.objectStore(store).getAllKeys(), values = tx.objectStore(store).getAll();
        tx.oncomplete = () => {
            const files = {};
            keys.result.forEach((k, i) => {
                const v = values.result[i];
                files[k] = ArrayBuffer.isView(v) || v instanceof ArrayBuffer ? new TextDecoder().decode(v) : v;
            });
            db.close();
            resolve(files);
        };
    };
}), store);
const storedFiles = page => storedRecords(page, 'files');

// --- playing ---

async function load(page, url) {
    await page.goto(url);
    const drawn = await waitFor(page, 'the canvas to show a picture', () => picture(page), 30);
    await waitFor(page, 'the game to start', () => playing(page));
    log(`first picture: ${JSON.stringify(drawn)}`);
    return drawn;
}

async function answerConsent(page, shot) {
    // Drawn: the white card under its title, the green Accept button.
    const greenCard = ([card, accept]) => brightness(card) > 200 && green(accept);
    await waitFor(page, 'the consent form to be drawn (a white card, a green Accept button)', async () => {
        const v = await view(page);
        return v.overlays['consent.accept'] &&
               greenCard(await colours(page, [css(v, { x: v.screen.width / 2, y: v.screen.height * 330 / 844 }),
                                              css(v, v.overlays['consent.accept'])]));
    });
    if (shot) await page.screenshot({ path: shot.replace(/\.png$/, '-consent.png') });
    await tapUntil(page, 'close the consent form', v => v.overlays['consent.accept'],
                   v => !v.overlays['consent.accept']);
    const v = await view(page);
    const [after] = await colours(page, [css(v, { x: v.screen.width / 2, y: v.screen.height * 330 / 844 })]);
    if (brightness(after) > 120) fail('the consent card is still drawn after Accept');
}

// Moves that sort a small board (breadth first over whole-run moves).
function solve(board) {
    const cap = board[0].capacity;
    const key = s => s.map(n => n.join(',')).join('|');
    const start = board.map(s => s.nuts.slice());
    const won = s => s.every(n => n.length === 0 || (n.length === cap && n.every(c => c === n[0])));
    const queue = [[start, []]];
    const seen = new Set([key(start)]);
    while (queue.length) {
        const [s, path] = queue.shift();
        if (won(s)) return path;
        if (path.length > 8) continue;
        for (let a = 0; a < s.length; ++a) for (let b = 0; b < s.length; ++b) {
            if (a === b || !s[a].length || s[b].length >= cap) continue;
            const top = s[a][s[a].length - 1];
            if (s[b].length && s[b][s[b].length - 1] !== top) continue;
            const n = s.map(x => x.slice());
            while (n[a].length && n[a][n[a].length - 1] === top && n[b].length < cap) n[b].push(n[a].pop());
            if (seen.has(key(n))) continue;
            seen.add(key(n));
            queue.push([n, path.concat([[board[a].id, board[b].id]])]);
        }
    }
    return null;
}

const tapToStart = page => tapUntil(page, 'start the level', v => ({ x: v.screen.width / 2, y: v.screen.height / 2 }),
                                    v => !shown(v, 'TapToStartScreenController'));

// The board once every nut is on it (they come in one by one, their screws locked meanwhile).
const laidOut = page => waitFor(page, 'the board to be laid out', async () => {
    const v = await view(page);
    const board = v.snapshot.board;
    return board.length && board.every(s => !s.locked) && solve(board) ? v : null;
});

// One move by taps: the nut lifted from `from`, dropped on `to`.
async function move(page, from, to) {
    await tapUntil(page, `lift a nut from screw ${from}`, screwPoint(from), v => v.snapshot.selected === from);
    const had = (await view(page)).snapshot.board.find(s => s.id === to).nuts.length;
    await tapUntil(page, `drop it on screw ${to}`, screwPoint(to), v =>
        v.snapshot.selected === null && v.snapshot.board.find(s => s.id === to).nuts.length > had);
}

// Level 0 from its tap-to-start screen to the win screen and on to level 1, stored; the
// store as it is then.
async function playLevel0(page, shot) {
    await waitFor(page, 'level 0', async () => (await view(page)).snapshot.level === 'Level_000');
    await tapToStart(page);
    let v = await laidOut(page);
    const moves = solve(v.snapshot.board);
    for (const [from, to] of moves) await move(page, from, to);
    // Drawn once it has come in: its green rewarded button where the view says.
    v = await waitFor(page, 'the win screen to be drawn (its green button)', async () => {
        const v = await view(page);
        return shown(v, 'LevelCompletedScreen') && await drawnGreen(page, v, 'LevelCompletedScreen.rewardedButton') ? v : null;
    });
    if (shot) await page.screenshot({ path: shot.replace(/\.png$/, '-win.png') });
    log(`level 0 won in ${moves.length} moves`);
    await tapUntil(page, 'go on to level 1', v => v.buttons['LevelCompletedScreen.standardButton'],
                   v => !shown(v, 'LevelCompletedScreen') || v.snapshot.level === 'Level_001');
    await waitFor(page, 'level 1', async () => (await view(page)).snapshot.level === 'Level_001');
    await saved(page);
    return (await view(page)).snapshot.store;
}

// Runs the checks in order, each an async function; reports every failure and exits 1 if any.
async function run(name, body) {
    const problems = [];
    try {
        await body();
    } catch (e) {
        problems.push(e instanceof Failure ? e.message : String(e.stack || e));
    }
    if (problems.length) {
        console.error(`${name} failed:\n` + problems.join('\n'));
        process.exit(1);
    }
    log(`${name} passed`);
}

module.exports = {
    Phone, Args, executablePath, Failure, fail, log, watchPage, openBrowser, launch, inFrame,
    frames, waitFor, view, ready, playing, redraw, colours, brightness, green, distance, css, drawnGreen, picture,
    tapUntil, screwPoint, ui, shown, setHidden, openSettings, closeSettings, saved, storedRecords, storedFiles, load, answerConsent,
    solve, tapToStart, laidOut, move, playLevel0, run,
};
