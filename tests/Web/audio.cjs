// The web build's sound, in headless Chromium as a phone with the browser's rule that a page
// stays silent until it is touched: no audio context before the first tap, a running one
// after it, a source started for each nut sound (each clip uploaded once), and the context
// suspended while the page is hidden and running again when it shows.
//   node tests/Web/audio.cjs URL
// playwright-core drives the system's chromium (no browser download).
const { chromium } = require('playwright-core');
const { setHidden } = require('./lib.cjs');

async function main() {
    const [url] = process.argv.slice(2);
    const browser = await chromium.launch({
        executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
        args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader',
               '--autoplay-policy=user-gesture-required',
               '--disable-background-networking', '--disable-component-update',
               '--disable-sync', '--no-first-run'],
    });
    const context = await browser.newContext({
        viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
    });
    const page = await context.newPage();
    const errors = [];
    page.on('console', m => { if (m.type() === 'error') errors.push(m.text()); });
    page.on('pageerror', e => errors.push(String(e)));
    const check = (ok, what) => { if (!ok) errors.push(what); return ok; };
    await page.goto(url);

    // What the sound did, read in the page's next animation frame (frames, not the clock).
    const sound = () => page.evaluate(() => new Promise(resolve => requestAnimationFrame(() => {
        const a = window.Module && Module.webAudio;
        resolve(a ? { state: a.context ? a.context.state : 'none', started: a.started,
                      dropped: a.dropped, uploads: a.uploads } : null);
    })));
    // The game is asked to draw the frame read whole: a canvas at rest is left alone, and a
    // frame over a still board draws only what moved.
    const brightness = (x, y) => page.evaluate(([x, y]) => new Promise(resolve => {
        if (window.Module && Module.calledRun) Module._threadlock_redraw();
        requestAnimationFrame(() => {
            const c = document.getElementById('canvas');
            const r = c.width / c.clientWidth;
            const g = document.createElement('canvas').getContext('2d');
            g.drawImage(c, x * r, y * r, 1, 1, 0, 0, 1, 1);
            const d = g.getImageData(0, 0, 1, 1).data;
            resolve((d[0] + d[1] + d[2]) / 3);
        });
    }), [x, y]);
    const waitFor = async test => {
        for (let frames = 0; frames < 900; ++frames) if (await test()) return true;
        return false;
    };

    // Up to the consent form, nothing has touched the page: no context, nothing uploaded.
    check(await waitFor(async () => (await brightness(195, 320)) > 200), 'the consent form never showed');
    // The level's opening sounds, if any, were asked for and dropped by now, not kept for
    // later: no source exists to start once the page is touched.
    const before = await sound();
    check(before && before.state === 'none' && before.started === 0 && before.uploads === 0,
          'sound before the first touch: ' + JSON.stringify(before));

    // The tap on Accept is the first touch: it makes and resumes the context.
    await page.touchscreen.tap(195, 487);
    check(await waitFor(async () => (await sound()).state === 'running'),
          'the first touch did not start the sound: ' + JSON.stringify(await sound()));
    await waitFor(async () => (await brightness(195, 320)) < 120);

    // Tap to start, then the screws of level 0 in turn (lifting a nut and dropping it make
    // sounds; a tap while a nut still moves may make none) until three sounds have started:
    // each from its own source, with the game's two nut clips uploaded once each at most.
    await page.touchscreen.tap(195, 610);
    const screws = [[94, 440], [195, 440], [290, 440]];
    for (let tap = 0; tap < 30 && (await sound()).started < 3; ++tap) {
        const startedBefore = (await sound()).started;
        await page.touchscreen.tap(...screws[tap % screws.length]);
        for (let frames = 0; frames < 120 && (await sound()).started === startedBefore; ++frames) {}
    }
    const played = await sound();
    check(played.started >= 3 && played.uploads >= 1 && played.uploads <= 2,
          'taps on the board: three sounds, each clip uploaded once: ' + JSON.stringify(played));

    // A hidden page suspends the context; showing it again resumes it.
    await setHidden(page, true);
    check(await waitFor(async () => (await sound()).state === 'suspended'),
          'a hidden page kept its sound running: ' + JSON.stringify(await sound()));
    await setHidden(page, false);
    check(await waitFor(async () => (await sound()).state === 'running'),
          'the sound did not resume when the page showed: ' + JSON.stringify(await sound()));

    console.log('sound: before the first touch ' + JSON.stringify(before) + ', at the end ' +
                JSON.stringify(await sound()));
    await browser.close();
    if (errors.length) {
        console.error('sound errors:\n' + errors.join('\n'));
        process.exit(1);
    }
}
main().catch(e => { console.error(e); process.exit(1); });
