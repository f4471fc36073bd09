// The web build's figures in headless Chromium (bench/web/README.md; bench/web/run.sh runs it):
//   download      the bytes of the page's files as sent raw, gzip'd (-9) and brotli'd (11);
//   first frame   navigation to the first frame that shows a picture, over fresh profiles
//                 (nothing cached), with what the page did in that time;
//   loading       the level pack and the game's assets loaded in the page (bench_web);
//   frame         a frame with a nut moving, stepped and drawn on SwiftShader (bench_web).
//   node bench/web/figures.cjs BASE_URL SITE_DIR [RUNS] [JSON_OUT] [OTHER_URL OTHER_SITE_DIR]
// BASE_URL serves build/web: site/index.html (the game, tools/web.sh) and bench/web/bench.html.
// With OTHER_URL (another build's build/web served the same way, its site in OTHER_SITE_DIR),
// the first frames of the two pages are taken in turn, one fresh profile each, and the two
// downloads and first frames are printed side by side: a before and after in one run.
const { chromium } = require('playwright-core');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const [base, siteDir, runsArg, jsonOut, otherBase, otherSiteDir] = process.argv.slice(2);
const runs = Number(runsArg || 9);

function median(values) {
    const v = [...values].sort((a, b) => a - b);
    return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
}

function download(siteDir) {
    const files = ['index.html', 'threadlock.js', 'threadlock.wasm', 'threadlock.data'];
    const rows = files.map(name => {
        const bytes = fs.readFileSync(path.join(siteDir, name));
        return {
            name,
            raw: bytes.length,
            gzip: zlib.gzipSync(bytes, { level: 9 }).length,
            brotli: zlib.brotliCompressSync(bytes, {
                params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
                          [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
            }).length,
        };
    });
    const total = { name: 'total' };
    for (const k of ['raw', 'gzip', 'brotli']) total[k] = rows.reduce((s, r) => s + r[k], 0);
    return rows.concat([total]);
}

async function launch() {
    return chromium.launch({
        executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
        args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader',
               '--disable-background-networking', '--disable-component-update',
               '--disable-sync', '--no-first-run'],
    });
}

// Before the page's own scripts: every console line is kept with its time, and after each
// animation frame's callbacks the canvas is looked at (in the frame that drew it) until it
// shows a picture; the time kept is the end of that frame's callback, before the look.
function watchFirstFrame() {
    window.__marks = [];
    for (const level of ['log', 'warn']) {
        const write = console[level].bind(console);
        console[level] = (...args) => { window.__marks.push([performance.now(), String(args[0])]); write(...args); };
    }
    const raf = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = callback => raf(t => {
        callback(t);
        if (window.__firstFrame) return;
        const drawnAt = performance.now();
        const c = document.getElementById('canvas');
        if (!c || c.width < 2) return;
        const probe = document.createElement('canvas');
        probe.width = 32; probe.height = 64;
        const g = probe.getContext('2d');
        g.drawImage(c, 0, 0, 32, 64);
        const d = g.getImageData(0, 0, 32, 64).data;
        const colours = new Set();
        for (let i = 0; i < d.length; i += 4) colours.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
        if (colours.size > 8) window.__firstFrame = drawnAt;
    });
}

async function firstFrame(browser, base) {
    const context = await browser.newContext({
        viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
    });
    const page = await context.newPage();
    await page.addInitScript(watchFirstFrame);
    await page.goto(base + '/site/index.html');
    await page.waitForFunction(() => window.__firstFrame, null, { timeout: 60000, polling: 50 });
    const run = await page.evaluate(() => {
        const at = {};
        const nav = performance.getEntriesByType('navigation')[0];
        at.html = nav.responseEnd;
        // The title and the bar on the screen (the loading screen is the page's first paint).
        const paint = performance.getEntriesByName('first-contentful-paint')[0];
        if (paint) at.firstPaint = paint.startTime;
        for (const r of performance.getEntriesByType('resource')) {
            const name = r.name.split('/').pop();
            if (/^threadlock\./.test(name)) at[name] = r.responseEnd;
        }
        const marks = window.__marks;
        if (marks.length) at.firstLogLine = marks[0][0];
        at.lines = marks.map(m => m[0].toFixed(0) + ' ' + m[1]).slice(0, 12);
        const webgl = marks.find(m => /^Page: WebGL 2/.test(m[1]));
        if (webgl) at.webglReady = webgl[0];
        at.firstFrame = window.__firstFrame;
        return at;
    });
    await context.close();
    return run;
}

