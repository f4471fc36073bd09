// The web build in headless Chromium as a phone (390 x 844 CSS pixels, pixel ratio 3, touch),
// played as a player would, with taps through the browser's touch events:
//   1. the page loads with no console error and draws (the canvas's own pixels), the board's
//      plate under the screws included;
//   2. the consent form is drawn; a tap on Accept takes it away, and the answer is stored;
//   3. the puzzle of the day is the same board in the page as natively for the dates of
//      tests/Levels/DailyBoards.txt, and the page's today is the browser's date;
//   4. a reload at the worst moment (just as a store change is sent to IndexedDB) finds the
//      old or the new progress, whole; a change that fails half way stores none of itself;
//   5. level 0 is played to the win with taps at the screws' points; the win screen shows;
//   6. after a browser restart on the same profile, the stored level 1, the money and the
//      analytics log are there, and the consent form is not asked again; a second tab says the
//      game is open elsewhere and does not start;
//   7. the start screen's Shop opens the theme shop over the board, drawn, and its close button
//      closes it (a tap on the page between does not start the level); the settings' entry
//      opens it over them, and closed it leaves them open;
//   8. level 1's countdown runs out; on the time-up pop-up the rewarded button opens a
//      full-screen advertisement, drawn and closed by a tap, and No thanks ends the level;
//   9. a damaged store.dat planted in IndexedDB is recovered from its backup, as on disk;
//  10. a page whose asset package holds a damaged file says which file and field, not a blank
//      canvas; a damaged font atlas is refused with the file's name.
// (The helpers, the view hook and the waits: lib.cjs.)
//   node tests/Web/page.cjs URL SCREENSHOT.png
const fs = require('fs');
const os = require('os');
const path = require('path');
const {
    fail, log, openBrowser, frames, waitFor, view, ready, playing, colours, brightness, distance, css, drawnGreen,
    picture, tapUntil, shown, ui, setHidden, openSettings, closeSettings, saved, storedFiles, load, answerConsent, tapToStart, playLevel0, run,
} = require('./lib.cjs');

// The plate under the screws: between two screws, below their feet, the canvas differs from
// the backdrop at the screen's edge on the same row.
async function checkPlate(page) {
    const v = await view(page);
    const [a, b] = v.screws;
    const x = (a.x + b.x) / 2;
    const rows = [];
    for (let dy = 0; dy <= 600; dy += 30) rows.push(a.y + dy);
    const points = [];
    for (const y of rows) points.push(css(v, { x, y }), css(v, { x: 6, y }));
    const c = await colours(page, points);
    let plate = 0;
    for (let i = 0; i < c.length; i += 2) plate += distance(c[i], c[i + 1]) > 30 ? 1 : 0;
    if (plate < 3) fail(`no plate under the screws: between screws ${a.id} and ${b.id} the canvas is the backdrop`);
}

// The puzzle of the day made in the page: the boards the native builds make (the golden file of
// tests/Levels/DailyPuzzleTest.cpp), and today is the browser's own date.
async function dailyBoards(page) {
    const golden = fs.readFileSync(path.join(__dirname, '..', 'Levels', 'DailyBoards.txt'), 'utf8');
    const days = [];
    for (const line of golden.split('\n')) {
        if (line.startsWith('@ ')) days.push({ date: line.slice(2), text: '' });
        else if (days.length && line) days[days.length - 1].text += line + '\n';
    }
    if (days.length < 7) fail(`tests/Levels/DailyBoards.txt holds ${days.length} days`);
    let slowest = { ms: 0 };
    for (const day of days) {
        const made = await page.evaluate(date => {
            const start = performance.now();
            const text = Module.ccall('threadlock_daily', 'string', ['string'], [date]);
            return { text, ms: performance.now() - start };
        }, day.date);
        if (made.text !== day.text) fail(`the page's daily puzzle for ${day.date} is not the native one:\n${made.text}\nexpected:\n${day.text}`);
        if (made.ms > slowest.ms) slowest = { ms: made.ms, date: day.date };
    }
    const localDate = () => page.evaluate(() => {
        const d = new Date(), two = n => String(n).padStart(2, '0');
        return `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}`;
    });
    const before = await localDate(), today = (await view(page)).snapshot.daily.today, after = await localDate();
    if (today !== before && today !== after) fail(`the page's today is ${today}, the browser's ${before}`);
    log(`daily puzzle: ${days.length} boards as the native builds make them, the slowest (${slowest.date}) in ${slowest.ms.toFixed(0)} ms; today ${today}`);
}

