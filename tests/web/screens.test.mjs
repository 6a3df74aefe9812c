// SPDX-License-Identifier: GPL-3.0-or-later
// The web page one step off a desktop window: phones and tablets upright and on their side, with
// touch screens and their pixel ratios, low and small desktop windows, windows resized and phones
// turned after the start; and the keyboard's ways that the desktop program offers.
//
// Firefox ESR is a desktop browser: it lays the page out at its window's own size whatever the
// page's viewport asks for, so a window smaller than the program's scrolls there, as a desktop
// Chromium's does. Its pixel ratio and touch screen are its own: WebDriver BiDi sets the ratio,
// and the taps are BiDi's touch actions, which Firefox hands the page as touch and pointer events.
// (Gecko's handling of a page's viewport, which Firefox for Android turns on by the preference
// dom.meta-viewport.enabled, ends headless Firefox ESR 153 as the page loads, so the scaled page
// of a phone is Chromium's alone.)
import assert from 'node:assert/strict';
import {join} from 'node:path';
import {describe, test} from 'node:test';

import {designBoxes, inFirefox, openPage, pixels, siteAndBrowsers} from './browser.mjs';

const mainCaption = 'Демонстрация измерения вязкости жидкости методом Стокса';
const aboutCaption = 'О программе...';
const boxes = designBoxes();
// Where the screenshots of the viewports go, when they are wanted to be looked at.
const shots = process.env.STOKES_WEB_SHOTS;

const site = siteAndBrowsers({ru: 'ru'});

const phone = {deviceScaleFactor: 3, isMobile: true, hasTouch: true};
const tablet = {deviceScaleFactor: 2, isMobile: true, hasTouch: true};
const desktop = {deviceScaleFactor: 1, isMobile: false, hasTouch: true};
const viewports = [
    {name: 'a small phone upright', width: 360, height: 640, ...phone},
    {name: 'a phone upright', width: 390, height: 844, ...phone},
    {name: 'a phone on its side', width: 844, height: 390, ...phone},
    {name: 'a tablet upright', width: 768, height: 1024, ...tablet},
    {name: 'a tablet on its side', width: 1024, height: 768, ...tablet},
    {name: 'a low desktop window with a touch screen', width: 1280, height: 560, ...desktop},
    {name: 'a desktop with a touch screen', width: 1920, height: 1080, ...desktop},
];

// What the screen shows of the page: the visual viewport in the page's CSS pixels and its scale
// (below 1 where the page is scaled down to fit), the screen that Qt's platform is given, and
// each window with its frame, its client area and the pixel size of the canvas it is drawn in.
function placement(program) {
    return program.page.evaluate(inFirefox => {
        const box = element => {
            const r = element.getBoundingClientRect();
            return {left: r.left, top: r.top, width: r.width, height: r.height};
        };
        const host = document.querySelector('#screen > div');
        const view = window.visualViewport;
        // In Firefox the page may be scrolled by the last tap: the boxes are read at its top left.
        if (inFirefox) {
            window.scrollTo(0, 0);
        }
        return {
            view: {left: view.offsetLeft, top: view.offsetTop, width: view.width,
                   height: view.height, scale: view.scale},
            pixelRatio: window.devicePixelRatio,
            screen: box(host),
            windows: Array.from(host.shadowRoot.querySelectorAll('.qt-window'))
                .filter(window => getComputedStyle(window).display !== 'none')
                .map(window => {
                    const canvas = window.querySelector('canvas.qt-window-content');
                    return {caption: window.querySelector('.window-name')?.textContent ?? '',
                            frame: box(window), contents: box(canvas),
                            canvasWidth: canvas.width};
                }),
        };
    }, inFirefox);
}

const centre = box => ({x: box.left + box.width / 2, y: box.top + box.height / 2});
const near = (a, b) => Math.abs(a.x - b.x) <= 1 && Math.abs(a.y - b.y) <= 1;

// The placement once every window stands in the middle of the screen: the page fits itself to
// the screen after the first window shows, and the program then centres its windows again.
async function settled(program, count) {
    const end = Date.now() + 5000;
    for (;;) {
        const now = await placement(program);
        const frames = now.windows.map(window => centre(window.frame));
        if (now.windows.length === count && frames.every(frame => near(frame, centre(now.screen)))) {
            return now;
        }
        if (Date.now() > end) {
            assert.fail(`the windows are not centred on the screen: ${JSON.stringify(now)}`);
        }
        await new Promise(resolve => setTimeout(resolve, 50));
    }
}