async function benchPage(browser) {
    // The native figure's frame: 540 x 960 pixels.
    const context = await browser.newContext({ viewport: { width: 540, height: 960 }, deviceScaleFactor: 1 });
    const page = await context.newPage();
    const figures = {};
    const done = new Promise((resolve, reject) => {
        page.on('console', m => {
            const line = /^bench: (\w+) (.*)$/.exec(m.text());
            if (!line) return;
            if (line[1] === 'error') reject(new Error(line[2]));
            else if (line[1] === 'done') resolve();
            else figures[line[1]] = JSON.parse(line[2]);
        });
        page.on('pageerror', reject);
    });
    await page.goto(base + '/bench/web/bench.html');
    let timer;
    const late = new Promise((_, reject) => {
        timer = setTimeout(() => reject(new Error('bench_web did not finish')), 300000);
    });
    await Promise.race([done, late]).finally(() => clearTimeout(timer));
    await context.close();
    return figures;
}

function printDownload(label, rows) {
    console.log(`download (bytes)${label}:`);
    for (const r of rows) console.log(`  ${r.name.padEnd(16)} raw ${String(r.raw).padStart(9)}  gzip ${String(r.gzip).padStart(9)}  brotli ${String(r.brotli).padStart(9)}`);
}

function printFirstFrames(label, list) {
    const times = list.map(r => r.firstFrame);
    console.log(`first frame${label} (ms from navigation, ${list.length} fresh profiles): median ${median(times).toFixed(0)}, worst ${Math.max(...times).toFixed(0)}, best ${Math.min(...times).toFixed(0)}`);
    const keys = Object.keys(list[0]).filter(k => k !== 'lines');
    for (const k of keys) {
        const v = list.map(r => r[k]).filter(x => x !== undefined);
        console.log(`  ${k.padEnd(16)} median ${median(v).toFixed(0)} ms`);
    }
    console.log('  the first run\'s console lines (ms from navigation):');
    for (const line of list[0].lines) console.log('    ' + line);
}

async function main() {
    const out = { download: download(siteDir) };
    if (otherBase) out.otherDownload = download(otherSiteDir);
    printDownload(otherBase ? ' of ' + base : '', out.download);
    if (otherBase) printDownload(' of ' + otherBase, out.otherDownload);

    const browser = await launch();
    out.firstFrame = [];
    if (otherBase) out.otherFirstFrame = [];
    // One load of each page first, not counted: the browser's GPU process starts with the
    // first page that draws (a few hundred ms), which would fall on one page alone.
    await firstFrame(browser, base);
    if (otherBase) await firstFrame(browser, otherBase);
    for (let i = 0; i < runs; ++i) {
        // In turn, so that the machine's load falls on both alike.
        out.firstFrame.push(await firstFrame(browser, base));
        if (otherBase) out.otherFirstFrame.push(await firstFrame(browser, otherBase));
    }
    printFirstFrames(otherBase ? ' of ' + base : '', out.firstFrame);
    if (otherBase) printFirstFrames(' of ' + otherBase, out.otherFirstFrame);

    out.page = await benchPage(browser);
    await browser.close();
    for (const [name, f] of Object.entries(out.page)) console.log(`${name}: ${JSON.stringify(f)}`);
    if (jsonOut) fs.writeFileSync(jsonOut, JSON.stringify(out, null, 1));
}
main().catch(e => { console.error(e); process.exit(1); });