// Every load comes from the server here, as it would without the service worker: the
// installed app's own checks are app.cjs's.
const PageOptions = { serviceWorkers: 'block' };

// A store change sent, and the page reloaded in the same task: the transaction is in flight.
async function reloadMidSave(page, watch) {
    await openSettings(page);
    const old = (await view(page)).snapshot.store.HapticStatus;
    // Armed to reload in the task that sends the store's change (not the analytics log's).
    await page.evaluate(() => {
        const read = () => { try { return FS.readFile('/data/store.dat').join(); } catch (e) { return null; } };
        const was = read(), told = Module.dataStorage.changed;
        Module.dataStorage.changed = () => { told(); if (read() !== was) location.reload(); };
    });
    const v = await view(page);
    const reloaded = page.waitForEvent('load', { timeout: 20000 });  // before the tap that causes it
    await page.touchscreen.tap(...css(v, v.buttons['SettingsController.hapticButton']));
    await reloaded.catch(() => fail('the page did not reload after the store change'));
    await waitFor(page, 'the game to start again', () => playing(page));
    await saved(page);
    const loaded = (await view(page)).snapshot.store.HapticStatus;
    if (loaded !== old && loaded !== 1 - old)
        fail(`after a reload mid-save the haptics setting is ${loaded}, neither the old nor the new`);
    if (watch.lines.some(l => /is damaged|is missing/.test(l))) fail('a reload mid-save left a damaged store');
    log(`reload mid-save: haptics ${old} before, ${loaded} after (${loaded === old ? 'the old' : 'the new'} progress)`);
}

// A store change whose second file fails to go to IndexedDB: nothing of it is stored (the
// store and its backup stay the pair they were), and the next change stores everything.
async function failMidSave(page) {
    await saved(page);
    const before = await storedFiles(page);
    await page.evaluate(() => {
        const put = IDBObjectStore.prototype.put;
        let calls = 0;
        IDBObjectStore.prototype.put = function (...args) {
            if (++calls < 2) return put.apply(this, args);
            IDBObjectStore.prototype.put = put;
            window.plantedFailure = true;
            throw new DOMException('a planted failure', 'DataError');
        };
    });
    const haptics = v => v.snapshot.store.HapticStatus;
    await openSettings(page);
    // A page can't close itself: its settings offer no quit.
    if (ui(await view(page), 'SettingsController.quitButton').active) fail('the page\'s settings offer a quit');
    const was = haptics(await view(page));
    const toggle = (what, to) => tapUntil(page, what, v => v.buttons['SettingsController.hapticButton'],
                                          v => haptics(v) === to);
    await toggle('switch the haptics', 1 - was);
    await waitFor(page, 'the planted failure to be met', () => page.evaluate(() => window.plantedFailure === true));
    const after = await storedFiles(page);
    if (after['store.dat'] !== before['store.dat'] || after['store.dat.bak'] !== before['store.dat.bak'])
        fail('a change that failed half way left part of itself in IndexedDB');
    await toggle('switch the haptics back', was);
    await closeSettings(page);
    await saved(page);
    const again = await storedFiles(page);
    if (again['store.dat'] === before['store.dat'] && again['store.dat.bak'] === before['store.dat.bak'])
        fail('the change after a failed one was not stored');
    log('a change that failed half way stored nothing; the next one stored everything');
}

// The page hidden mid-level, as a phone's browser does when its app goes to the background:
// shown again, it opens on the pause panel with the countdown where it stood, not running.
async function hideMidLevel(page) {
    // The countdown running first (it starts once the board is in): seen to tick down once.
    const seconds = v => v.snapshot.timer.text.split(':').reduce((sum, part) => sum * 60 + Number(part), 0);
    let earlier = null;
    const running = await waitFor(page, 'the countdown to run', async () => {
        const v = await view(page), now = seconds(v);
        if (now > 0 && earlier !== null && now < earlier) return v;
        if (now > 0) earlier = now;
        return null;
    });
    await setHidden(page, true);
    // Hidden for some 150 of the page's frames (two and a half seconds or more): a game that
    // ran in the background would have moved its countdown.
    await frames(page, 150);
    await setHidden(page, false);
    const v = await waitFor(page, 'the pause panel after the page showed again', async () => {
        const v = await view(page);
        return v.snapshot.paused && shown(v, 'PauseController') ? v : null;
    });
    // (A second's slack: the countdown may have ticked between the look and the hiding.)
    if (seconds(v) < seconds(running) - 1)
        fail(`the countdown ran while the page was hidden: ${running.snapshot.timer.text} then ${v.snapshot.timer.text}`);
    // Two seconds of frames or more: a countdown still running would show it.
    await frames(page, 120);
    const still = (await view(page)).snapshot.timer.text;
    if (still !== v.snapshot.timer.text)
        fail(`paused after the page showed again, the countdown still ran: ${v.snapshot.timer.text} then ${still}`);
    await tapUntil(page, 'resume', v => v.buttons['PauseController.resumeButton'], v => !v.snapshot.paused);
    log(`the page hidden mid-level opened on the pause panel, its countdown at ${running.snapshot.timer.text} when hidden and standing at ${still}, and resumed`);
}

