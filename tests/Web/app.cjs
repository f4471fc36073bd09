// The browser build as an installed app, in headless Chromium as a phone, on servers of its own
// (tools/web-serve.py, as tools/web.sh serves it):
//   1. the manifest loads and names the app, its start and scope, standalone and portrait,
//      its colours and its icons (192 and 512 px, a maskable one), each icon the size it says;
//      the Apple touch icon and the favicon load; the code, the assets and the script come
//      compressed, the code as application/wasm, all with cache headers that ask each time;
//   2. the service worker controls the page after its first load, with the whole build in
//      one cache;
//   3. with the network off, a reload opens the game and level 0 is played to the win;
//   4. a lost WebGL context comes back drawn, with the level still in play and taps taken;
//   5. a second build put on the server is fetched in the background and does not take over
//      the open page; the next launch opens it, with the progress kept and the old cache gone;
//   6. on a slow network the title and the progress bar show from the first paint and the bar
//      moves with the bytes before the first frame;
//   7. a browser without WebGL 2 gets a message in the player's words, and nothing more is
//      downloaded.
//   node tests/Web/app.cjs SITE_DIR
const { spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const net = require('net');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const {
    fail, log, openBrowser, launch, Phone, watchPage, frames, waitFor, view, ready, picture, inFrame,
    tapUntil, shown, saved, load, answerConsent, tapToStart, laidOut, solve, move, playLevel0, run,
} = require('./lib.cjs');

const freePort = () => new Promise(resolve => {
    const s = net.createServer().listen(0, '127.0.0.1', () => { const p = s.address().port; s.close(() => resolve(p)); });
});
// Serves root (a link that the update check points at another build) until the test ends.
async function serve(root) {
    const port = await freePort();
    const server = spawn('python3', [path.join(__dirname, '../../tools/web-serve.py'), root, String(port)],
                         { stdio: 'inherit' });
    process.on('exit', () => server.kill());
    for (let i = 0; i < 100; ++i) {
        const up = await new Promise(resolve => {
            const c = net.connect(port, '127.0.0.1', () => { c.end(); resolve(true); }).on('error', () => resolve(false));
        });
        if (up) return `http://127.0.0.1:${port}/`;
        await new Promise(r => setTimeout(r, 100));
    }
    fail('tools/web-serve.py did not answer');
}

// --- 1: the manifest, the icons, the headers ---
async function checkInstallable(page, responses) {
    const got = await page.evaluate(async () => {
        const link = document.querySelector('link[rel=manifest]');
        const r = await fetch(link.href);
        const manifest = await r.json();
        const size = async href => {
            const res = await fetch(new URL(href, link.href));
            if (!res.ok) return { status: res.status };
            const bitmap = await createImageBitmap(await res.blob());
            return { type: res.headers.get('content-type'), size: bitmap.width + 'x' + bitmap.height };
        };
        const icons = [];
        for (const icon of manifest.icons || []) icons.push({ ...icon, got: await size(icon.src) });
        return {
            type: r.headers.get('content-type'), manifest, icons,
            apple: await size(document.querySelector('link[rel=apple-touch-icon]').href),
            favicon: await size(document.querySelector('link[rel=icon]').href),
        };
    });
    const m = got.manifest;
    if (got.type !== 'application/manifest+json') fail(`the manifest is served as ${got.type}`);
    for (const field of ['name', 'short_name', 'description', 'start_url', 'scope', 'theme_color', 'background_color'])
        if (typeof m[field] !== 'string' || !m[field]) fail(`the manifest has no ${field}`);
    if (m.display !== 'standalone') fail(`the manifest's display is ${m.display}`);
    if (m.orientation !== 'portrait') fail(`the manifest's orientation is ${m.orientation}`);
    for (const icon of got.icons)
        if (icon.got.size !== icon.sizes || icon.got.type !== 'image/png')
            fail(`icon ${icon.src} says ${icon.sizes} image/png and is ${JSON.stringify(icon.got)}`);
    const sizes = got.icons.map(i => i.sizes);
    if (!sizes.includes('192x192') || !sizes.includes('512x512')) fail(`the icons are ${sizes.join(', ')}`);
    if (!got.icons.some(i => (i.purpose || '').split(' ').includes('maskable'))) fail('no maskable icon');
    if (got.apple.size !== '180x180') fail(`the Apple touch icon: ${JSON.stringify(got.apple)}`);
    if (got.favicon.size !== '32x32') fail(`the favicon: ${JSON.stringify(got.favicon)}`);
    log(`manifest: "${m.name}", ${m.display}, ${m.orientation}, ${m.theme_color}; icons ${got.icons.map(i => `${i.src} ${i.got.size}`).join(', ')}; apple ${got.apple.size}, favicon ${got.favicon.size}`);

    // What came over the wire for the game's files.
    const sent = [];
    for (const name of ['threadlock.js', 'threadlock.wasm', 'threadlock.data']) {
        const r = responses.get(name);
        if (!r) fail(`the page did not fetch ${name}`);
        if (!/^(br|gzip)$/.test(r.headers['content-encoding'] || '')) fail(`${name} came with no compression: ${JSON.stringify(r.headers)}`);
        if (r.headers['cache-control'] !== 'no-cache' || !r.headers.etag) fail(`${name}'s cache headers: ${JSON.stringify(r.headers)}`);
        sent.push(`${name} ${r.headers['content-encoding']} ${r.size.encoded}/${r.size.decoded} bytes`);
    }
    if (responses.get('threadlock.wasm').headers['content-type'] !== 'application/wasm')
        fail(`threadlock.wasm is served as ${responses.get('threadlock.wasm').headers['content-type']}`);
    log(`served compressed: ${sent.join('; ')}`);
}

// What the server sends for each Accept-Encoding a browser may give: brotli where it is taken,
// else gzip, else the file as it is; and a 304 with no body for a copy still current.
async function checkEncodings(url, site) {
    const get = (name, headers) => new Promise((resolve, reject) => {
        http.get(new URL(name, url), { headers }, response => {
            const chunks = [];
            response.on('data', c => chunks.push(c));
            response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
        }).on('error', reject);
    });
    const name = 'threadlock.wasm', raw = fs.readFileSync(path.join(site, name));
    const cases = [
        { accept: 'gzip, deflate, br', coding: 'br', unpack: zlib.brotliDecompressSync },
        { accept: 'gzip;q=1, br;q=0', coding: 'gzip', unpack: zlib.gunzipSync },
        { accept: 'deflate', coding: undefined, unpack: b => b },
        { accept: undefined, coding: undefined, unpack: b => b },
    ];
    const seen = [];
    for (const c of cases) {
        const r = await get(name, c.accept ? { 'Accept-Encoding': c.accept } : {});
        if (r.status !== 200 || r.headers['content-encoding'] !== c.coding || !c.unpack(r.body).equals(raw) ||
            r.headers['content-type'] !== 'application/wasm' || r.headers.vary !== 'Accept-Encoding')
            fail(`${name} asked with Accept-Encoding ${c.accept}: ${r.status} ${JSON.stringify(r.headers)}, ${r.body.length} bytes`);
        seen.push(`${c.accept || 'none'}: ${c.coding || 'as it is'} ${r.body.length} bytes`);
    }
    const first = await get(name, { 'Accept-Encoding': 'br' });
    const again = await get(name, { 'Accept-Encoding': 'br', 'If-None-Match': first.headers.etag });
    if (again.status !== 304 || again.body.length) fail(`${name} asked again with its ETag: ${again.status}, ${again.body.length} bytes`);
    log(`${name} by Accept-Encoding: ${seen.join('; ')}; asked again with its ETag: 304`);
}

// The responses of a page's files, by name, with their sizes sent and unpacked.
function recordResponses(page) {
    const responses = new Map();
    page.on('requestfinished', async request => {
        const response = await request.response();
        if (!response) return;
        const sizes = await request.sizes().catch(() => null);
        responses.set(new URL(request.url()).pathname.split('/').pop() || 'index.html', {
            headers: await response.allHeaders(),
            size: { encoded: sizes ? sizes.responseBodySize : -1, decoded: (await response.body().catch(() => Buffer.alloc(0))).length },
        });
    });
    return responses;
}

// --- 2: the service worker ---
async function checkControlled(page) {
    const since = Date.now();
    await waitFor(page, 'the service worker to control the page', () =>
        page.evaluate(() => !!navigator.serviceWorker.controller), 30);
    const cached = await page.evaluate(async () => {
        const names = await caches.keys();
        const files = [];
        for (const name of names) for (const r of await (await caches.open(name)).keys()) files.push(new URL(r.url).pathname);
        return { names, files };
    });
    if (cached.names.length !== 1 || !/^threadlock-/.test(cached.names[0]))
        fail(`the caches are ${JSON.stringify(cached.names)}`);
    for (const name of ['/index.html', '/threadlock.js', '/threadlock.wasm', '/threadlock.data', '/manifest.webmanifest'])
        if (!cached.files.includes(name)) fail(`the cache lacks ${name}: ${cached.files.join(', ')}`);
    log(`the service worker controls the page ${((Date.now() - since) / 1000).toFixed(1)} s after the first picture; cache ${cached.names[0]} holds ${cached.files.length} files`);
    return cached.names[0];
}

// --- 4: a lost context ---
async function loseContext(page) {
    await tapToStart(page);
    let v = await laidOut(page);
    const [[from, to], next] = solve(v.snapshot.board);
    await move(page, from, to);
    const before = (await view(page)).snapshot;
    await page.evaluate(() => {
        const gl = document.getElementById('canvas').getContext('webgl2');
        window.loseContext = gl.getExtension('WEBGL_lose_context');
        window.loseContext.loseContext();
    });
    await waitFor(page, 'the context to be lost', () =>
        page.evaluate(() => document.getElementById('canvas').getContext('webgl2').isContextLost()));
    // Some frames with no context: the game goes on and draws nothing.
    await frames(page, 10);
    const lostAt = Date.now();
    await page.evaluate(() => window.loseContext.restoreContext());
    const drawn = await waitFor(page, 'a picture after the context came back', () => picture(page), 20);
    const back = (Date.now() - lostAt) / 1000;
    v = await view(page);
    if (v.snapshot.level !== before.level || JSON.stringify(v.snapshot.board) !== JSON.stringify(before.board))
        fail(`after the context came back the level is ${v.snapshot.level} with ${JSON.stringify(v.snapshot.board)}; it was ${before.level} with ${JSON.stringify(before.board)}`);
    // The board and the buttons are drawn again, not just a backdrop: and a tap still plays.
    if (drawn.colours < 60) fail(`after the context came back the canvas shows ${drawn.colours} colours`);
    if (next) await move(page, ...next);
    log(`a lost context came back drawn in ${back.toFixed(1)} s (${drawn.colours} colours), ${v.snapshot.level} still in play, and the next move was taken`);
}

// --- 5: a second build ---
// A copy of the build that differs as a new one would: another page and another version.
function secondBuild(site, out) {
    fs.cpSync(site, out, { recursive: true });
    const edit = (name, change) => {
        const file = path.join(out, name);
        fs.writeFileSync(file, change(fs.readFileSync(file, 'utf8')));
        fs.rmSync(file + '.br', { force: true });
        fs.writeFileSync(file + '.gz', zlib.gzipSync(fs.readFileSync(file)));
    };
    let version;
    edit('sw.js', text => text.replace(/"version": "([0-9a-f]+)"/, (_, v) => `"version": "${version = v + 'b'}"`));
    edit('index.html', text => text.replace('<title>', '<meta name="build" content="second">\n<title>'));
    return version;
}

// --- 6: the loading screen on a slow network ---
async function slowLoad(url) {
    const browser = await launch();
    const context = await browser.newContext(Phone);
    const page = await context.newPage();
    // The bar's width each animation frame until the loading screen goes, and what showed
    // when the page's own markup was in (before any of the game's script).
    await page.addInitScript(() => {
        window.bar = [];
        document.addEventListener('DOMContentLoaded', () => {
            const loading = document.getElementById('loading');
            window.atMarkup = { title: document.getElementById('title').textContent,
                                shown: getComputedStyle(loading).display !== 'none',
                                bar: !!document.getElementById('bar'), game: typeof Module !== 'undefined' && !!Module.calledRun };
        });
        const look = () => {
            const bar = document.getElementById('bar'), loading = document.getElementById('loading');
            if (bar && loading && !loading.classList.contains('gone')) {
                window.bar.push([performance.now(), parseFloat(bar.style.width) || 0]);
                requestAnimationFrame(look);
            } else if (bar) {
                window.firstFrameAt = performance.now();
            } else {
                requestAnimationFrame(look);
            }
        };
        requestAnimationFrame(look);
    });
    const cdp = await context.newCDPSession(page);
    const bytesPerSecond = 4e6 / 8;  // 4 Mbit/s
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions',
                   { offline: false, latency: 40, downloadThroughput: bytesPerSecond, uploadThroughput: bytesPerSecond });
    await page.goto(url);
    await waitFor(page, 'the first frame on a slow network', () => page.evaluate(() => window.firstFrameAt), 60);
    const got = await page.evaluate(() => ({
        bar: window.bar, atMarkup: window.atMarkup, firstFrameAt: window.firstFrameAt,
        paint: (performance.getEntriesByName('first-contentful-paint')[0] || {}).startTime,
    }));
    await browser.close();
    if (!got.atMarkup || got.atMarkup.title !== 'Threadlock' || !got.atMarkup.shown || !got.atMarkup.bar || got.atMarkup.game)
        fail(`the page's markup alone does not show the title and the bar: ${JSON.stringify(got.atMarkup)}`);
    const steps = [...new Set(got.bar.map(([, w]) => w))];
    const moving = steps.filter(w => w > 0 && w < 100);
    if (moving.length < 4) fail(`the bar took ${steps.length} values before the first frame: ${steps.join(', ')}`);
    for (let i = 1; i < got.bar.length; ++i)
        if (got.bar[i][1] < got.bar[i - 1][1]) fail(`the bar went back: ${JSON.stringify(got.bar.slice(i - 1, i + 1))}`);
    const first = got.bar.find(([, w]) => w > 0), full = got.bar.find(([, w]) => w >= 100);
    log(`on 4 Mbit/s: first paint at ${got.paint ? got.paint.toFixed(0) : '?'} ms with the title and the bar; the bar moved first at ${first[0].toFixed(0)} ms, through ${moving.length} values, full at ${full ? full[0].toFixed(0) : '?'} ms; the first frame at ${got.firstFrameAt.toFixed(0)} ms`);
}

