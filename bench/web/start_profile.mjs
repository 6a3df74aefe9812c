// SPDX-License-Identifier: GPL-3.0-or-later
// Where the web page's time to its first frame goes, from the processor profile that headless
// Chromium samples on the page's thread (a trace with V8's sampling profiler), with the program
// built with the names of its functions (bench/web/start_profile.sh). Each visit is a fresh
// browser context, after one that is not counted; for each step of the start the median over the
// visits of its time in the samples up to the first frame, the time of the functions it calls
// included: the steps of main() one by one, and what runs from the browser's callbacks once main()
// has handed the program to its event loop (the paints, the posted events). Then the functions
// that take the most time of their own. Sampling lengthens everything it watches by about half,
// so the times are for comparing the steps with each other, not with the benchmark's.
//   node bench/web/start_profile.mjs SITE VISITS
import {execFileSync, spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';
import {createRequire} from 'node:module';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, '../../tests/web/package.json'));
const puppeteer = require('puppeteer-core');

const [site, visitsText] = process.argv.slice(2);
const visits = Number(visitsText || 5);

// Marks the first frame as bench/web/first_frame.mjs times it, in the trace's clock as well.
function markFirstFrame() {
    window.__firstFrame = null;
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
        put.apply(this, args);
        if (window.__firstFrame === null && this.canvas.classList.contains('qt-window-content')) {
            window.__firstFrame = 0;
            requestAnimationFrame(() => {
                window.__firstFrame = performance.now();
                performance.mark('stokes-first-frame');
            });
        }
    };
}

// The samples of the page's thread in a trace, each as its time and its stack, outermost first.
function samplesOf(file) {
    const events = JSON.parse(fs.readFileSync(file, 'utf8')).traceEvents;
    const chunks = new Map();
    for (const event of events.filter(event => event.name === 'ProfileChunk')) {
        const key = `${event.pid}:${event.id}`;
        chunks.set(key, [...(chunks.get(key) ?? []), event]);
    }
    // The page's thread is the one sampled most.
    const count = list => list.reduce((n, c) => n + (c.args.data.cpuProfile?.samples?.length ?? 0), 0);
    const [key, chunkList] = [...chunks].sort((a, b) => count(b[1]) - count(a[1]))[0];
    const profile = events.find(event => event.name === 'Profile' && `${event.pid}:${event.id}` === key);
    const nodes = new Map();
    const samples = [];
    let time = profile.args.data.startTime;
    for (const chunk of chunkList) {
        const data = chunk.args.data;
        for (const node of data.cpuProfile?.nodes ?? []) nodes.set(node.id, node);
        (data.cpuProfile?.samples ?? []).forEach((id, i) => {
            time += data.timeDeltas[i];
            samples.push([time, id]);
        });
    }
    for (const node of nodes.values()) {
        for (const child of node.children ?? []) {
            if (nodes.has(child)) nodes.get(child).parent ??= node.id;
        }
    }
    const frame = events.find(event => event.name === 'stokes-first-frame')?.ts ?? Infinity;
    samples.sort((a, b) => a[0] - b[0]);
    const stacks = [];
    for (let i = 0; i + 1 < samples.length && samples[i][0] <= frame; ++i) {
        const stack = [];
        for (let node = nodes.get(samples[i][1]); node; node = nodes.get(node.parent)) {
            const file = path.basename((node.callFrame.url ?? '').split('?')[0]);
            stack.push(node.callFrame.functionName || `(${file})`);
        }
        stacks.push({ms: (samples[i + 1][0] - samples[i][0]) / 1000, stack: stack.reverse()});
    }
    return stacks;
}

// The C++ names demangled, with c++filt, all at once.
function demangler(names) {
    const list = [...names];
    const plain = execFileSync('c++filt', {input: list.join('\n')}).toString().split('\n');
    const map = new Map(list.map((name, i) => [name, plain[i]]));
    return name => map.get(name) ?? name;
}

