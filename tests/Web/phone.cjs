// The page on a phone's screen, in headless Chromium: a notch and a home bar (the safe-area
// insets, emulated), the address bar showing and hiding, a turn to landscape; and haptics
// through navigator.vibrate:
//   1. with a notch and a home bar the top bar, the power-ups and the banner stay inside the
//      safe area, and the canvas still fills the screen; the canvas follows the dynamic
//      viewport as the address bar takes height and gives it back; turned, with the notch at
//      the side, the buttons keep clear of it;
//   2. where the browser can vibrate the presets go to navigator.vibrate as short patterns,
//      the switch turned off stops them and nothing more vibrates; where it can't, the switch
//      is not offered and the stored choice is kept for when it can.
//   node tests/Web/phone.cjs URL OUT_DIR   (OUT_DIR gets the screenshots)
const fs = require('fs');
const os = require('os');
const path = require('path');
const {
    fail, log, openBrowser, launch, Phone, waitFor, view, ready, picture, colours, css, distance,
    tapUntil, openSettings, closeSettings, saved, load, answerConsent, tapToStart, laidOut, solve, move, screwPoint, run,
} = require('./lib.cjs');

const NoSW = { serviceWorkers: 'block' };
const insetsOf = (top, right, bottom, left) => ({ insets: { top, right, bottom, left } });
// Every button the view shows, in CSS pixels.
const buttonsCss = v => Object.entries(v.buttons).map(([name, p]) => [name, css(v, p)]);
const Banner = [237, 240, 245];  // ServiceOverlay's banner, as it lands on the canvas

// --- 1: the screen ---
async function screen(url, out) {
    const browser = await launch();
    try {
        const context = await browser.newContext({ ...Phone, ...NoSW });
        const page = await context.newPage();
        const cdp = await context.newCDPSession(page);
        await cdp.send('Emulation.setSafeAreaInsetsOverride', insetsOf(47, 0, 34, 0));
        await load(page, url);
        await answerConsent(page);
        await tapToStart(page);
        await laidOut(page);
        // The banner comes in after the level starts.
        let v = await waitFor(page, 'the banner above the home bar', async () => {
            const v = await view(page);
            const [above, inBar] = await colours(page, [[195, 844 - 34 - 8], [195, 844 - 4]]);
            return distance(above, Banner) < 30 && distance(inBar, Banner) > 60 ? v : null;
        });
        await page.screenshot({ path: path.join(out, 'phone-notch.png') });
        const canvas = await page.evaluate(() => { const c = document.getElementById('canvas'); return [c.clientWidth, c.clientHeight]; });
        if (canvas[0] !== 390 || canvas[1] !== 844) fail(`with a notch the canvas is ${canvas.join(' x ')}, not the whole screen`);
        const at = Object.fromEntries(buttonsCss(v));
        const top = ['PauseController.pauseButton', 'SettingsController.settingsButton'];
        const bottom = Object.keys(at).filter(name => /^\w+PowerUp\./.test(name));
        if (bottom.length < 4) fail(`the view shows ${bottom.length} power-ups: ${bottom.join(', ')}`);
        for (const name of top)
            if (!at[name] || at[name][1] < 47 + 15) fail(`${name} is under the notch: ${JSON.stringify(at[name])}`);
        for (const name of bottom)
            if (!at[name] || at[name][1] > 844 - 34 - 15) fail(`${name} is on the home bar: ${JSON.stringify(at[name])}`);
        log(`a notch (47 px) and a home bar (34 px): the pause and the gear at y ${at[top[0]][1].toFixed(0)}, the power-ups at y ${at[bottom[0]][1].toFixed(0)}, the banner just above the home bar`);

        // The address bar takes 84 px and gives them back: the canvas and the game follow.
        for (const height of [760, 844]) {
            await page.setViewportSize({ width: 390, height });
            v = await waitFor(page, `the game on a ${height} px high viewport`, async () => {
                const v = await view(page);
                return v.screen.height === height * 3 && await picture(page) ? v : null;
            });
            const got = await page.evaluate(() => [document.getElementById('canvas').clientHeight, innerHeight]);
            if (got[0] !== height || got[1] !== height) fail(`the canvas is ${got[0]} high in a ${got[1]} px viewport`);
            for (const [name, [x, y]] of buttonsCss(v))
                if (y < 0 || y > height || x < 0 || x > 390) fail(`${name} is off a ${height} px high screen: ${x}, ${y}`);
        }
        log('the address bar showing and hiding: the canvas followed the viewport, 760 then 844 px high');

        // Turned, the notch at the side.
        await cdp.send('Emulation.setSafeAreaInsetsOverride', insetsOf(0, 47, 21, 47));
        await page.setViewportSize({ width: 844, height: 390 });
        v = await waitFor(page, 'the game turned to landscape', async () => {
            const v = await view(page);
            return v.screen.width === 844 * 3 && await picture(page) ? v : null;
        });
        await page.screenshot({ path: path.join(out, 'phone-landscape.png') });
        for (const [name, [x, y]] of buttonsCss(v)) {
            if (!name.startsWith('Settings') && !name.includes('PowerUp') && name !== 'PauseController.pauseButton') continue;
            if (x < 47 + 10 || x > 844 - 47 - 10 || y > 390 - 21 || y < 0)
                fail(`turned, ${name} is under the notch or off the screen: ${x.toFixed(0)}, ${y.toFixed(0)}`);
        }
        // And it plays turned: a nut lifted and dropped.
        const [[from, to]] = solve((await laidOut(page)).snapshot.board);
        await move(page, from, to);
        log('turned to landscape with the notch at the side: the buttons keep clear, and a move is taken');
        await context.close();
    } finally {
        await browser.close();
    }
}

