// SPDX-License-Identifier: GPL-3.0-or-later
// What the web page's tests share: the site served by scripts/web/serve.py on a free port of
// 127.0.0.1, Debian's Chromium or Firefox ESR (STOKES_BROWSER=firefox) started headless through
// puppeteer-core, the program's windows found on the page, what the accessibility tree reads of
// them, and screenshots.
import {spawn} from 'node:child_process';
import {readFileSync} from 'node:fs';
import {dirname, join} from 'node:path';
import {after, before} from 'node:test';
import {fileURLToPath} from 'node:url';
import puppeteer from 'puppeteer-core';

import {decodePng} from './png.mjs';

export const sourceDir = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const siteDir = process.env.STOKES_WEB_SITE ?? join(sourceDir, 'build', 'web', 'site');
// Chromium is driven over its DevTools protocol, Firefox over WebDriver BiDi, which has no
// accessibility tree and no way to hand the page the clipboard: the tests that need these say so
// and are skipped there.
export const browserName = process.env.STOKES_BROWSER ?? 'chromium';
export const inFirefox = browserName === 'firefox';
const executable = inFirefox ? process.env.STOKES_FIREFOX ?? '/usr/bin/firefox-esr'
                             : process.env.STOKES_CHROMIUM ?? '/usr/bin/chromium';
// The reason a test that needs Chromium's DevTools protocol is skipped in Firefox, or false.
export const needsDevTools = what => inFirefox && `Firefox over WebDriver BiDi has no ${what}`;

// Twips to pixels at 96 dpi, as the program places its controls.
export const pixels = twips => twips / 15;

