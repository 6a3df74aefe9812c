// SPDX-License-Identifier: GPL-3.0-or-later
// The web page in Debian's headless Chromium, driven as a student drives it: real clicks and key
// presses, what the screen shows and what Chromium's accessibility tree reads.
import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';

import {boxChanged, designBoxes, launch, openPage, pixels, serve} from './browser.mjs';

const mainCaption = 'Демонстрация измерения вязкости жидкости методом Стокса';
const aboutCaption = 'О программе...';
const boxes = designBoxes();

let server;
const browsers = {};
before(async () => {
    server = await serve();
    browsers.ru = await launch('ru');
    browsers.en = await launch('en-US');
});
after(async () => {
    await Promise.all(Object.values(browsers).map(browser => browser.close()));
    server?.stop();
});

// Whether a button's caption is drawn in the window text's black, not greyed: Qt's accessibility
// in a browser does not carry a button's disabled state.
function enabledOnScreen(shot, origin, box) {
    let darkest = 255 * 3;
    for (let y = box.top + 2; y < box.top + box.height - 2; ++y) {
        for (let x = box.left + 2; x < box.left + box.width - 2; ++x) {
            darkest = Math.min(darkest, shot.at(origin.x + x, origin.y + y).reduce((a, b) => a + b));
        }
    }
    return darkest < 150;
}

async function buttonsEnabled(program) {
    const shot = await program.screenshot();
    const origin = await program.clientOrigin();
    const names = ['k1', 'k2', 'Комманда1', 'Комманда2'];
    return Object.fromEntries(names.map(name => [name, enabledOnScreen(shot, origin, boxes[name])]));
}

// A border pixel of a field or a button is darker than the window around it; the one outside
// the box is the window's own colour.
function checkBoxEdges(shot, origin, name, box, background) {
    const left = origin.x + box.left, top = origin.y + box.top;
    const right = left + box.width - 1, bottom = top + box.height - 1;
    const middleX = Math.round(left + box.width / 2), middleY = Math.round(top + box.height / 2);
    const darker = ([r, g, b]) => r + g + b < background.reduce((sum, c) => sum + c, 0) - 30;
    const same = colour => colour.every((channel, i) => Math.abs(channel - background[i]) <= 2);
    const edges = [
        ['left', [left, middleY], [left - 1, middleY]],
        ['right', [right, middleY], [right + 1, middleY]],
        ['top', [middleX, top], [middleX, top - 1]],
        ['bottom', [middleX, bottom], [middleX, bottom + 1]],
    ];
    for (const [side, inside, outside] of edges) {
        assert.ok(darker(shot.at(...inside)), `${name}: its ${side} border is at ${inside}`);
        assert.ok(same(shot.at(...outside)), `${name}: nothing of it outside its ${side} border`);
    }
}