// A point of the page in the screen's own pixels, from its left and top edges.
const onScreen = (at, {x, y}) => ({x: (x - at.view.left) * at.view.scale,
                                   y: (y - at.view.top) * at.view.scale});

function assertOnScreen(at, viewport, name, box) {
    if (inFirefox) {
        assertOnPage(at, viewport, name, box);
        return;
    }
    for (const [x, y] of [[box.left, box.top], [box.left + box.width, box.top + box.height]]) {
        const point = onScreen(at, {x, y});
        assert.ok(point.x >= 0 && point.x <= viewport.width && point.y >= 0 &&
                      point.y <= viewport.height,
                  `${name} is on the screen of ${viewport.width} × ${viewport.height}: its ` +
                      `corner (${x}, ${y}) is at ${point.x.toFixed(1)}, ${point.y.toFixed(1)}`);
    }
}

// In Firefox: the box on the page and on its screen element, which is never smaller than the
// browser's window, nor than the largest window with its margin, so that the page scrolls to
// every part of it; and the page at the scale of 1 and the ratio asked for.
function assertOnPage(at, viewport, name, box) {
    assert.equal(at.view.scale, 1, 'Firefox lays the page out at its own size');
    assert.equal(at.pixelRatio, viewport.deviceScaleFactor);
    assert.ok(at.screen.width >= at.view.width && at.screen.height >= at.view.height,
              `the screen ${JSON.stringify(at.screen)} covers the window ${JSON.stringify(at.view)}`);
    assert.ok(box.left >= at.screen.left && box.top >= at.screen.top &&
                  box.left + box.width <= at.screen.left + at.screen.width &&
                  box.top + box.height <= at.screen.top + at.screen.height,
              `${name} ${JSON.stringify(box)} is on the page's screen ${JSON.stringify(at.screen)}`);
}

// Each window whole on the screen, and drawn at the screen's own resolution: its canvas has as
// many pixels as the screen has under it, so the text is neither blurred nor wasted.
function assertWhole(at, viewport) {
    const ratio = Math.min(at.pixelRatio * at.view.scale, at.pixelRatio);
    for (const window of at.windows) {
        assertOnScreen(at, viewport, window.caption, window.frame);
        assert.ok(Math.abs(window.canvasWidth - window.contents.width * ratio) <= 1,
                  `${window.caption} is drawn in ${window.canvasWidth} pixels for ` +
                      `${window.contents.width} at ${ratio.toFixed(3)} screen pixels to one`);
    }
}

function windowOf(at, caption) {
    const found = at.windows.find(window => window.caption === caption);
    assert.ok(found, `a window "${caption}" among ${at.windows.map(w => w.caption)}`);
    return found;
}

// The main window's client area under its menu bar, in the page's pixels.
function clientOrigin(at) {
    const main = windowOf(at, mainCaption);
    return {x: main.contents.left, y: main.contents.top + main.contents.height - pixels(7320)};
}

// A tap of a finger at a point of the page, in its pixels as placement() reads them. The touch
// screen takes the page's own pixels, at any scale of the page. Firefox is first scrolled to have
// the point in its window, as a user scrolls to a control; its taps are WebDriver BiDi's touch
// actions as the protocol gives them (puppeteer's touch screen adds a contact size, which Firefox
// ESR refuses).
async function tap(program, x, y) {
    if (!inFirefox) {
        await program.page.touchscreen.tap(x, y);
        return;
    }
    // The tap waits until the page stands where it was last drawn; a page that scrolls itself
    // back (to the element that has the browser's focus) fails it.
    let scrolled;
    for (let tries = 0;; ++tries) {
        scrolled = await program.page.evaluate((x, y) => {
            const inView = (at, from, size) => at >= from + 20 && at <= from + size - 20;
            if (!inView(x, scrollX, innerWidth) || !inView(y, scrollY, innerHeight)) {
                window.scrollTo(x - innerWidth / 2, y - innerHeight / 2);
            }
            return {x: window.scrollX, y: window.scrollY};
        }, x, y);
        await program.settle();
        const now = await program.page.evaluate(() => ({x: window.scrollX, y: window.scrollY}));
        if (now.x === scrolled.x && now.y === scrolled.y) {
            break;
        }
        assert.ok(tries < 20, `the page keeps scrolling away from the tap: ${JSON.stringify(now)}`);
    }
    await program.page.mainFrame().browsingContext.performActions([{
        type: 'pointer',
        id: 'finger',
        parameters: {pointerType: 'touch'},
        actions: [{type: 'pointerMove', x: Math.round(x - scrolled.x), y: Math.round(y - scrolled.y)},
                  {type: 'pointerDown', button: 0}, {type: 'pointerUp', button: 0}],
    }]);
}

