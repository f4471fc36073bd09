// The CPU the page spends at rest in headless Chromium (SwiftShader draws WebGL on the CPU, in
// the browser's own processes): the game is opened as a phone, the consent form answered, and
// each screen left alone for SECONDS after it has settled; utime + stime of every process of
// the browser (/proc/PID/stat) over that interval, as a share of one core.
//   node bench/idle/page.cjs URL [SECONDS]    (bench/idle/page.sh builds, serves and runs it)
// Screens: the consent form of the first launch, the start screen behind it once answered
// (its "tap to start" bouncing), and a level in play at rest. Besides the total, the share of
// the page's renderer process (the game's own steps) and of the GPU process (SwiftShader's
// drawing of the game's frames and the browser's compositing of the canvas into the page).
const { chromium } = require('playwright-core');
const fs = require('fs');

const [url, secondsArg] = process.argv.slice(2);
const seconds = Number(secondsArg || 20);
const settle = 3;
const ticks = 100;  // clock ticks a second on Linux (getconf CLK_TCK)

// Every process under pid (the browser and its renderer, GPU and utility processes).
function tree(pid) {
    const parents = new Map();
    for (const name of fs.readdirSync('/proc')) {
        if (!/^\d+$/.test(name)) continue;
        try {
            const stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
            parents.set(Number(name), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
        } catch (e) { /* gone meanwhile */ }
    }
    const out = [pid];
    for (let i = 0; i < out.length; ++i)
        for (const [child, parent] of parents) if (parent === out[i]) out.push(child);
    return out;
}
// utime + stime of each, in clock ticks.
function cpu(pids) {
    const byPid = new Map();
    for (const pid of pids) {
        try {
            const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
            const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
            byPid.set(pid, Number(f[11]) + Number(f[12]));
        } catch (e) { /* gone meanwhile */ }
    }
    return byPid;
}
const sleep = s => new Promise(resolve => setTimeout(resolve, s * 1000));
const load = () => fs.readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');

// The browser's processes by kind (the browser itself, the page's renderer, the GPU process
// where SwiftShader draws and composites, utilities).
function kind(pid) {
    try {
        const m = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').match(/--type=([a-z-]+)/);
        return m ? m[1] : 'browser';
    } catch (e) {
        return 'gone';
    }
}

async function measure(name) {
    await sleep(settle);
    // The browser this script started, and what it started; not this script.
    const pids = tree(process.pid).filter(pid => pid !== process.pid);
    const before = cpu(pids);
    await sleep(seconds);
    const after = cpu(pids);
    const byKind = {};
    let used = 0;
    for (const [pid, t] of after) {
        if (!before.has(pid)) continue;
        used += t - before.get(pid);
        const k = kind(pid);
        byKind[k] = (byKind[k] || 0) + t - before.get(pid);
    }
    const share = t => `${(100 * t / ticks / seconds).toFixed(1)}%`;
    const parts = ['renderer', 'gpu-process'].map(k => `${k} ${share(byKind[k] || 0)}`).join(', ');
    console.log(`${name.padEnd(14)} ${(used / ticks).toFixed(2)} s of CPU in ${seconds} s: ` +
                `${share(used)} of a core (${parts})   (load ${load()})`);
}

(async () => {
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
    await page.goto(url);
    const view = () => page.evaluate(() => typeof Module !== 'undefined' && Module.calledRun &&
        typeof Module._threadlock_view === 'function' &&
        JSON.parse(Module.ccall('threadlock_view', 'string')));
    const tap = async p => {
        const v = await view();
        await page.touchscreen.tap(p.x * 390 / v.screen.width, p.y * 844 / v.screen.height);
    };
    // The consent form, then its answer.
    for (let v; !((v = await view()) && v.overlays['consent.accept']);) await sleep(0.2);
    await measure('consent-form');
    for (let v; (v = await view()).overlays['consent.accept'];) {
        await tap(v.overlays['consent.accept']);
        await sleep(0.5);
    }
    await measure('start-screen');
    const v = await view();
    await tap({ x: v.screen.width / 2, y: v.screen.height / 2 });
    await measure('level-at-rest');
    await browser.close();
})().catch(e => { console.error(e); process.exit(1); });