describe('the start state', () => {
    let program;
    before(async () => {
        program = await openPage(browsers.ru, server.url);
    });
    after(() => program.close());

    test('the main window has its caption and a client area of 628 × 488 under its menu bar',
         async () => {
             const [main] = await program.windows();
             assert.equal(main.caption, mainCaption);
             assert.equal(await program.page.title(), mainCaption);
             assert.equal(main.contents.width, 628);
             const menu = await program.page.evaluate(() => {
                 const root = document.querySelector('#screen > div').shadowRoot;
                 const bar = root.querySelector('[role="menubar"]');
                 return bar.getBoundingClientRect().height;
             });
             assert.ok(menu > 0, 'the menu bar has a height');
             assert.equal(main.contents.height, menu + 488);
         });

    test('each field, list and button stands in its box of the design table', async () => {
        const shot = await program.screenshot();
        const origin = await program.clientOrigin();
        // The window's own colour, left of the first field's label.
        const background = shot.at(origin.x + pixels(3600), origin.y + pixels(780));
        const names = Object.keys(boxes);
        assert.deepEqual(names.sort(), ['L', 'k1', 'k2', 'r1', 'r2', 'r3', 'ro1', 'ro2',
                                        'Комманда1', 'Комманда2'].sort());
        for (const name of names) {
            checkBoxEdges(shot, origin, name, boxes[name], background);
        }
    });

    // What a screen reader reads of the main window, as the desktop's screen readers read it:
    // each control's role, name, value and description, and which take no input.
    test('a screen reader reads the controls without a button to press first', async () => {
        assert.ok(!(await program.accessibilityTree())
                       .some(node => node.name === 'Enable Screen Reader'));
        // The window's own nodes: the focused control is heard a second time where the
        // browser's focus is (tests/web/reader.test.mjs).
        const tree = await program.windowRead('region', mainCaption);
        await program.node('region', mainCaption);
        const rows = [
            {role: 'menuitem', name: '?', description: 'О программе'},
            {role: 'button', name: 'Старт'},
            {role: 'button', name: 'Сброс', disabled: true},
            {role: 'button', name: 'Другие материалы', disabled: true},
            {role: 'button', name: 'Другие жидкости', disabled: true},
            {role: 'textbox', name: 'Диаметр дробинки, измерение 1, м', value: '0.004'},
            {role: 'textbox', name: 'Диаметр дробинки, измерение 2, м', value: '0.004'},
            {role: 'textbox', name: 'Диаметр дробинки, измерение 3, м', value: '0.004'},
            {role: 'textbox', name: 'Расстояние между метками, м', value: '1'},
            // An editable combo box is named by its current text, and read once: its field is
            // not a text box of its own.
            {role: 'combobox', name: 'Свинец', value: 'Свинец'},
            {role: 'combobox', name: 'Глицерин', value: 'Глицерин'},
            // The labels are named by what they show, the blank at the end of "Вязкость : " too.
            {role: 'LabelText', name: 'Параметры:'},
            {role: 'LabelText', name: 'Вязкость : '},
            {role: 'LabelText', name: 'Эксперимент проводится при t = 18 С'},
            {role: 'LabelText', name: '00:00', description: 'Секундомер'},
            {role: 'LabelText', name: 'L', description: 'Расстояние между метками, м'},
            {role: 'LabelText', name: '', description: 'Время падения, с'},
            {role: 'LabelText', name: '', description: 'Вязкость, Па·с'},
        ];
        assert.deepEqual(tree.filter(node => ['Дробинка из', 'Изучаемая жидкость']
                                                 .includes(node.name)), []);
        for (const row of rows) {
            const found = tree.filter(node => node.role === row.role && node.name === row.name &&
                                              (row.description === undefined ||
                                               node.description === row.description));
            assert.equal(found.length, 1, `one ${row.role} "${row.name}"`);
            const [node] = found;
            assert.equal(node.value, row.value, `the value of ${row.role} "${row.name}"`);
            assert.equal(node.description, row.description, `the description of "${row.name}"`);
            assert.equal(node.disabled, row.disabled ?? false, `"${row.name}" takes input`);
        }
        assert.deepEqual(await buttonsEnabled(program),
                         {k1: true, k2: false, 'Комманда1': false, 'Комманда2': false});
    });
});

// A run from Start to the ball on the lower mark, in a browser of each language: the results
// with the decimal separator of the browser's language.
describe('a run', () => {
    const runs = [
        {language: 'en', distance: '1', fallTime: '15.8322801211118', viscosity: '1.393'},
        {language: 'ru', distance: '0.1', fallTime: '1,58322801211118', viscosity: '1,393'},
    ];
    for (const run of runs) {
        test(`in a browser in ${run.language}, L = ${run.distance}: t = ${run.fallTime}`,
             async () => {
                 const program = await openPage(browsers[run.language], server.url);
                 try {
                     if (run.distance !== '1') {
                         await program.clickBox(boxes.L);
                         await program.page.keyboard.down('Control');
                         await program.press('a');
                         await program.page.keyboard.up('Control');
                         await program.type(run.distance);
                     }
                     await checkRun(program, run);
                 } finally {
                     await program.close();
                 }
             });
    }
});