// The boxes of the main window's inputs, buttons and lists in its design table, in pixels of its
// client area, by the control's name: the same table the desktop windows are built from.
export function designBoxes() {
    const table = readFileSync(join(sourceDir, 'ui', 'form1_design.h'), 'utf8');
    const boxes = {};
    const row = /(?:input\(Kind::\w+, &Form1::(\w+)|\w+Button\("([^"]+)"), \{(\d+), (\d+), (\d+), (\d+)\}/g;
    for (const match of table.matchAll(row)) {
        const [left, top, width, height] = match.slice(3).map(Number).map(pixels);
        boxes[match[1] ?? match[2]] = {left, top, width, height};
    }
    return boxes;
}

export async function serve(folder = siteDir) {
    const server = spawn('/usr/bin/python3',
                         [join(sourceDir, 'scripts', 'web', 'serve.py'), folder, '0'],
                         {stdio: ['ignore', 'pipe', 'inherit']});
    const url = await new Promise((resolve, reject) => {
        server.stdout.once('data', data => resolve(data.toString().trim()));
        server.once('exit', code => reject(new Error(`serve.py ended with ${code}`)));
    });
    return {url, origin: new URL(url).origin, stop: () => server.kill()};
}

// The browser with the language a user's browser would have (its navigator.languages: headless
// Chromium takes it from --accept-lang alone, Firefox from its preference), and, in Chromium,
// any switches more.
export function launch(language, switches = []) {
    if (inFirefox) {
        return puppeteer.launch({
            browser: 'firefox',
            executablePath: executable,
            headless: true,
            args: ['--width=1000', '--height=700'],
            extraPrefsFirefox: {'intl.accept_languages': language},
        });
    }
    return puppeteer.launch({
        executablePath: executable,
        headless: true,
        args: ['--no-sandbox', `--lang=${language}`, `--accept-lang=${language}`,
               '--window-size=1000,700', ...switches],
    });
}

// The site served and a browser for each language of `languages` (a name for each, such as
// {ru: 'ru', en: 'en-US'}), started before a test file's tests and stopped after them: `server`,
// `browsers` by name, and `browser`, the first one.
export function siteAndBrowsers(languages) {
    const site = {server: undefined, browsers: {}, browser: undefined};
    before(async () => {
        site.server = await serve();
        for (const [name, language] of Object.entries(languages)) {
            site.browsers[name] = await launch(language);
        }
        site.browser = Object.values(site.browsers)[0];
    });
    after(async () => {
        await Promise.all(Object.values(site.browsers).map(browser => browser.close()));
        site.server?.stop();
    });
    return site;
}

// The page in a browser context of its own (no service worker or cache from an earlier test),
// with every console line and every request it makes noted; in a window of 1000 × 700 unless
// `viewport` says otherwise (puppeteer's: a phone's size, pixel ratio and touch screen).
export async function openPage(browser, url, {context, viewport} = {}) {
    context ??= await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport(viewport ?? {width: 1000, height: 700});
    const seen = {console: [], requests: [], errors: []};
    page.on('console', message => seen.console.push({type: message.type(), text: message.text()}));
    page.on('pageerror', error => seen.errors.push(error.message));
    page.on('request', request => seen.requests.push(request.url()));
    await page.goto(url);
    const program = new Program(page, context, seen);
    await program.waitForWindows(1);
    return program;
}

function readNode(node) {
    const property = name => (node.properties ?? []).find(p => p.name === name)?.value.value;
    return {
        role: node.role?.value ?? '',
        name: node.name?.value ?? '',
        value: node.value?.value,
        description: node.description?.value,
        disabled: Boolean(property('disabled')),
        focused: Boolean(property('focused')),
        modal: Boolean(property('modal')),
    };
}

export class Program {
    constructor(page, context, seen) {
        this.page = page;
        this.context = context;
        this.seen = seen;
    }

    async cdp() {
        this.session ??= await this.page.createCDPSession();
        return this.session;
    }

    // The program's windows as the page shows them: each with its caption and its frame's,
    // title bar's and contents' boxes in page pixels.
    windows() {
        return this.page.evaluate(() => {
            const box = element => {
                const r = element.getBoundingClientRect();
                return {left: r.left, top: r.top, width: r.width, height: r.height};
            };
            const root = document.querySelector('#screen > div')?.shadowRoot;
            return Array.from(root?.querySelectorAll('.qt-window') ?? [])
                .filter(window => getComputedStyle(window).display !== 'none')
                .map(window => ({
                    caption: window.querySelector('.window-name')?.textContent ?? '',
                    frame: box(window),
                    titleBar: box(window.querySelector('.title-bar')),
                    contents: box(window.querySelector('canvas.qt-window-content')),
                    inactive: !window.classList.contains('active'),
                }));
        });
    }

    async waitForWindows(count, timeout = 20000) {
        await this.page.waitForFunction(count => {
            const root = document.querySelector('#screen > div')?.shadowRoot;
            return Array.from(root?.querySelectorAll('.qt-window') ?? [])
                       .filter(window => getComputedStyle(window).display !== 'none').length === count;
        }, {timeout, polling: 50}, count);
        return this.windows();
    }

    // The nodes of Chromium's accessibility tree that a screen reader gets, in tree order.
    async accessibilityTree() {
        const {nodes} = await (await this.cdp()).send('Accessibility.getFullAXTree');
        return nodes.filter(node => !node.ignored).map(node => ({
            role: node.role?.value ?? '',
            name: node.name?.value ?? '',
            value: node.value?.value,
            description: node.description?.value,
            disabled: (node.properties ?? []).some(p => p.name === 'disabled' && p.value.value),
        }));
    }

    // What a screen reader reads in the window that is the node `role` named `name` (the main
    // window's region, About's dialog, a message box's alert dialog), in the order offered: each
    // node with its role, name, value, description and whether it takes input or has the focus.
    // The text inside a node and the groups that only hold others are left out.
    async windowRead(role, name) {
        const {nodes} = await (await this.cdp()).send('Accessibility.getFullAXTree');
        const found = nodes.filter(node => !node.ignored && node.role?.value === role &&
                                           node.name?.value === name);
        if (found.length !== 1) {
            throw new Error(`${found.length} nodes ${role} "${name}" in the accessibility tree`);
        }
        const byId = new Map(nodes.map(node => [node.nodeId, node]));
        const holders = ['generic', 'none', 'StaticText', 'InlineTextBox'];
        const read = [];
        const walk = node => {
            for (const child of (node.childIds ?? []).map(id => byId.get(id)).filter(Boolean)) {
                if (child.ignored || holders.includes(child.role?.value ?? '')) {
                    walk(child);
                } else {
                    read.push(readNode(child));
                }
            }
        };
        walk(found[0]);
        return read;
    }

    // The controls with `role` that a screen reader reads in the window whose own node is
    // `window` ({role, name}, as windowRead takes them), in the order offered.
    async controls(window, role) {
        return (await this.windowRead(window.role, window.name)).filter(node => node.role === role);
    }

    // The one control `role` named `name` in the window whose own node is `window`.
    async control(window, role, name) {
        const found = (await this.controls(window, role)).filter(node => node.name === name);
        if (found.length !== 1) {
            throw new Error(`${found.length} nodes ${role} "${name}" in the window ` +
                            `${window.role} "${window.name}"`);
        }
        return found[0];
    }

    // The node a screen reader has as focused, besides the page itself.
    async focused() {
        const {nodes} = await (await this.cdp()).send('Accessibility.getFullAXTree');
        const found = nodes.filter(node => !node.ignored && node.role?.value !== 'RootWebArea')
                          .map(readNode).filter(node => node.focused);
        if (found.length !== 1) {
            throw new Error(`${found.length} focused nodes: ${JSON.stringify(found)}`);
        }
        return found[0];
    }

    // The one node with `role` and the name `name`.
    async node(role, name) {
        const found = (await this.accessibilityTree())
                          .filter(node => node.role === role && node.name === name);
        if (found.length !== 1) {
            throw new Error(`${found.length} nodes ${role} "${name}" in the accessibility tree`);
        }
        return found[0];
    }

    // What a screen reader reads of the label that shows a value and has `description` (the
    // stopwatch, the fall time, the viscosity, the distance mark): the text it shows.
    // In Firefox, the page's accessibility elements that Qt keeps beside the windows, which the
    // browser's tree is built from: a field's value or a label's name.
    async reading(description) {
        if (inFirefox) {
            const readings = await this.page.evaluate(description => {
                const root = document.querySelector('#screen > div').shadowRoot;
                return Array.from(root.querySelectorAll('[aria-description]'))
                    .filter(element => element.getAttribute('aria-description') === description)
                    .map(element => element.value ?? element.getAttribute('aria-label') ?? '');
            }, description);
            if (readings.length !== 1) {
                throw new Error(`${readings.length} elements described "${description}"`);
            }
            return readings[0];
        }
        const found = (await this.accessibilityTree())
                          .filter(node => node.description === description);
        if (found.length !== 1) {
            throw new Error(`${found.length} nodes described "${description}"`);
        }
        return found[0].value ?? found[0].name;
    }

    // Polls the accessibility tree until `test` holds for what the label with `description`
    // reads, as a screen reader would hear it change; gives the reading.
    async waitForReading(description, test, timeout = 10000) {
        const end = Date.now() + timeout;
        for (;;) {
            const reading = await this.reading(description).catch(() => undefined);
            if (reading !== undefined && test(reading)) {
                return reading;
            }
            if (Date.now() > end) {
                throw new Error(`"${description}" reads ${JSON.stringify(reading)}, not as awaited`);
            }
            await new Promise(resolve => setTimeout(resolve, 50));
        }
    }

    // The frames the page draws on its next two animation frames: Qt draws what an input
    // changed on the next one, and a browser may hand on the input before its page has taken it.
    async settle() {
        await this.page.evaluate(() => new Promise(resolve => requestAnimationFrame(
                                     () => requestAnimationFrame(resolve))));
    }

    async screenshot(path) {
        await this.settle();
        const png = await this.page.screenshot(path ? {path} : {});
        return decodePng(Buffer.from(png));
    }

    // The top left corner of the main window's client area, under its menu bar, in page pixels.
    async clientOrigin() {
        const [main] = (await this.windows()).filter(w => w.caption.startsWith('Демонстрация'));
        return {x: main.contents.left, y: main.contents.top + main.contents.height - pixels(7320)};
    }

    // A click of the mouse at a point of the client area, in its pixels.
    async clickClient(x, y) {
        const origin = await this.clientOrigin();
        await this.page.mouse.click(origin.x + x, origin.y + y);
    }

    async clickBox(box) {
        await this.clickClient(box.left + box.width / 2, box.top + box.height / 2);
    }

    // Key presses as a keyboard makes them, one character at a time with the key's own events,
    // for letters of a Russian layout too: Qt takes text from key presses only. WebDriver's key
    // actions are such presses for any character; Chromium's own typing inserts text.
    async type(text) {
        if (inFirefox) {
            await this.page.keyboard.type(text);
            return;
        }
        const session = await this.cdp();
        for (const character of text) {
            const event = {key: character, text: character, unmodifiedText: character};
            await session.send('Input.dispatchKeyEvent', {type: 'keyDown', ...event});
            await session.send('Input.dispatchKeyEvent', {type: 'keyUp', key: character});
        }
    }

    async press(key, count = 1) {
        for (let n = 0; n < count; ++n) {
            await this.page.keyboard.press(key);
        }
    }

    async close() {
        if (this.context === this.page.browser().defaultBrowserContext()) {
            await this.page.close();
        } else {
            await this.context.close();
        }
    }
}

// Whether the pixels of `box` (client pixels) differ between two screenshots.
export function boxChanged(before, after, origin, box) {
    for (let y = Math.floor(box.top); y < box.top + box.height; ++y) {
        for (let x = Math.floor(box.left); x < box.left + box.width; ++x) {
            const [a, b] = [before.at(origin.x + x, origin.y + y), after.at(origin.x + x, origin.y + y)];
            if (a.some((channel, i) => channel !== b[i])) {
                return true;
            }
        }
    }
    return false;
}
