// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's first painted frame in headless Chromium against the one-label Qt page built
// with the same Qt, and what a first visit transfers. Each folder is served on 127.0.0.1 as a
// static server set up as docs/web.md says serves it: the .br copy of a file where the browser
// accepts brotli. Every visit is a fresh browser context (an empty cache, no service worker);
// the two pages take turns, after one visit each that is not counted.
//   node bench/web/first_frame.mjs SITE BASELINE RUNS
// Prints one line per figure, as bench/run.sh does: the ratio, the goal, met or MISSED, the
// raw values.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import {createRequire} from 'node:module';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
// The driver pinned by the browser tests' lock file.
const require = createRequire(path.join(here, '../../tests/web/package.json'));
const puppeteer = require('puppeteer-core');

const [site, baseline, runsText] = process.argv.slice(2);
const runs = Number(runsText || 7);
const megabyte = 1e6;

const types = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
    '.wasm': 'application/wasm', '.json': 'application/json', '.png': 'image/png',
    '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml',
};

// A static server over `root` that counts the bytes it sends, headers included.
function serve(root) {
    const counter = {bytes: 0, last: 0};
    const server = http.createServer((request, response) => {
        let name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
        if (name.endsWith('/')) name += 'index.html';
        const file = path.join(root, path.normalize(name));
        const headers = {'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                         'Cache-Control': 'no-cache'};
        let body;
        const brotli = /\bbr\b/.test(request.headers['accept-encoding'] || '');
        if (brotli && fs.existsSync(file + '.br')) {
            body = fs.readFileSync(file + '.br');
            headers['Content-Encoding'] = 'br';
            headers['Vary'] = 'Accept-Encoding';
        } else if (fs.existsSync(file)) {
            body = fs.readFileSync(file);
        }
        const status = body ? 200 : 404;
        const head = `HTTP/1.1 ${status}\r\n` +
            Object.entries(headers).map(([k, v]) => `${k}: ${v}\r\n`).join('') +
            `Content-Length: ${body ? body.length : 0}\r\n\r\n`;
        counter.bytes += head.length + (body ? body.length : 0);
        counter.last = performance.now();
        response.writeHead(status, headers);
        response.end(body);
    });
    return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve({server, counter})));
}

// Set in the page before any of its scripts: the time from navigation to the frame that first
// shows a Qt window's pixels (the first putImageData on a window's canvas, then the next
// animation frame, by which the browser has drawn it), and whether WebGL was asked for.
function watchFirstFrame() {
    window.__firstFrame = null;
    window.__webgl = false;
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
        put.apply(this, args);
        if (window.__firstFrame === null && this.canvas.classList.contains('qt-window-content')) {
            window.__firstFrame = 0;
            requestAnimationFrame(() => { window.__firstFrame = performance.now(); });
        }
    };
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        if (/webgl/.test(kind)) window.__webgl = true;
        return getContext.call(this, kind, ...rest);
    };
}

async function visit(browser, origin, counter) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.evaluateOnNewDocument(watchFirstFrame);
    const before = counter.bytes;
    await page.goto(origin + '/', {waitUntil: 'domcontentloaded'});
    await page.waitForFunction('window.__firstFrame > 0', {timeout: 60000, polling: 'raf'});
    const [frame, webgl] = await page.evaluate(() => [window.__firstFrame, window.__webgl]);
    // What the visit goes on fetching (the service worker keeping the files) until the server
    // has been quiet for a second.
    while (performance.now() - counter.last < 1000) await new Promise(r => setTimeout(r, 100));
    const transfer = counter.bytes - before;
    await context.close();
    return {frame, webgl, transfer};
}

const median = values => {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = sorted.length >> 1;
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const line = (name, ratio, against, goal, met, detail) => console.log(
    `${name.padEnd(34)} ${ratio.toFixed(3).padStart(8)} x ${against.padEnd(22)} goal ` +
    `${goal.padEnd(16)} ${(met ? 'met' : 'MISSED').padEnd(7)} ${detail}`);
const size = (name, bytes, goal) => console.log(
    `${name.padEnd(34)} ${(bytes / megabyte).toFixed(2).padStart(8)} MB ${''.padEnd(21)} goal ` +
    `${('<= ' + goal + ' MB').padEnd(16)} ${(bytes <= goal * megabyte ? 'met' : 'MISSED').padEnd(7)} ` +
    `${bytes} bytes`);

const ours = await serve(site);
const label = await serve(baseline);
// Chromium's sandbox refuses to run as root, which the page's build needs.
const sandbox = process.getuid() === 0 ? ['--no-sandbox'] : [];
const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: true,
                                        args: ['--no-first-run', ...sandbox]});
const origin = ({server}) => `http://127.0.0.1:${server.address().port}`;
const first = await visit(browser, origin(ours), ours.counter);
const firstLabel = await visit(browser, origin(label), label.counter);
const frames = {ours: [], label: []};
for (let i = 0; i < runs; ++i) {
    frames.ours.push((await visit(browser, origin(ours), ours.counter)).frame);
    frames.label.push((await visit(browser, origin(label), label.counter)).frame);
}
await browser.close();
ours.server.close();
label.server.close();

const a = median(frames.ours), b = median(frames.label);
line('first frame (headless Chromium)', a / b, 'one-label Qt page', '<= 1.10', a / b <= 1.10,
     `median of ${runs}, taking turns: ${a.toFixed(0)} ms from navigation against ${b.toFixed(0)} ms` +
     ` (ours ${frames.ours.map(t => t.toFixed(0)).join(' ')}; one label ` +
     `${frames.label.map(t => t.toFixed(0)).join(' ')})`);
const wasm = path.join(site, 'stokes-demo.wasm');
size('.wasm, brotli', fs.statSync(wasm + '.br').size, 5);
console.log(`${''.padEnd(34)} ${(fs.statSync(wasm).size / megabyte).toFixed(2).padStart(8)} MB uncompressed`);
size('first visit, transferred', first.transfer, 5.5);
const asked = webgl => (webgl ? 'asks for' : 'does not ask for');
console.log(`${''.padEnd(34)} the page ${asked(first.webgl)} a WebGL context, the one-label page ` +
            `${asked(firstLabel.webgl)} one`);