async function checkRun(program, run) {
    const start = Date.now();
    await program.clickBox(boxes.k1);
    await program.waitForReading('Время падения, с', text => text === run.fallTime,
                              2000);
    assert.deepEqual(await buttonsEnabled(program),
                     {k1: false, k2: true, 'Комманда1': false, 'Комманда2': false});
    assert.equal(await program.reading('Вязкость, Па·с'), run.viscosity);
    assert.equal(await program.reading('Расстояние между метками, м'),
                 run.distance);
    // The ball lands on the lower mark: its disc is drawn there after its ticks of 62 ms, each
    // a step of 600 twips over the fall time, from 1200 to 6720.
    const origin = await program.clientOrigin();
    const ball = {x: Math.round(pixels(1440 + 255 / 2)), y: Math.round(pixels(6720 + 135 / 2))};
    const ticks = Math.ceil((6720 - 1200) / (600 / Number(run.fallTime.replace(',', '.'))));
    const fall = ticks * 62;
    let landed;
    for (;;) {
        const shot = await program.screenshot();
        const [r, g, b] = shot.at(origin.x + ball.x, origin.y + ball.y);
        if (r + g + b < 200) {
            landed = Date.now() - start;
            break;
        }
        assert.ok(Date.now() - start < fall + 3000, 'the ball reached the lower mark in time');
        await new Promise(resolve => setTimeout(resolve, 50));
    }
    assert.ok(landed >= fall - 100, `the ball landed after ${landed} ms, not its ${fall}`);
    // The stopwatch stops with the ball, and stays stopped past its next second.
    const seconds = Math.floor(fall / 1000);
    const stopped = await program.reading('Секундомер');
    assert.ok([seconds, seconds + 1].map(s => `00:${String(s).padStart(2, '0')}`).includes(stopped),
              `the stopwatch stopped at ${stopped} after ${fall} ms`);
    await new Promise(resolve => setTimeout(resolve, 1100));
    assert.equal(await program.reading('Секундомер'), stopped);

    // Reset puts everything back but what was typed.
    await program.clickBox(boxes.k2);
    await program.waitForReading('Время падения, с', text => text === '0', 2000);
    assert.equal(await program.reading('Секундомер'), '00:00');
    assert.equal(await program.reading('Вязкость, Па·с'), '0');
    assert.deepEqual(await buttonsEnabled(program),
                     {k1: true, k2: false, 'Комманда1': false, 'Комманда2': false});
    const shot = await program.screenshot();
    const [r, g, b] = shot.at(origin.x + ball.x, origin.y + ball.y);
    assert.ok(r + g + b > 200, 'the ball left the lower mark');
}

// Typed values, as the core's table of results has them, typed with the keys of a Russian
// keyboard into a Russian browser: the inputs are read as typed (a comma ends a number), and the
// results are shown with the browser's decimal comma.
describe('typed values', () => {
    const rows = [
        {name: 'iron in oil, the names typed in Cyrillic',
         typed: {r1: '0.003', r2: '0.0032', r3: '0.0031', ro1: 'Железо', ro2: 'Масло машинное',
                 L: '0.5'},
         viscosity: '0,113', fallTime: '1,54551468251258'},
        {name: 'a comma ends a diameter', typed: {r1: '0,004'}, viscosity: '1,393',
         fallTime: '35,6226302725015'},
        {name: 'material in another letter case', typed: {ro1: 'свинец'}, viscosity: '1,393',
         fallTime: '-126,783893985729'},
    ];
    for (const row of rows) {
        test(row.name, async () => {
            const program = await openPage(browsers.ru, server.url);
            try {
                for (const [name, text] of Object.entries(row.typed)) {
                    // The text part of a list's box, left of its arrow.
                    const box = {...boxes[name]};
                    if (name.startsWith('ro')) {
                        box.width -= 24;
                    }
                    await program.clickBox(box);
                    await program.page.keyboard.down('Control');
                    await program.press('a');
                    await program.page.keyboard.up('Control');
                    await program.type(text);
                }
                if (row.typed.L) {
                    assert.equal(await program.reading('Расстояние между метками, м'), 'L',
                                 'the mark shows L until Start');
                }
                await program.clickBox(boxes.k1);
                const fallTime = await program.waitForReading('Время падения, с',
                                                              text => text !== '', 2000);
                assert.equal(fallTime, row.fallTime);
                assert.equal(await program.reading('Вязкость, Па·с'),
                             row.viscosity);
                if (row.typed.L) {
                    assert.equal(await program.reading('Расстояние между метками, м'),
                                 row.typed.L);
                }
            } finally {
                await program.close();
            }
        });
    }
});

// The keyboard's way through the window: Tab from Start goes through the fields in the design's
// order (r3 before r2), past the greyed buttons, and back to Start; Space presses Start.
test('Tab walks the focus order and Space presses Start', async () => {
    const program = await openPage(browsers.ru, server.url);
    try {
        const origin = await program.clientOrigin();
        const order = ['r1', 'r3', 'r2', 'ro1', 'ro2', 'L'];
        for (const name of order) {
            await program.press('Tab');
            const before = await program.screenshot();
            await program.type('9');
            const after = await program.screenshot();
            const changed = order.filter(field => boxChanged(before, after, origin, boxes[field]));
            assert.deepEqual(changed, [name], `Tab reached ${name}`);
        }
        await program.press('Tab');
        await program.press('Space');
        // Start with 9 typed for the liquid finds no viscosity, and says so in a message.
        const windows = await program.waitForWindows(2, 2000);
        assert.deepEqual(windows.map(window => window.caption), [mainCaption, mainCaption]);
        assert.equal(await program.reading('Расстояние между метками, м'), '9');
    } finally {
        await program.close();
    }
});

