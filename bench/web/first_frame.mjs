// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's first painted frame in headless Chromium against the one-label Qt page built
// with the same Qt, what a first visit transfers, how much sooner a second visit paints, and the
// processor time an open window takes while nothing happens, against the one-label page with a
// blinking field. Each folder is served by the project's own server (scripts/web/serve.py: the
// .br copy of a file where the browser accepts brotli), through a proxy that counts the bytes it
// passes to the browser, headers included. Every first visit is a fresh browser context (an
// empty cache, no service worker); the two pages take turns, after one visit each that is not
// counted. A second visit is a new tab in the context of a first, once its service worker keeps
// the site and the first has been left open for a few seconds, as a visitor leaves it; a trace of
// one pair more, its first visit with a whole run of the ball, says whether the browser kept the
// compiled program and read it back.
//   node bench/web/first_frame.mjs SITE BASELINE CARET_BASELINE RUNS
// Prints one line per figure, as bench/run.sh does: the ratio, the goal, met or MISSED, the
// raw values.
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import readline from 'node:readline';
import {createRequire} from 'node:module';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
// The driver pinned by the browser tests' lock file.
const require = createRequire(path.join(here, '../../tests/web/package.json'));
const puppeteer = require('puppeteer-core');
const {designBoxes} = await import('../../tests/web/browser.mjs');

const [site, baseline, caretBaseline, runsText] = process.argv.slice(2);
const runs = Number(runsText || 7);
const megabyte = 1e6;

// Serves `folder`; resolves to the counting proxy's origin and its count.
async function serve(folder) {
    const server = spawn('python3', [path.join(here, '../../scripts/web/serve.py'), folder, '0'],
                         {stdio: ['ignore', 'pipe', 'inherit']});
    const first = await new Promise(resolve => readline.createInterface({input: server.stdout})
                                                   .once('line', resolve));
    const upstream = Number(new URL(first).port);
    const counter = {bytes: 0, last: 0};
    const proxy = net.createServer(client => {
        const connection = net.connect(upstream, '127.0.0.1');
        client.pipe(connection);
        connection.on('data', chunk => {
            counter.bytes += chunk.length;
            counter.last = performance.now();
        });
        connection.pipe(client);
        client.on('error', () => connection.destroy());
        connection.on('error', () => client.destroy());
    });
    await new Promise(resolve => proxy.listen(0, '127.0.0.1', resolve));
    const close = () => {
        proxy.close();
        server.kill();
    };
    return {origin: `http://127.0.0.1:${proxy.address().port}`, counter, close};
}

// Set in the page before any of its scripts: the time from navigation to the frame that first
// shows a Qt window's pixels (the first putImageData on a window's canvas, then the next
// animation frame, by which the browser has drawn it), and the time spent making WebGL contexts.
function watchFirstFrame() {
    window.__firstFrame = null;
    window.__webgl = -1;  // the milliseconds spent making WebGL contexts; -1: none asked for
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
        if (!/webgl/.test(kind)) return getContext.call(this, kind, ...rest);
        const start = performance.now();
        const context = getContext.call(this, kind, ...rest);
        window.__webgl = Math.max(window.__webgl, 0) + performance.now() - start;
        return context;
    };
}

// A click at a point of the main window's client area, `x` from its left and `fromBottom` above
// its bottom (the client area is 488 pixels high under the menu bar).
async function clickClient(page, x, fromBottom) {
    const box = await page.evaluate(() => {
        const host = Array.from(document.querySelectorAll('*')).find(e => e.shadowRoot);
        const canvas = host.shadowRoot.querySelector('canvas.qt-window-content');
        const r = canvas.getBoundingClientRect();
        return {left: r.left, bottom: r.bottom};
    });
    await page.mouse.click(box.left + x, box.bottom - fromBottom);
}

// The middle of a control of the main window's design table, as clickClient takes it.
const middleOf = box => [box.left + box.width / 2, 488 - box.top - box.height / 2];

// The default run, Start to the landing (146 ball ticks of 62 ms), and a little more.
const wholeRun = 9.052 + 1;  // seconds