// A tap of a finger at a point of the main window's client area.
async function tapClient(program, at, x, y) {
    const origin = clientOrigin(at);
    await tap(program, origin.x + x, origin.y + y);
}

const tapBox = (program, at, box) =>
    tapClient(program, at, box.left + box.width / 2, box.top + box.height / 2);
// The text part of a list's box, left of its arrow.
const textPart = box => ({...box, width: box.width - 24});
const helpItem = {left: 4, top: -20, width: 20, height: 16};
// OK's box in About's design, {5760, 3360, 345, 285}, in About's client area.
const okBox = about => ({left: about.contents.left + pixels(5760),
                         top: about.contents.top + pixels(3360), width: pixels(345),
                         height: pixels(285)});

const mainWindow = {role: 'region', name: mainCaption};

// The fields of the main window: a text box by its name, a combo box, which is named by the text
// it holds, by its place among the window's combo boxes.
const fields = [
    {box: 'r1', name: 'Диаметр дробинки, измерение 1, м'},
    {box: 'r2', name: 'Диаметр дробинки, измерение 2, м'},
    {box: 'r3', name: 'Диаметр дробинки, измерение 3, м'},
    {box: 'ro1', combo: 0},
    {box: 'ro2', combo: 1},
    {box: 'L', name: 'Расстояние между метками, м'},
];
const liquid = fields.find(field => field.box === 'ro2');

async function fieldValue(program, field) {
    if (inFirefox) {
        // The page's accessibility elements that Qt keeps for the fields, which Firefox builds
        // its tree from (a tap gives a field an input of Qt's for the screen's keyboard, which
        // then carries its name, and hides the field's own from a screen reader).
        const values = await program.page.evaluate(field => {
            const inputs = Array.from(document.querySelector('#screen > div').shadowRoot
                                          .querySelectorAll('.qt-window-a11y-container ' +
                                                            'input:not([aria-hidden="true"])'));
            return (field.combo === undefined
                        ? inputs.filter(input => input.getAttribute('aria-label') === field.name)
                        : [inputs.filter(input => input.getAttribute('role') === 'combobox')
                               [field.combo]])
                .filter(Boolean).map(input => input.value);
        }, field);
        assert.equal(values.length, 1, `the field ${field.box}: ${JSON.stringify(values)}`);
        return values[0];
    }
    if (field.combo === undefined) {
        return (await program.control(mainWindow, 'textbox', field.name)).value;
    }
    const combos = await program.controls(mainWindow, 'combobox');
    assert.equal(combos.length, 2, `the main window's combo boxes: ${JSON.stringify(combos)}`);
    return combos[field.combo].value;
}

async function waitForValue(program, field, value) {
    const end = Date.now() + 2000;
    let now;
    while ((now = await fieldValue(program, field)) !== value) {
        assert.ok(Date.now() < end, `${field.box} holds ${JSON.stringify(now)}, not ${value}`);
        await new Promise(resolve => setTimeout(resolve, 50));
    }
}