// A paste keeps the first 10 000 characters; the distance mark shows what L held at Start.
test('a paste into a field keeps its first 10 000 characters', async () => {
    const program = await openPage(browsers.ru, server.url);
    try {
        await program.context.overridePermissions(server.origin,
                                                  ['clipboard-read', 'clipboard-write',
                                                   'clipboard-sanitized-write']);
        const text = '0.' + '5'.repeat(12000);
        await program.page.evaluate(text => navigator.clipboard.writeText(text), text);
        await program.clickBox(boxes.L);
        await program.page.keyboard.down('Control');
        await program.press('a');
        await program.page.keyboard.up('Control');
        // Ctrl+V, with the browser's paste that the key brings.
        const key = {key: 'v', code: 'KeyV', modifiers: 2, windowsVirtualKeyCode: 86};
        const session = await program.cdp();
        await session.send('Input.dispatchKeyEvent', {type: 'keyDown', ...key, commands: ['paste']});
        await session.send('Input.dispatchKeyEvent', {type: 'keyUp', ...key});
        await program.clickBox(boxes.k1);
        const mark = await program.waitForReading('Расстояние между метками, м',
                                                  text => text !== 'L', 2000);
        assert.equal(mark, text.slice(0, 10000));
    } finally {
        await program.close();
    }
});

// Closing the main window ends the program, and the page says so.
test('the page says the program has ended when its window is closed', async () => {
    const program = await openPage(browsers.ru, server.url);
    try {
        const [main] = await program.windows();
        // The close button at the right end of the title bar.
        await program.page.mouse.click(main.titleBar.left + main.titleBar.width - 10,
                                       main.titleBar.top + main.titleBar.height / 2);
        await program.waitForWindows(0, 2000);
        const status = await program.page.waitForFunction(
            () => document.getElementById('loading').style.display !== 'none' &&
                  document.getElementById('status').textContent, {timeout: 2000});
        assert.equal(await status.jsonValue(),
                     'Программа закрыта. Обновите страницу, чтобы начать заново.');
    } finally {
        await program.close();
    }
});

describe('About', () => {
    test('opens from "?" over the main window, which takes no input, and closes with OK',
         async () => {
             const program = await openPage(browsers.ru, server.url);
             try {
                 const origin = await program.clientOrigin();
                 const before = await program.screenshot();
                 await program.page.mouse.click(origin.x + 14, origin.y - 12);
                 const windows = await program.waitForWindows(2, 3000);
                 const [main, about] = [mainCaption, aboutCaption].map(
                     caption => windows.find(window => window.caption === caption));
                 assert.ok(main && about, `the two windows: ${windows.map(w => w.caption)}`);
                 const centre = box => [box.left + box.width / 2, box.top + box.height / 2];
                 const [[mainX, mainY], [aboutX, aboutY]] = [main.frame, about.frame].map(centre);
                 assert.ok(Math.abs(mainX - aboutX) <= 1 && Math.abs(mainY - aboutY) <= 1,
                           `About is centred on the main window: ${[aboutX, aboutY]} against ` +
                               `${[mainX, mainY]}`);

                 // The main window stays as it was around About, not greyed.
                 const behind = await program.screenshot();
                 // Around About, its shadow, which reaches further below it than to its sides.
                 const margin = 24, below = 32;
                 let differing = 0;
                 for (let y = main.contents.top; y < main.contents.top + main.contents.height; ++y) {
                     for (let x = main.contents.left; x < main.contents.left + main.contents.width;
                          ++x) {
                         const nearAbout = x > about.frame.left - margin &&
                                           x < about.frame.left + about.frame.width + margin &&
                                           y > about.frame.top - margin &&
                                           y < about.frame.top + about.frame.height + below;
                         if (!nearAbout && before.at(x, y).some((c, i) => c !== behind.at(x, y)[i])) {
                             ++differing;
                         }
                     }
                 }
                 assert.equal(differing, 0, 'pixels of the main window changed behind About');

                 // A screen reader reads About as a dialog.
                 const tree = await program.accessibilityTree();
                 assert.equal(tree.filter(node => node.role === 'dialog' &&
                                                  node.name === aboutCaption).length, 1);
                 // Start, "?" and the keyboard do nothing meanwhile.
                 await program.clickBox(boxes.k1);
                 await program.page.mouse.click(origin.x + 14, origin.y - 12);
                 assert.equal(await program.reading('Время падения, с'), '');
                 assert.equal((await program.windows()).length, 2);

                 const ok = await program.node('button', 'OK');
                 assert.ok(ok.description, 'OK has its description');
                 // OK's box in About's design, {5760, 3360, 345, 285}, in its client area.
                 await program.page.mouse.click(about.contents.left + pixels(5760 + 345 / 2),
                                                about.contents.top + pixels(3360 + 285 / 2));
                 await program.waitForWindows(1, 3000);

                 // The main window takes input again.
                 await program.clickBox(boxes.k1);
                 const fallTime = await program.waitForReading('Время падения, с',
                                                              text => text !== '', 2000);
                 assert.equal(fallTime, '15,8322801211118');
             } finally {
                 await program.close();
             }
         });
});