// The calls between JavaScript and WebAssembly that say nothing of the program's steps.
const glue = /^(js-to-wasm|wasm-to-js|invoke_\w+|dynCall_\w+|\$?_emscripten_\w+|\(stokes-demo\.js\)|\(\)|\?)/;

// A step of the start for a sample: main()'s callee while main() runs; afterwards the program's
// first function under the browser's callback; the page's own JavaScript and the browser's own
// work by their outermost frames.
function stepOf(stack, plain) {
    const names = stack.map(plain).filter(name => !glue.test(name) && !/^\(root\)$/.test(name));
    const main = names.indexOf('main');
    if (main >= 0) {
        return `main > ${names[main + 1] ?? '(main itself)'}`;
    }
    const program = names.findIndex(name => name.includes('::') || name === 'initRuntime');
    if (program >= 0) {
        return `after main > ${names[program]}`;
    }
    return names.slice(0, 2).join(' > ') || '(idle)';
}

const server = spawn('python3', [path.join(here, '../../scripts/web/serve.py'), site, '0'],
                     {stdio: ['ignore', 'pipe', 'inherit']});
const origin = new URL(await new Promise(resolve => readline.createInterface({input: server.stdout})
                                                         .once('line', resolve))).origin;
// Chromium's sandbox refuses to run as root, which the page's build needs.
const sandbox = process.getuid() === 0 ? ['--no-sandbox'] : [];
const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: true,
                                        args: ['--no-first-run', ...sandbox]});
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'start-profile-'));
const profiles = [];
const frames = [];
for (let i = 0; i <= visits; ++i) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.evaluateOnNewDocument(markFirstFrame);
    const file = path.join(folder, `${i}.json`);
    await page.tracing.start({path: file, categories: ['disabled-by-default-v8.cpu_profiler',
                                                        'blink.user_timing']});
    await page.goto(origin + '/', {waitUntil: 'domcontentloaded'});
    await page.waitForFunction('window.__firstFrame > 0', {timeout: 60000, polling: 'raf'});
    frames.push(await page.evaluate(() => window.__firstFrame));
    await page.tracing.stop();
    await context.close();
    if (i > 0) profiles.push(samplesOf(file));
}
await browser.close();
server.kill();
fs.rmSync(folder, {recursive: true});

const plain = demangler(new Set(profiles.flat().flatMap(sample => sample.stack)));
const median = values => {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = sorted.length >> 1;
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
// Each step's time in each visit, and the order in which the steps first come.
const steps = new Map();
const selfTimes = new Map();
profiles.forEach((samples, visit) => {
    for (const {ms, stack} of samples) {
        const step = stepOf(stack, plain);
        if (!steps.has(step)) steps.set(step, new Array(profiles.length).fill(0));
        steps.get(step)[visit] += ms;
        const own = plain(stack.at(-1));
        if (!selfTimes.has(own)) selfTimes.set(own, new Array(profiles.length).fill(0));
        selfTimes.get(own)[visit] += ms;
    }
});
const shorten = text => (text.length > 110 ? text.slice(0, 107) + '...' : text);
const ms = value => value.toFixed(1).padStart(7);
console.log(`first frame, sampled: ${median(frames.slice(1)).toFixed(0)} ms from navigation ` +
            `(median of ${visits}; ${frames.slice(1).map(t => t.toFixed(0)).join(' ')})`);
console.log('the steps to the first frame, in the order they first come, ms (median of the visits):');
for (const [step, times] of steps) {
    if (median(times) >= 0.5) console.log(`${ms(median(times))}  ${shorten(step)}`);
}
console.log('the functions that take the most time of their own, ms:');
for (const [name, times] of [...selfTimes].sort((a, b) => median(b[1]) - median(a[1])).slice(0, 25)) {
    console.log(`${ms(median(times))}  ${shorten(name)}`);
}