async function runOutTheClock(page, shot) {
    await tapToStart(page);
    await hideMidLevel(page);
    const limit = (await view(page)).snapshot.timer.text;
    log(`level 1 started; the countdown shows ${limit}`);
    // The countdown runs in real time: its length and a margin.
    let v = await waitFor(page, 'the time-up pop-up', async () => {
        const v = await view(page);
        return shown(v, 'TimerPopUp') ? v : null;
    }, 120);
    await waitFor(page, 'the time-up pop-up to be drawn (its green button)', async () =>
        drawnGreen(page, await view(page), 'TimerPopUp.rewardButton'));
    if (shot) await page.screenshot({ path: shot.replace(/\.png$/, '-timeup.png') });
    log('time up: the pop-up shows');
    await tapUntil(page, 'open the rewarded advertisement', v => v.buttons['TimerPopUp.rewardButton'],
                   v => !!v.overlays['ad.close'], 3);
    // The full-screen advertisement covers the game: its panel is one dark colour over the
    // board and the pop-up's green button.
    await waitFor(page, 'the advertisement to cover the screen', async () => {
        const v = await view(page);
        const [board, button, low] = await colours(page, [[195, 470], css(v, v.buttons['TimerPopUp.rewardButton']), [195, 700]]);
        return distance(board, low) < 30 && distance(button, low) < 30 && brightness(low) < 60;
    });
    if (shot) await page.screenshot({ path: shot.replace(/\.png$/, '-ad.png') });
    // A tap on its close button closes it at once, before its time: no reward, so the pop-up
    // is still there, and No thanks ends the level.
    await tapUntil(page, 'close the advertisement', v => v.overlays['ad.close'], v => !v.overlays['ad.close']);
    if (!shown(await view(page), 'TimerPopUp')) fail('an advertisement closed early took the time-up pop-up away');
    await tapUntil(page, 'answer No thanks', v => v.buttons['TimerPopUp.noThxButton'], v => !shown(v, 'TimerPopUp'));
    // Drawn once it has come in: its green rewarded button where the view says.
    await waitFor(page, 'the fail screen to be drawn (its green button)', async () => {
        const v = await view(page);
        return shown(v, 'LevelFailScreenController') && drawnGreen(page, v, 'LevelFailScreenController.rewardedButton');
    });
    if (shot) await page.screenshot({ path: shot.replace(/\.png$/, '-fail.png') });
    log('the advertisement closed by a tap; No thanks: the fail screen shows');
}