describe('the site', () => {
    test('loads nothing from outside its origin and says nothing on the console but Qt',
         async () => {
             const program = await openPage(browsers.ru, server.url);
             try {
                 // Qt's title bars take their pictures from data: addresses, within the page.
                 const outside = program.seen.requests.filter(
                     url => !url.startsWith(server.origin + '/') && !url.startsWith('data:'));
                 assert.deepEqual(outside, []);
                 const wasm = program.seen.requests.filter(url => url.endsWith('.wasm'));
                 assert.equal(wasm.length, 1, 'the program is fetched once');
                 assert.deepEqual(program.seen.errors, []);
                 // Qt's own lines name their logging category (qt.qpa...).
                 const others = program.seen.console.filter(
                     line => !/^qt\.[a-z.]+: /.test(line.text));
                 assert.deepEqual(others, []);
             } finally {
                 await program.close();
             }
         });

    test('opens again with the server gone after the first visit', async () => {
        // A server of its own, on a port and so an origin of its own; in the browser's own
        // profile, as a user's browser is, not a private one, where no app can be installed.
        const own = await serve();
        const program = await openPage(browsers.ru, own.url,
                                       {context: browsers.ru.defaultBrowserContext()});
        try {
            await program.page.waitForFunction(async () => {
                const kept = await caches.match('stokes-demo.wasm');
                return kept !== undefined && navigator.serviceWorker.controller !== null;
            }, {timeout: 10000, polling: 100});
            // With its manifest, icons and worker, Chromium offers to install the page as an app.
            const {installabilityErrors} =
                await (await program.cdp()).send('Page.getInstallabilityErrors');
            assert.deepEqual(installabilityErrors, []);
            own.stop();
            await program.page.reload();
            await program.waitForWindows(1);
            await program.clickBox(boxes.k1);
            const fallTime = await program.waitForReading('Время падения, с',
                                                          text => text !== '', 2000);
            assert.equal(fallTime, '15,8322801211118');
        } finally {
            own.stop();
            await program.close();
        }
    });
});

// A value longer than its box is cut at the box's right edge on its one line, never wrapped onto
// a second line that the box would cut through.
test('the fall time longer than its box shows its first digits on one line', async () => {
         const program = await openPage(browsers.en, server.url);
         try {
             await program.clickBox(boxes.L);
             await program.page.keyboard.down('Control');
             await program.press('a');
             await program.page.keyboard.up('Control');
             await program.type('0.1');
             await program.clickBox(boxes.k1);
             await program.waitForReading('Время падения, с',
                                          text => text === '1.58322801211118', 2000);
             const shot = await program.screenshot();
             const origin = await program.clientOrigin();
             const box = {left: pixels(4680), top: pixels(5400), width: pixels(495),
                          height: pixels(255)};
             const inkIn = (top, bottom) => {
                 let ink = 0;
                 for (let y = top; y < bottom; ++y) {
                     for (let x = box.left; x < box.left + box.width; ++x) {
                         const [r, g, b] = shot.at(origin.x + x, origin.y + y);
                         ink += r + g + b < 300 ? 1 : 0;
                     }
                 }
                 return ink;
             };
             // An 11-pixel line of Liberation Sans is 13 pixels high: below it lies only the
             // box's own colour.
             assert.ok(inkIn(box.top, box.top + 13) > 30, 'the first line shows its first digits');
             assert.equal(inkIn(box.top + 13, box.top + box.height), 0, 'nothing on a second line');
         } finally {
             await program.close();
         }
     });
