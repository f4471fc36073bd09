// Opens the web build in headless Chromium as a phone (390 x 844 CSS pixels, pixel ratio 3,
// touch) and checks that it loads with no console error and draws: the canvas's own pixels,
// read back in the frame they were drawn, must not be one flat colour. Writes a screenshot.
//   node tests/Web/page.cjs URL SCREENSHOT.png
// playwright-core drives the system's chromium (no browser download).
const { chromium } = require('playwright-core');

async function main() {
    const [url, shot] = process.argv.slice(2);
    const browser = await chromium.launch({
        executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
        args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader',
               '--disable-background-networking', '--disable-component-update',
               '--disable-sync', '--no-first-run'],
    });
    const context = await browser.newContext({
        viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
    });
    const page = await context.newPage();
    const errors = [];
    page.on('console', m => { if (m.type() === 'error') errors.push(m.text()); console.log('page: ' + m.text()); });
    page.on('pageerror', e => errors.push(String(e)));
    const start = Date.now();
    await page.goto(url);
    // The first frame the game drew, read in the animation frame that drew it (each try
    // waits for the page's next animation frame, not for the clock).
    let drawn = null;
    for (let tries = 0; !drawn && tries < 600; ++tries) {
        drawn = await page.evaluate(() => new Promise(resolve => {
            requestAnimationFrame(() => {
                const c = document.getElementById('canvas');
                if (c.width < 2) return resolve(null);
                const probe = document.createElement('canvas');
                probe.width = 64; probe.height = 128;
                const g = probe.getContext('2d');
                g.drawImage(c, 0, 0, 64, 128);
                const d = g.getImageData(0, 0, 64, 128).data;
                const colours = new Set();
                for (let i = 0; i < d.length; i += 4)
                    colours.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
                resolve(colours.size > 8 ? { colours: colours.size, width: c.width, height: c.height } : null);
            });
        }));
    }
    if (!drawn) errors.push('the canvas never showed a picture');
    console.log(`first picture after ${Date.now() - start} ms: ${JSON.stringify(drawn)}`);
    // The brightness of the canvas at a CSS point, read in the animation frame that drew it.
    const brightness = (x, y) => page.evaluate(([x, y]) => new Promise(resolve => {
        requestAnimationFrame(() => {
            const c = document.getElementById('canvas');
            const r = c.width / c.clientWidth;
            const g = document.createElement('canvas').getContext('2d');
            g.drawImage(c, x * r, y * r, 1, 1, 0, 0, 1, 1);
            const d = g.getImageData(0, 0, 1, 1).data;
            resolve((d[0] + d[1] + d[2]) / 3);
        });
    }), [x, y]);
    const waitFor = async (what, test) => {
        for (let frames = 0; frames < 900; ++frames) if (await test()) return true;
        errors.push(what);
        return false;
    };
    // The consent form's white panel comes up over the board; a finger's tap on Accept,
    // through the browser's touch events, takes it away.
    if (await waitFor('the consent form never showed', async () => (await brightness(195, 320)) > 200)) {
        if (shot) await page.screenshot({ path: shot.replace(/\.png$/, '-consent.png') });
        await page.touchscreen.tap(195, 487);
        await waitFor('a tap on Accept did not close the consent form',
                      async () => (await brightness(195, 320)) < 120);
    }
    if (shot) await page.screenshot({ path: shot });
    const shown = await page.$eval('#error', e => e.textContent);
    await browser.close();
    if (errors.length || shown) {
        console.error('page errors:\n' + errors.concat(shown ? [shown] : []).join('\n'));
        process.exit(1);
    }
}
main().catch(e => { console.error(e); process.exit(1); });