// --- 2: haptics ---
// Before the page's scripts: every navigator.vibrate call recorded (or none to be had).
function recordVibrations(has) {
    return page => page.addInitScript(has => {
        window.vibrations = [];
        if (!has) {
            delete Navigator.prototype.vibrate;
            return;
        }
        Navigator.prototype.vibrate = function (pattern) { window.vibrations.push(pattern); return true; };
    }, has);
}
const vibrations = page => page.evaluate(() => window.vibrations.slice());
const hapticsStored = v => v.snapshot.store.HapticStatus;

async function haptics(url) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'threadlock-phone-'));
    let browser = null;
    const open = async has => {
        if (browser) await browser.context.close();
        browser = await openBrowser(profile, NoSW);
        await recordVibrations(has)(browser.page);
        await load(browser.page, url);
        return browser.page;
    };
    try {
        let page = await open(true);
        await answerConsent(page);
        await tapToStart(page);
        let v = await laidOut(page);
        await tapUntil(page, 'lift a nut', screwPoint(solve(v.snapshot.board)[0][0]), v => v.snapshot.selected !== null);
        const played = await vibrations(page);
        const pulses = played.flatMap(p => [].concat(p)).filter((_, i) => i % 2 === 0);
        if (!played.length || pulses.some(ms => !(ms > 0 && ms <= 60)))
            fail(`a tap and a lift vibrated ${JSON.stringify(played)}`);
        log(`a tap and a nut lifted: navigator.vibrate(${played.map(p => JSON.stringify(p)).join('), (')})`);

        // Off, in the settings: what plays is stopped, and nothing more vibrates.
        await openSettings(page);
        await tapUntil(page, 'turn haptics off', v => v.buttons['SettingsController.hapticButton'], v => hapticsStored(v) === 0);
        const atOff = (await vibrations(page)).length;
        const stop = (await vibrations(page)).slice(-1)[0];
        await closeSettings(page);
        if (stop !== 0 && !(Array.isArray(stop) && stop.length === 1 && stop[0] === 0)) fail(`switching off did not stop the motor: ${JSON.stringify(await vibrations(page))}`);
        // (The press on the gear put the lifted nut down: a nut lifted again, and put back.)
        v = await laidOut(page);
        const screw = solve(v.snapshot.board)[0][0];
        await tapUntil(page, 'lift a nut again', screwPoint(screw), v => v.snapshot.selected !== null);
        await tapUntil(page, 'put the nut back', screwPoint(screw), v => v.snapshot.selected === null);
        await saved(page);
        if ((await vibrations(page)).length !== atOff) fail(`haptics off, the game still vibrated: ${JSON.stringify((await vibrations(page)).slice(atOff))}`);
        log('the switch turned off in the settings: navigator.vibrate(0), then no vibration for a nut lifted and put back');

        // A browser that can't vibrate: no switch, and the choice stays stored.
        page = await open(false);
        v = await view(page);
        const ui = v.snapshot.ui && v.snapshot.ui['SettingsController.hapticButton'];
        if (!ui || ui.active) fail(`the haptics switch is offered where the browser cannot vibrate: ${JSON.stringify(ui)}`);
        if (hapticsStored(v) !== 0) fail(`where it cannot vibrate the stored choice became ${hapticsStored(v)}`);
        await tapToStart(page);
        await saved(page);
        log('a browser with no navigator.vibrate: no haptics switch; the stored choice (off) kept');

        // And where it can again, the switch is back, showing the choice kept.
        page = await open(true);
        v = await view(page);
        const back = v.snapshot.ui && v.snapshot.ui['SettingsController.hapticButton'];
        if (!back || !back.active || hapticsStored(v) !== 0)
            fail(`back where it can vibrate: the switch ${JSON.stringify(back)}, stored ${hapticsStored(v)}`);
        log('back on a browser that vibrates: the switch is there, off as it was left');
    } finally {
        if (browser) await browser.context.close().catch(() => {});
        fs.rmSync(profile, { recursive: true, force: true });
    }
}

async function main() {
    const [url, out] = process.argv.slice(2);
    fs.mkdirSync(out, { recursive: true });
    await run('web phone test', async () => {
        await screen(url, out);
        await haptics(url);
    });
}
main().catch(e => { console.error(e); process.exit(1); });