// With `run`, Start is pressed once the visit has settled, and the whole run watched: what a
// student does first, and what has V8 optimise the functions that each ball tick runs. With
// `open`, the window is then left open that many seconds, as a visitor leaves it open to use it:
// the browser keeps the program's compiled code, if it keeps it at all, only some time after the
// program was compiled. With `trace`, the file that a trace of the visit's compiling is written
// to.
async function visit(browser, origin, counter,
                     {context, keep = false, run = false, open = 0, trace} = {}) {
    context ??= await browser.createBrowserContext();
    const page = await context.newPage();
    await page.evaluateOnNewDocument(watchFirstFrame);
    if (trace) {
        await page.tracing.start({path: trace, categories: traceCategories});
    }
    const before = counter.bytes;
    await page.goto(origin + '/', {waitUntil: 'domcontentloaded'});
    await page.waitForFunction('window.__firstFrame > 0', {timeout: 60000, polling: 'raf'});
    const [frame, webgl] = await page.evaluate(() => [window.__firstFrame, window.__webgl]);
    // What the visit goes on fetching (the service worker keeping the files) until the server
    // has been quiet for a second.
    while (performance.now() - counter.last < 1000) await new Promise(r => setTimeout(r, 100));
    const transfer = counter.bytes - before;
    if (run) {
        await clickClient(page, ...middleOf(designBoxes().k1));
        await new Promise(r => setTimeout(r, wholeRun * 1000));
    }
    await new Promise(r => setTimeout(r, open * 1000));
    if (trace) {
        await page.tracing.stop();
    }
    if (keep) {
        await page.close();
    } else {
        await context.close();
    }
    return {frame, webgl, transfer, context};
}

// V8's compiling, and Blink's events of compiled code kept (v8.wasm.cachedModule) and read back
// (v8.wasm.moduleCacheHit), which only the second category records.
const traceCategories = ['v8.wasm', 'disabled-by-default-devtools.timeline'];
const keptOpen = 8;  // seconds

// A first visit whose window stays open a while and, once the service worker keeps the site, a
// second one in a new tab. With `trace`, the files that traces of the two are written to, and the
// first visit makes a whole run before it is left open.
async function twoVisits(browser, served, trace) {
    const first = await visit(browser, served.origin, served.counter,
                              {keep: true, run: Boolean(trace), open: keptOpen, trace: trace?.[0]});
    const second = await visit(browser, served.origin, served.counter,
                               {context: first.context, trace: trace?.[1]});
    return [first.frame, second.frame];
}

// How often a trace shows the compiled program offered for keeping (v8.wasm.compiledModule), kept
// and read back, how many functions V8's optimising tier compiled, and V8's lazy compiling on the
// page's thread, in milliseconds.
function compiledCode(file) {
    const events = JSON.parse(fs.readFileSync(file, 'utf8')).traceEvents;
    const count = name => events.filter(event => event.name === name).length;
    const lazy = events.filter(event => event.name === 'wasm.CompileLazy')
                     .reduce((sum, event) => sum + (event.dur ?? 0), 0) / 1000;
    return {offered: count('v8.wasm.compiledModule'), kept: count('v8.wasm.cachedModule'),
            read: count('v8.wasm.moduleCacheHit'), optimised: count('wasm.TopTierCompilation'),
            lazy};
}

// The processor time, in milliseconds, that the browser's processes have taken so far.
function processorTime(browser) {
    const ticks = 100;  // of the kernel's clock a second (USER_HZ)
    const children = new Map();
    for (const entry of fs.readdirSync('/proc').filter(name => /^\d+$/.test(name))) {
        try {
            const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
            const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
            children.set(Number(entry), {parent: Number(fields[1]),
                                         time: Number(fields[11]) + Number(fields[12])});
        } catch {
            // A process that has just ended.
        }
    }
    const ours = new Set([browser.process().pid]);
    let total = 0, grown = true;
    while (grown) {
        grown = false;
        for (const [pid, {parent}] of children) {
            if (!ours.has(pid) && ours.has(parent)) {
                ours.add(pid);
                grown = true;
            }
        }
    }
    for (const pid of ours) total += children.get(pid)?.time ?? 0;
    return total * 1000 / ticks;
}

// The share of one core that the page takes over `seconds` with its window open and nothing
// happening, once it has settled; with `focus`, after a click that puts the caret in a field.
async function idleShare(browser, served, focus, seconds) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.evaluateOnNewDocument(watchFirstFrame);
    await page.goto(served.origin + '/', {waitUntil: 'domcontentloaded'});
    await page.waitForFunction('window.__firstFrame > 0', {timeout: 60000, polling: 'raf'});
    if (focus) {
        await clickClient(page, focus.x, focus.fromBottom);
    }
    await new Promise(r => setTimeout(r, 2000));
    const start = processorTime(browser), began = performance.now();
    await new Promise(r => setTimeout(r, seconds * 1000));
    const share = (processorTime(browser) - start) / (performance.now() - began);
    await context.close();
    return share;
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
const caret = await serve(caretBaseline);
// Chromium's sandbox refuses to run as root, which the page's build needs.
const sandbox = process.getuid() === 0 ? ['--no-sandbox'] : [];
const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: true,
                                        args: ['--no-first-run', ...sandbox]});