describe('phones, tablets and small windows', () => {
    for (const viewport of viewports) {
        test(`${viewport.name}, ${viewport.width} × ${viewport.height}: both windows whole, ` +
                 'centred and sharp, every control taken by a tap', async () => {
            const program = await openPage(site.browser, site.server.url, {viewport});
            try {
                let at = await settled(program, 1);
                assertWhole(at, viewport);
                const origin = clientOrigin(at);
                const client = box => ({...box, left: origin.x + box.left, top: origin.y + box.top});
                for (const [name, box] of Object.entries(boxes)) {
                    assertOnScreen(at, viewport, name, client(box));
                }
                assertOnScreen(at, viewport, '"?"', client(helpItem));
                if (shots) {
                    await program.page.screenshot(
                        {path: join(shots, `screens-${viewport.width}x${viewport.height}.png`)});
                }

                // A tap on each field gives it the keys: a digit typed at its end shows there,
                // and goes again with Backspace.
                for (const field of fields) {
                    const before = await fieldValue(program, field);
                    const box = field.box.startsWith('ro') ? textPart(boxes[field.box])
                                                           : boxes[field.box];
                    await tapBox(program, at, box);
                    await program.press('End');
                    await program.type('5');
                    assert.equal(await fieldValue(program, field), `${before}5`,
                                 `a tap on ${field.box}`);
                    await program.press('Backspace');
                    assert.equal(await fieldValue(program, field), before);
                }

                await tapBox(program, at, boxes.k1);
                await program.waitForReading('Время падения, с',
                                             text => text === '15,8322801211118', 2000);
                await tapBox(program, at, boxes.k2);
                await program.waitForReading('Время падения, с', text => text === '0', 2000);

                // About comes whole on the screen too, in the middle of the main window.
                await tapBox(program, at, helpItem);
                await program.waitForWindows(2, 3000);
                at = await settled(program, 2);
                assertWhole(at, viewport);
                const about = windowOf(at, aboutCaption);
                assertOnScreen(at, viewport, 'OK', okBox(about));
                if (shots) {
                    await program.page.screenshot(
                        {path: join(shots, `screens-${viewport.width}x${viewport.height}-about.png`)});
                }
                const ok = centre(okBox(about));
                await tap(program, ok.x, ok.y);
                await program.waitForWindows(1, 3000);
            } finally {
                await program.close();
            }
        });
    }

    // The smallest phone: a liquid picked from its list, Start, the ball on the lower mark,
    // Reset, each by a tap.
    test('a whole run by taps alone on a phone of 360 × 640', async () => {
        const viewport = viewports[0];
        const program = await openPage(site.browser, site.server.url, {viewport});
        try {
            const at = await settled(program, 1);
            // The list's arrow, then its second row, the machine oil.
            const list = boxes.ro2;
            await tapClient(program, at, list.left + list.width - 8, list.top + list.height / 2);
            const rows = await program.page.waitForFunction(() => {
                const root = document.querySelector('#screen > div').shadowRoot;
                const popup = Array.from(root.querySelectorAll('.qt-window'))
                                  .filter(window => getComputedStyle(window).display !== 'none')
                                  .find(window => !window.querySelector('.window-name')?.textContent);
                if (!popup) {
                    return null;
                }
                // At the page's top left, as placement() reads the boxes.
                const r = popup.querySelector('canvas').getBoundingClientRect();
                return {left: r.left + scrollX, top: r.top + scrollY, width: r.width,
                        height: r.height};
            }, {timeout: 3000, polling: 50});
            const popup = await rows.jsonValue();
            assertOnScreen(at, viewport, 'the list', popup);
            await tap(program, popup.left + popup.width / 2, popup.top + popup.height * 3 / 4);
            await waitForValue(program, liquid, 'Масло машинное');

            await tapBox(program, at, boxes.k1);
            const fallTime = await program.waitForReading('Время падения, с',
                                                          text => text !== '', 2000);
            assert.equal(fallTime, '1,24006847811773');
            assert.equal(await program.reading('Вязкость, Па·с'), '0,113');
            // The ball on the lower mark, on the screenshot in the screen's own pixels.
            const origin = clientOrigin(at);
            const ball = onScreen(at, {x: origin.x + pixels(1440 + 255 / 2),
                                       y: origin.y + pixels(6720 + 135 / 2)});
            await placement(program);
            const end = Date.now() + 5000;
            for (;;) {
                const shot = await program.screenshot();
                const [r, g, b] = shot.at(Math.round(ball.x * shot.width / viewport.width),
                                          Math.round(ball.y * shot.width / viewport.width));
                if (r + g + b < 200) {
                    break;
                }
                assert.ok(Date.now() < end, 'the ball reached the lower mark');
                await new Promise(resolve => setTimeout(resolve, 100));
            }
            await tapBox(program, at, boxes.k2);
            await program.waitForReading('Время падения, с', text => text === '0', 2000);
            assert.equal(await program.reading('Секундомер'), '00:00');
        } finally {
            await program.close();
        }
    });

    // Turned over and back with About open: the windows come whole and centred each time.
    test('a phone turned on its side and back keeps both windows whole and centred', async () => {
        const [upright, side] = [viewports[1], viewports[2]];
        const program = await openPage(site.browser, site.server.url, {viewport: upright});
        try {
            let at = await settled(program, 1);
            await tapBox(program, at, helpItem);
            await program.waitForWindows(2, 3000);
            for (const viewport of [side, upright]) {
                await program.page.setViewport(viewport);
                at = await settled(program, 2);
                assertWhole(at, viewport);
                assertOnScreen(at, viewport, 'OK', okBox(windowOf(at, aboutCaption)));
            }
            const ok = centre(okBox(windowOf(at, aboutCaption)));
            await tap(program, ok.x, ok.y);
            await program.waitForWindows(1, 3000);
            await tapBox(program, at, boxes.k1);
            await program.waitForReading('Время падения, с', text => text !== '', 2000);
        } finally {
            await program.close();
        }
    });

    test('a desktop window made larger after the start centres the window again', async () => {
        const program = await openPage(site.browser, site.server.url, {viewport: viewports[5]});
        try {
            await settled(program, 1);
            await program.page.setViewport(viewports[6]);
            assertWhole(await settled(program, 1), viewports[6]);
        } finally {
            await program.close();
        }
    });

    // A desktop browser does not scale the page to its window: there the page scrolls, with the
    // title bar and the left edge of the window on it.
    test('a desktop window smaller than the program scrolls to the rest of it', async () => {
        const viewport = {width: 500, height: 400, ...desktop};
        const program = await openPage(site.browser, site.server.url, {viewport});
        try {
            const at = await settled(program, 1);
            const [main] = at.windows;
            assert.ok(main.frame.left >= 0 && main.frame.top >= 0,
                      `the window's top left corner is on the page: ${JSON.stringify(main.frame)}`);
            const scrolled = await program.page.evaluate(() => {
                window.scrollTo(document.documentElement.scrollWidth,
                                document.documentElement.scrollHeight);
                return {x: window.scrollX, y: window.scrollY};
            });
            const bottomRight = {left: main.frame.left + main.frame.width - scrolled.x,
                                 top: main.frame.top + main.frame.height - scrolled.y};
            assert.ok(bottomRight.left <= viewport.width && bottomRight.top <= viewport.height,
                      `the window's bottom right corner is reached: ${JSON.stringify(bottomRight)}`);
            // Scrolled back to the top left, the distance's field lies beyond the right edge;
            // Tab brings it into view when it takes the focus, as a browser does for its fields,
            // and the page then stays where it is.
            await program.page.evaluate(() => window.scrollTo(0, 0));
            const origin = clientOrigin(at);
            const inView = async () => {
                const scroll = await program.page.evaluate(() => ({x: scrollX, y: scrollY}));
                const left = origin.x + boxes.L.left - scroll.x;
                const top = origin.y + boxes.L.top - scroll.y;
                return left >= 0 && top >= 0 && left + boxes.L.width <= viewport.width &&
                       top + boxes.L.height <= viewport.height;
            };
            assert.equal(await inView(), false, 'the distance lies out of view at first');
            // From «Старт»: the three diameters, the two lists, the distance.
            await program.press('Tab', 6);
            await program.settle();
            assert.ok(await inView(), 'the distance is in view once it has the focus');
            await program.settle();
            assert.ok(await inView(), 'and stays in view');
        } finally {
            await program.close();
        }
    });
});