// --- 7: no WebGL 2 ---
async function noWebGl2(url) {
    const browser = await launch(['--disable-webgl2']);
    const context = await browser.newContext(Phone);
    const page = await context.newPage();
    const fetched = [];
    page.on('request', r => fetched.push(new URL(r.url()).pathname));
    await page.goto(url);
    const text = await waitFor(page, 'a message that the browser has no WebGL 2', () =>
        page.$eval('#message', e => getComputedStyle(e).display !== 'none' && e.textContent), 15);
    await frames(page, 30);
    const started = await page.evaluate(() => !!Module.calledRun);
    await browser.close();
    if (!/WebGL 2/.test(text) || !/Chrome|Firefox|Safari/.test(text)) fail(`the message says: ${text}`);
    // The downloads begun at once are stopped, and the game's script is never fetched.
    if (fetched.includes('/threadlock.js') || started) fail(`the page went on: ${fetched.join(', ')}`);
    log(`no WebGL 2: "${text}" (the downloads stopped: ${fetched.join(', ')} asked for)`);
}

async function main() {
    const [site] = process.argv.slice(2);
    if (!site || !fs.existsSync(path.join(site, 'index.html'))) fail('usage: node tests/Web/app.cjs SITE_DIR');
    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'threadlock-app-'));
    const root = path.join(work, 'served');
    fs.symlinkSync(path.resolve(site), root);
    const url = await serve(root);
    const profile = path.join(work, 'profile');
    let browser = null;
    await run('web app test', async () => {
        try {
            browser = await openBrowser(profile);
            let { page, context } = browser;
            const responses = recordResponses(page);
            await load(page, url);
            await checkInstallable(page, responses);
            await checkEncodings(url, site);
            const firstCache = await checkControlled(page);
            await answerConsent(page);
            await saved(page);

            await context.setOffline(true);
            await page.reload();
            await waitFor(page, 'the game to start offline', () => ready(page), 30);
            const won = await playLevel0(page);
            if (won.Level !== 1) fail(`the win offline stored Level ${won.Level}`);
            log(`offline: level 0 played to the win, Level ${won.Level} and Money ${won.Money} stored`);
            await loseContext(page);
            await context.setOffline(false);

            // The second build: fetched in the background, waiting while this page plays.
            const second = secondBuild(site, path.join(work, 'second'));
            fs.unlinkSync(root);
            fs.symlinkSync(path.join(work, 'second'), root);
            const level = (await view(page)).snapshot.level;
            await page.evaluate(() => navigator.serviceWorker.getRegistration().then(r => r.update()));
            await waitFor(page, 'the second build to be installed and waiting', () =>
                page.evaluate(() => navigator.serviceWorker.getRegistration().then(r => !!(r && r.waiting))), 30);
            const still = await page.evaluate(() => ({
                second: !!document.querySelector('meta[name=build]'), calledRun: Module.calledRun }));
            const v = await view(page);
            if (still.second || !still.calledRun || v.snapshot.level !== level)
                fail(`the second build took over the open page: ${JSON.stringify(still)}, ${v.snapshot.level}`);
            log(`the second build (${second}) is installed and waits; the open page plays on in ${level}`);

            // The next launch.
            await browser.context.close();
            browser = await openBrowser(profile);
            ({ page } = browser);
            await load(page, url);
            const after = await page.evaluate(async () => ({
                second: !!document.querySelector('meta[name=build]'), caches: await caches.keys() }));
            const store = (await view(page)).snapshot.store;
            if (!after.second) fail('the next launch still opened the first build');
            if (after.caches.length !== 1 || after.caches[0] !== 'threadlock-' + second)
                fail(`after the update the caches are ${JSON.stringify(after.caches)} (the first was ${firstCache})`);
            if (store.Level !== won.Level || store.Money !== won.Money)
                fail(`after the update the store says Level ${store.Level}, Money ${store.Money}; it held ${won.Level}, ${won.Money}`);
            log(`the next launch opened the second build; caches ${after.caches.join(', ')}; Level ${store.Level}, Money ${store.Money} kept`);
            await browser.context.close();
            browser = null;

            // Fresh browsers of their own.
            fs.unlinkSync(root);
            fs.symlinkSync(path.resolve(site), root);
            await slowLoad(url);
            await noWebGl2(url);
        } finally {
            if (browser) await browser.context.close().catch(() => {});
            fs.rmSync(work, { recursive: true, force: true });
        }
    });
    process.exit(0);
}
main().catch(e => { console.error(e); process.exit(1); });