const first = await visit(browser, ours.origin, ours.counter);
await visit(browser, label.origin, label.counter);
const frames = {ours: [], label: []};
const webgl = {ours: [], label: []};
for (let i = 0; i < runs; ++i) {
    for (const [name, served] of [['ours', ours], ['label', label]]) {
        const result = await visit(browser, served.origin, served.counter);
        frames[name].push(result.frame);
        webgl[name].push(result.webgl);
    }
}
const visits = {first: [], second: []};
for (let i = 0; i < runs; ++i) {
    const [a, b] = await twoVisits(browser, ours);
    visits.first.push(a);
    visits.second.push(b);
}
// One pair more, traced and not counted: whether the browser kept the compiled program.
const traces = ['first', 'second'].map(name => path.join(fs.mkdtempSync('/tmp/first-frame-'),
                                                         `${name}.json`));
await twoVisits(browser, ours, traces);
const traced = traces.map(compiledCode);
traces.forEach(file => fs.rmSync(path.dirname(file), {recursive: true}));
// The middle of the main window's field L, and of the baseline's one field.
const idleSeconds = 10;
const [fieldX, fieldFromBottom] = middleOf(designBoxes().L);
const idle = {
    ours: await idleShare(browser, ours, null, idleSeconds),
    label: await idleShare(browser, label, null, idleSeconds),
    oursCaret: await idleShare(browser, ours, {x: fieldX, fromBottom: fieldFromBottom},
                               idleSeconds),
    caret: await idleShare(browser, caret, {x: 46, fromBottom: 488 - 20}, idleSeconds),
};
await browser.close();
ours.close();
label.close();
caret.close();

const a = median(frames.ours), b = median(frames.label);
line('first frame (headless Chromium)', a / b, 'one-label Qt page', '<= 1.25', a / b <= 1.25,
     `median of ${runs}, taking turns: ${a.toFixed(0)} ms from navigation against ${b.toFixed(0)} ms` +
     ` (ours ${frames.ours.map(t => t.toFixed(0)).join(' ')}; one label ` +
     `${frames.label.map(t => t.toFixed(0)).join(' ')})`);
const wasm = path.join(site, 'stokes-demo.wasm');
size('.wasm, brotli', fs.statSync(wasm + '.br').size, 5);
console.log(`${''.padEnd(34)} ${(fs.statSync(wasm).size / megabyte).toFixed(2).padStart(8)} MB uncompressed`);
size('first visit, transferred', first.transfer, 5.5);
const asked = times => (median(times) < 0 ? 'asks for no WebGL context'
                                          : `spends ${median(times).toFixed(0)} ms making WebGL contexts`);
console.log(`${''.padEnd(34)} before its first frame the page ${asked(webgl.ours)}, the one-label ` +
            `page ${asked(webgl.label)} (medians)`);

const [one, two] = [median(visits.first), median(visits.second)];
line('second visit, first frame', two / one, 'first visit', '<= 0.70', two / one <= 0.70,
     `median of ${runs}: ${two.toFixed(0)} ms against ${one.toFixed(0)} ms (first ` +
     `${visits.first.map(t => t.toFixed(0)).join(' ')}; second ` +
     `${visits.second.map(t => t.toFixed(0)).join(' ')})`);
console.log(`${''.padEnd(34)} the first visit open ${keptOpen} s after its first frame`);
console.log(`${''.padEnd(34)} traced once more, the first visit with a whole run (Start to the ` +
            `landing) before its ${keptOpen} s: ${traced[0].optimised} functions optimised, the ` +
            `compiled program offered ${traced[0].offered} times and kept ${traced[0].kept} times; ` +
            `read back ${traced[1].read} times at the second; lazy compiling ` +
            `${traced[0].lazy.toFixed(0)} and ${traced[1].lazy.toFixed(0)} ms`);
const percent = share => `${(share * 100).toFixed(1)} %`;
line('idle, caret blinking', idle.oursCaret / idle.caret, 'one-label page, field', '<= 1.50',
     idle.oursCaret / idle.caret <= 1.50,
     `${percent(idle.oursCaret)} of a core against ${percent(idle.caret)}, over ${idleSeconds} s each`);
console.log(`${''.padEnd(34)} idle without a caret: ${percent(idle.ours)} of a core, the ` +
            `one-label page ${percent(idle.label)}`);