describe('the keyboard', () => {
    // As on the desktop: Alt gives the menu bar the keys, and Return opens "?".
    test('Alt, then Return opens About', async () => {
        const program = await openPage(site.browser, site.server.url);
        try {
            await program.press('Alt');
            await program.press('Enter');
            const windows = await program.waitForWindows(2, 3000);
            assert.deepEqual(windows.map(window => window.caption).sort(),
                             [aboutCaption, mainCaption].sort());
            // A screen reader hears About itself as the focused node, as when "?" is clicked
            // (read from Chromium's accessibility tree, which Firefox over BiDi does not give).
            if (!inFirefox) {
                const {role, name} = await program.focused();
                assert.deepEqual({role, name}, {role: 'dialog', name: aboutCaption});
            }
        } finally {
            await program.close();
        }
    });

    // Start with a liquid of no name in the list finds no viscosity and says so in a message box,
    // modal to the main window. A click on the main window behind it leaves the keys with it.
    const keys = [{name: 'Return', key: 'Enter'}, {name: 'Space', key: ' '}];
    for (const {name, key} of keys) {
        test(`${name} closes the message box after a click on the main window`, async () => {
            const program = await openPage(site.browser, site.server.url);
            try {
                await program.clickBox(textPart(boxes.ro2));
                await program.page.keyboard.down('Control');
                await program.press('a');
                await program.page.keyboard.up('Control');
                await program.type('9');
                await program.clickBox(boxes.k1);
                await program.waitForWindows(2, 3000);
                await program.clickClient(pixels(600), pixels(7000));
                // The keys stay with the box, and a screen reader still hears its OK focused.
                if (!inFirefox) {
                    const {role, name: focusedName} = await program.focused();
                    assert.deepEqual({role, name: focusedName}, {role: 'button', name: 'OK'});
                }
                await program.press(key);
                await program.waitForWindows(1, 3000);
            } finally {
                await program.close();
            }
        });
    }
});