// The store file in IndexedDB damaged, beside a whole backup (a copy of the file as it was).
async function recoverDamaged(page, watch) {
    const before = (await view(page)).snapshot.store;
    const Damaged = 'not a store';
    await page.evaluate(damaged => new Promise((resolve, reject) => {
        const open = indexedDB.open('threadlock');
        open.onsuccess = () => {
            const tx = open.result.transaction('files', 'readwrite');
            const files = tx.objectStore('files');
            const whole = files.get('store.dat');
            whole.onsuccess = () => {
                files.put(whole.result, 'store.dat.bak');
                files.put(new TextEncoder().encode(damaged), 'store.dat');
            };
            tx.oncomplete = () => { open.result.close(); resolve(); };
            tx.onabort = () => reject(String(tx.error));
        };
    }), Damaged);
    watch.lines.length = 0;
    await page.reload();
    await waitFor(page, 'the game to start after the damaged store', () => ready(page));
    await saved(page);
    if (!watch.lines.some(l => /store\.dat" is damaged.*loaded the backup/.test(l)))
        fail(`no recovery line for the damaged store.dat; the log said:\n${watch.lines.join('\n')}`);
    const loaded = (await view(page)).snapshot.store;
    if (loaded.Level !== before.Level || loaded.Money !== before.Money)
        fail(`recovered Level ${loaded.Level}, Money ${loaded.Money}; the backup held ${before.Level}, ${before.Money}`);
    const files = await storedFiles(page);
    if (!files['store.dat'] || files['store.dat'] === Damaged) fail('no good store.dat was stored again after the recovery');
    if (!(await picture(page))) fail('the canvas shows no picture after the recovery');
    log(`damaged store.dat recovered from its backup: Level ${loaded.Level}, Money ${loaded.Money}`);
}

// A second tab while the game is open: it says so and reads and writes nothing.
async function secondTab(context, url) {
    const page = await context.newPage();
    await page.goto(url);
    const text = await waitFor(page, 'the second tab to say the game is open elsewhere', () =>
        page.$eval('#error', e => e.style.display === 'block' && e.textContent), 15);
    if (!/open in another tab/.test(text)) fail(`the second tab says: ${text}`);
    if (await page.evaluate(() => Module.calledRun === true)) fail('the game started in a second tab');
    log('a second tab: "' + text.trim() + '"');
    await page.close();
}

// The page's error once the file `name` of its asset package is changed by damage(bytes),
// in place (the package's length kept).
async function errorWithDamagedFile(context, url, name, damage) {
    const page = await context.newPage();
    const js = fs.readFileSync(path.join(process.env.WEB_DIR || 'build/web/Program', 'threadlock.js'), 'utf8');
    const escaped = name.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
    const entry = new RegExp(`\\{"filename":"(${escaped})","start":(\\d+),"end":(\\d+)\\}`).exec(js);
    if (!entry) fail(`threadlock.js lists no ${name} in its package`);
    const [, , start, end] = entry;
    await page.route('**/threadlock.data', async route => {
        const response = await route.fetch();
        const body = Buffer.from(await response.body());
        body.set(damage(body.subarray(Number(start), Number(end))), Number(start));
        await route.fulfill({ response, body });
    });
    await page.goto(url);
    const text = await waitFor(page, `an error on the page for the damaged ${name}`, () =>
        page.$eval('#error', e => e.style.display === 'block' && e.textContent), 30);
    await page.close();
    return text;
}

// A damaged asset in the package: the page says which file and field.
async function damagedAsset(context, url) {
    const name = '/Assets/Tuning/NutAnimationSo.json';
    const text = await errorWithDamagedFile(context, url, name, bytes => {
        // One field out of its range, the file's length kept: "transferJumpHeight": -1.
        const text = Buffer.from(bytes).toString('latin1');
        const damaged = text.replace(/("transferJumpHeight":\s*)[0-9.]+/, (_, key) => key + '-1'.padEnd(_.length - key.length));
        if (damaged === text || damaged.length !== text.length) fail(`${name} has no transferJumpHeight to damage`);
        return Buffer.from(damaged, 'latin1');
    });
    const file = name.replace(/^\//, '');
    if (!text.includes(path.basename(file)) || !text.includes('transferJumpHeight'))
        fail(`the page's error does not name ${file} and its field transferJumpHeight: ${text}`);
    log(`damaged ${file}: the page says "${text.trim()}"`);
}

// A damaged font atlas: refused before a byte of it is read, naming the file.
async function damagedFont(context, url) {
    const name = '/Assets/Fonts/DejaVuSans-Bold.atlas';
    const text = await errorWithDamagedFile(context, url, name, bytes => {
        const damaged = Buffer.from(bytes);
        damaged[damaged.length >> 1] ^= 0x20;
        return damaged;
    });
    if (!text.includes(name + ': damaged'))
        fail(`the page's error does not name ${name} as damaged: ${text}`);
    log(`damaged ${name}: the page says "${text.trim()}"`);
}

// The theme shop from the start screen, as a finger opens it: drawn over the board (a card's
// price where the board was), its page keeping the level from starting, closed by its button;
// then from the settings.
async function visitShop(page, shot) {
    let v = await view(page);
    if (!shown(v, 'TapToStartScreenController')) fail('the start screen is not up for the shop');
    await tapUntil(page, 'open the shop', v => v.buttons['ThemeShopController.openButton'],
                   v => v.snapshot.shop.open && ui(v, 'ThemeShopController').alpha === 1);
    v = await view(page);
    // The Candy card's price stands out from the page beside the card.
    const card = v.buttons['ThemeShopController.itemButtons[candy]'];
    const [price, beside] = await colours(page, [css(v, card), css(v, { x: 4, y: card.y })]);
    if (distance(price, beside) < 30) fail(`the shop is open but its Candy card is not drawn: ${price} beside ${beside}`);
    if (shot) await page.screenshot({ path: shot.replace(/\.png$/, '-shop.png') });
    // Below the cards, above the banner strip: the page, not a button.
    await page.touchscreen.tap(...css(v, { x: v.screen.width / 2, y: v.screen.height - 300 }));
    await tapUntil(page, 'close the shop', v => v.buttons['ThemeShopController.closeButton'],
                   v => !v.snapshot.shop.open);
    v = await view(page);
    if (!shown(v, 'TapToStartScreenController')) fail('a tap on the shop started the level');
    log(`the shop opened from the start screen, drawn over the board, and closed (owned: ${v.snapshot.shop.owned.join(', ')})`);
    // From the settings too: over them, and closed it leaves them open.
    await openSettings(page);
    await tapUntil(page, 'open the shop from the settings', v => v.buttons['SettingsController.shopButton'],
                   v => v.snapshot.shop.open && ui(v, 'ThemeShopController').alpha === 1);
    await tapUntil(page, 'close the shop over the settings', v => v.buttons['ThemeShopController.closeButton'],
                   v => !v.snapshot.shop.open);
    if (!shown(await view(page), 'SettingsController')) fail('closing the shop closed the settings under it');
    await closeSettings(page);
    if (!shown(await view(page), 'TapToStartScreenController')) fail('the shop in the settings started the level');
    log('the shop opened from the settings, over them, and closed back to them');
}

async function main() {
    const [url, shot] = process.argv.slice(2);
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'threadlock-page-'));
    let browser = null;
    await run('web page test', async () => {
        try {
            browser = await openBrowser(profile, PageOptions);
            let { page, watch } = browser;
            await load(page, url);
            await answerConsent(page, shot);
            const consent = (await saved(page), await storedFiles(page))['consent.json'];
            if (!consent || JSON.parse(consent).answer !== 'accept') fail(`the consent answer is not stored: ${consent}`);
            await checkPlate(page);
            await dailyBoards(page);
            if (shot) await page.screenshot({ path: shot });
            await reloadMidSave(page, watch);
            await failMidSave(page);
            const won = await playLevel0(page, shot);
            if (won.Level !== 1) fail(`after the win the store says Level ${won.Level}`);
            if (!won.Money) fail('the win gave no money');
            if (watch.errors.length) fail('console errors:\n' + watch.errors.join('\n'));

            // A browser restart on the same profile.
            await browser.context.close();
            browser = await openBrowser(profile, PageOptions);
            ({ page, watch } = browser);
            await load(page, url);
            const v = await view(page);
            if (v.overlays['consent.accept']) fail('the consent form is asked again after a restart');
            if (v.snapshot.level !== 'Level_001' || v.snapshot.store.Level !== 1 || v.snapshot.store.Money !== won.Money)
                fail(`after a restart: ${v.snapshot.level}, Level ${v.snapshot.store.Level}, Money ${v.snapshot.store.Money}; stored were Level 1, Money ${won.Money}`);
            // The analytics log came back too: level 0's start and completion are in it.
            const events = await page.evaluate(() => {
                try { return FS.readFile('/data/analytics.jsonl', { encoding: 'utf8' }); } catch (e) { return ''; }
            });
            const progression = events.split('\n').filter(l => /"type":"progression"/.test(l));
            if (!progression.some(l => /"status":"complete"/.test(l)))
                fail(`after a restart the analytics log holds no completed level:\n${events}`);
            log(`after a browser restart: ${v.snapshot.level}, money ${v.snapshot.store.Money}, ${progression.length} progression events kept`);

            await secondTab(browser.context, url);
            await visitShop(page, shot);
            await runOutTheClock(page, shot);
            await recoverDamaged(page, watch);
            if (watch.errors.length) fail('console errors:\n' + watch.errors.join('\n'));
            await page.close();  // the progress's one page: the next one may have it
            await damagedAsset(browser.context, url);
            await damagedFont(browser.context, url);
        } finally {
            if (browser) await browser.context.close().catch(() => {});
            fs.rmSync(profile, { recursive: true, force: true });
        }
    });
}
main().catch(e => { console.error(e); process.exit(1); });
