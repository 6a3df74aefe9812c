// SPDX-License-Identifier: GPL-3.0-or-later
// The web page in Debian's headless Chromium, driven as a student drives it: real clicks and key
// presses, what the screen shows and what Chromium's accessibility tree reads.
import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';

import {boxChanged, designBoxes, inFirefox, needsDevTools, openPage, pixels, serve, siteAndBrowsers}
    from './browser.mjs';

const mainCaption = 'Демонстрация измерения вязкости жидкости методом Стокса';
const aboutCaption = 'О программе...';
const boxes = designBoxes();

const site = siteAndBrowsers({ru: 'ru', en: 'en-US'});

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
        program = await openPage(site.browsers.ru, site.server.url);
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
    test('a screen reader reads the controls without a button to press first',
         {skip: needsDevTools('accessibility tree')}, async () => {
        assert.ok(!(await program.accessibilityTree())
                       .some(node => node.name === 'Enable Screen Reader'));
        // The window's own nodes, the focused control among them (tests/web/reader.test.mjs).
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
                 const program = await openPage(site.browsers[run.language], site.server.url);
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
    // The page's tree takes each label's change on its own, so the stopwatch's reading may
    // follow the fall time's by a frame.
    await program.waitForReading('Секундомер', text => text === '00:00', 2000);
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
            const program = await openPage(site.browsers.ru, site.server.url);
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
// Whether the element that has the browser's focus takes typing: the hidden field that takes the
// keys blinks a caret, and wakes the browser twice a second, wherever it takes typing.
function focusTakesTyping(program) {
    return program.page.evaluate(() => {
        let focused = document.activeElement;
        while (focused?.shadowRoot?.activeElement) {
            focused = focused.shadowRoot.activeElement;
        }
        return focused instanceof HTMLInputElement && !focused.readOnly;
    });
}

test('Tab walks the focus order and Space presses Start', async () => {
    const program = await openPage(site.browsers.ru, site.server.url);
    try {
        const origin = await program.clientOrigin();
        // Start has the focus: the keys' field takes no typing, so no caret blinks in it.
        assert.equal(await focusTakesTyping(program), false, 'a field typed into at the start');
        const order = ['r1', 'r3', 'r2', 'ro1', 'ro2', 'L'];
        for (const name of order) {
            await program.press('Tab');
            assert.equal(await focusTakesTyping(program), true, `${name} takes typing`);
            const before = await program.screenshot();
            await program.type('9');
            const after = await program.screenshot();
            const changed = order.filter(field => boxChanged(before, after, origin, boxes[field]));
            assert.deepEqual(changed, [name], `Tab reached ${name}`);
        }
        await program.press('Tab');
        assert.equal(await focusTakesTyping(program), false, 'Start typed into');
        await program.press(' ');
        // Start with 9 typed for the liquid finds no viscosity, and says so in a message.
        const windows = await program.waitForWindows(2, 2000);
        assert.deepEqual(windows.map(window => window.caption), [mainCaption, mainCaption]);
        assert.equal(await program.reading('Расстояние между метками, м'), '9');
    } finally {
        await program.close();
    }
});

// A paste keeps the first 10 000 characters; the distance mark shows what L held at Start.
test('a paste into a field keeps its first 10 000 characters',
     {skip: needsDevTools('clipboard to hand the page, nor a key press that pastes')}, async () => {
    const program = await openPage(site.browsers.ru, site.server.url);
    try {
        await program.context.overridePermissions(site.server.origin,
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
    const program = await openPage(site.browsers.ru, site.server.url);
    try {
        const [main] = await program.windows();
        // The close button at the right end of the title bar.
        await program.page.mouse.click(main.titleBar.left + main.titleBar.width - 10,
                                       main.titleBar.top + main.titleBar.height / 2);
        // Up to 10 s each: Firefox on two busy cores has taken more than 2 s to end the program.
        await program.waitForWindows(0, 10000);
        const status = await program.page.waitForFunction(
            () => document.getElementById('loading').style.display !== 'none' &&
                  document.getElementById('status').textContent, {timeout: 10000});
        assert.equal(await status.jsonValue(),
                     'Программа закрыта. Обновите страницу, чтобы начать заново.');
    } finally {
        await program.close();
    }
});

describe('About', () => {
    test('opens from "?" over the main window, which takes no input, and closes with OK',
         async () => {
             const program = await openPage(site.browsers.ru, site.server.url);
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
                 // Around About, its shadow, which reaches further below it than to its sides
                 // (Firefox blurs it a pixel further than Chromium).
                 const margin = 25, below = 32;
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

                 // A screen reader reads About as a dialog, and OK with its description (the
                 // accessibility tree is Chromium's alone).
                 if (!inFirefox) {
                     const tree = await program.accessibilityTree();
                     assert.equal(tree.filter(node => node.role === 'dialog' &&
                                                      node.name === aboutCaption).length, 1);
                     const ok = await program.control({role: 'dialog', name: aboutCaption},
                                                      'button', 'OK');
                     assert.ok(ok.description, 'OK has its description');
                 }
                 // Start, "?" and the keyboard do nothing meanwhile.
                 await program.clickBox(boxes.k1);
                 await program.page.mouse.click(origin.x + 14, origin.y - 12);
                 assert.equal(await program.reading('Время падения, с'), '');
                 assert.equal((await program.windows()).length, 2);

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
             const program = await openPage(site.browsers.ru, site.server.url);
             try {
                 // Qt's title bars take their pictures from data: addresses, within the page.
                 const outside = program.seen.requests.filter(
                     url => !url.startsWith(site.server.origin + '/') && !url.startsWith('data:'));
                 assert.deepEqual(outside, []);
                 const wasm = program.seen.requests.filter(
                     url => new URL(url).pathname.endsWith('.wasm'));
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
        const program = await openPage(site.browsers.ru, own.url,
                                       {context: site.browsers.ru.defaultBrowserContext()});
        try {
            await program.page.waitForFunction(async () => {
                // The program under the address page.js asks for.
                const kept = await caches.match(wasmFile);
                return kept !== undefined && navigator.serviceWorker.controller !== null;
            }, {timeout: 10000, polling: 100});
            // With its manifest, icons and worker, Chromium offers to install the page as an app
            // (Firefox ESR installs no web apps).
            if (!inFirefox) {
                const {installabilityErrors} =
                    await (await program.cdp()).send('Page.getInstallabilityErrors');
                assert.deepEqual(installabilityErrors, []);
            }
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
         const program = await openPage(site.browsers.en, site.server.url);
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

// A number too wide for its box is drawn as the same value in fewer digits, whole inside the box;
// one without an exponent that the box cuts after its separator and first significant digit is
// left to the box. Each row is typed into L, which Start copies into the mark l1, in the box and
// font of t and v: the ink the box shows must be, pixel for pixel, that of the drawn form typed
// into L, where the field shows it whole in the same font. The drawn forms are those of Liberation
// Sans at 11 pixels, which the page brings with it. A screen reader reads the whole text.
const tooWide = [
    ['7.79736e-08', '8e-08'],
    ['-0.000000123456789', '-1E-07'],
    ['+77973600000', '8E+10'],
    ['123449.987725153', '1E+05'],
    ['1234499877.25153', '1E+09'],
    ['-608562.691234567', '#####'],
    ['1.23449987725153E-06', '1E-06'],
    ['9.18367346938776E-05', '9E-05'],
    ['1.5E-06', '2E-06'],
    ['15.8322801211118', '15.8322801211118'],
    ['1.58322801211118', '1.58322801211118'],
    ['0.00233333333333333', '0.00233333333333333'],
    ['-126.783893985729', '-126.783893985729'],
    ['99999.9999999999', '1E+05'],
    ['-9.99999999999999E-10', '-1E-09'],
    ['999999999999999', '1E+15'],
    ['1.23449987725153E-09', '1E-09'],
    ['-1.23449987725153E-09', '-1E-09'],
    ['9.18367346938776E-08', '9E-08'],
    ['-9.18367346938776E-08', '-9E-08'],
    ['1.5E-07', '2E-07'],
    ['-1.5E-07', '-2E-07'],
    ['6.08562691234567E-06', '6E-06'],
    ['-6.08562691234567E-06', '-6E-06'],
    ['0.000123449987725153', '1E-04'],
    ['-0.000123449987725153', '-1E-04'],
    ['0.00918367346938776', '0.00918367346938776'],
    ['-0.00918367346938776', '-0.00918367346938776'],
    ['0.608562691234567', '0.608562691234567'],
    ['-0.608562691234567', '-0.608562691234567'],
    ['12.3449987725153', '12.3449987725153'],
    ['-12.3449987725153', '-12.3449987725153'],
    ['918.367346938776', '918.367346938776'],
    ['-918.367346938776', '-918.367346938776'],
    ['60856.2691234567', '60856'],
    ['-60856.2691234567', '#####'],
    ['300000', '3E+05'],
    ['-300000', '#####'],
    ['1234499.87725153', '1E+06'],
    ['-1234499.87725153', '#####'],
    ['91836734.6938776', '9E+07'],
    ['-91836734.6938776', '#####'],
    ['150000000', '2E+08'],
    ['-150000000', '#####'],
    ['6085626912.34567', '6E+09'],
    ['-6085626912.34567', '#####'],
    ['30000000000', '3E+10'],
    ['-30000000000', '#####'],
    ['123449987725.153', '1E+11'],
    ['-123449987725.153', '#####'],
    ['9183673469387.76', '9E+12'],
    ['-9183673469387.76', '#####'],
    ['15000000000000', '2E+13'],
    ['-15000000000000', '#####'],
    ['608562691234567', '6E+14'],
    ['-608562691234567', '#####'],
    ['-3E+15', '#####'],
];

// The pixels of `box` that differ from the colour at `background`, cut to where they are: the
// shape of what the box shows, wherever in it it stands.
function inkOf(shot, origin, box, background) {
    const colour = shot.at(origin.x + background.x, origin.y + background.y);
    const rows = [];
    for (let y = box.top; y < box.top + box.height; ++y) {
        let row = '';
        for (let x = box.left; x < box.left + box.width; ++x) {
            row += shot.at(origin.x + x, origin.y + y).every((c, i) => c === colour[i]) ? '.' : '#';
        }
        rows.push(row);
    }
    const inked = rows.map((row, y) => (row.includes('#') ? y : -1)).filter(y => y >= 0);
    if (inked.length === 0) {
        return '';
    }
    const shown = rows.slice(inked[0], inked.at(-1) + 1);
    const left = Math.min(...shown.map(row => row.indexOf('#')).filter(x => x >= 0));
    const right = Math.max(...shown.map(row => row.lastIndexOf('#')));
    return shown.map(row => row.slice(left, right + 1)).join('\n');
}

// In pixels of the client area: the mark's and the fall time's boxes, one line of the font high
// (below it the mark's box holds the dimension line), and the inside of L, within its border.
const markLine = {left: pixels(2640), top: pixels(3840), width: pixels(495), height: pixels(255)};
const fallTimeBox = {left: pixels(4680), top: pixels(5400), width: pixels(495), height: pixels(255)};
const insideL = {left: boxes.L.left + 3, top: boxes.L.top + 3, width: boxes.L.width - 6,
                 height: boxes.L.height - 6};
// The window's own colour beside the divider, and the field's just inside its lower right corner.
const windowColour = {x: pixels(3480) - 8, y: pixels(7320) - 4};
const fieldColour = {x: insideL.left + insideL.width - 1, y: insideL.top + insideL.height - 1};

async function typeDistance(program, distance) {
    await program.clickBox(boxes.L);
    await program.page.keyboard.down('Control');
    await program.press('a');
    await program.page.keyboard.up('Control');
    await program.type(distance);
}

// The ink of `text` in the field L, whole, the focus passed on so that no cursor shows.
async function inkTyped(program, origin, text) {
    await typeDistance(program, text);
    await program.press('Tab');
    return inkOf(await program.screenshot(), origin, insideL, fieldColour);
}

// Types `distance` into L and presses Start; gives the screen once l1 shows it, then Reset.
async function startWith(program, distance) {
    await typeDistance(program, distance);
    await program.clickBox(boxes.k1);
    await program.waitForReading('Расстояние между метками, м', text => text === distance, 2000);
    const shot = await program.screenshot();
    await program.clickBox(boxes.k2);
    await program.waitForReading('Время падения, с', text => text === '0', 2000);
    return shot;
}

describe('a number too wide for its box', () => {
    test('the distance: each value of the table drawn as its shorter form', async () => {
        // Three pages side by side, each with a third of the rows.
        const pages = 3;
        await Promise.all(Array.from({length: pages}, async (_, page) => {
            const program = await openPage(site.browsers.en, site.server.url);
            try {
                const origin = await program.clientOrigin();
                for (const [typed, shown] of tooWide.filter((_, row) => row % pages === page)) {
                    const ink = inkOf(await startWith(program, typed), origin, markLine,
                                      windowColour);
                    assert.match(ink, /#/, `${typed}: something shows`);
                    if (shown !== typed) {
                        assert.equal(ink, await inkTyped(program, origin, shown),
                                     `${typed} is drawn as ${shown}`);
                    }
                }
            } finally {
                await program.close();
            }
        }));
    });

    const fallTimes = [
        {language: 'en', distance: '7797.36', fallTime: '123449.987725153', shown: '1E+05'},
        {language: 'ru', distance: '7797.36', fallTime: '123449,987725153', shown: '1E+05'},
        {language: 'en', distance: '9.4743144292893e-08', fallTime: '1.5E-06', shown: '2E-06'},
        {language: 'ru', distance: '9.4743144292893e-08', fallTime: '1,5E-06', shown: '2E-06'},
    ];
    for (const row of fallTimes) {
        test(`the fall time ${row.fallTime} in ${row.language}: ${row.shown}, read whole`,
             async () => {
                 const program = await openPage(site.browsers[row.language], site.server.url);
                 try {
                     const origin = await program.clientOrigin();
                     await typeDistance(program, row.distance);
                     await program.clickBox(boxes.k1);
                     await program.waitForReading('Время падения, с',
                                                  text => text === row.fallTime, 2000);
                     const ink = inkOf(await program.screenshot(), origin, fallTimeBox,
                                       windowColour);
                     assert.match(ink, /#/, `${row.fallTime}: something shows`);
                     await program.clickBox(boxes.k2);
                     assert.equal(ink, await inkTyped(program, origin, row.shown),
                                  `${row.fallTime} is drawn as ${row.shown}`);
                 } finally {
                     await program.close();
                 }
             });
    }
});

// Without JavaScript the page shows why it cannot start the program, and nothing of its loading.
test('without JavaScript the page shows only its message',
     {skip: inFirefox && 'Firefox ESR\'s WebDriver BiDi cannot turn a page\'s scripts off'},
     async () => {
    const context = await site.browsers.ru.createBrowserContext();
    try {
        const page = await context.newPage();
        await page.setJavaScriptEnabled(false);
        await page.goto(site.server.url);
        const shown = await page.evaluate(() => {
            const visible = element => element.getClientRects().length > 0 &&
                                       getComputedStyle(element).visibility !== 'hidden';
            return Array.from(document.querySelectorAll('#loading > *'))
                .filter(visible).map(element => element.innerText.replace(/\s+/g, ' ').trim());
        });
        assert.deepEqual(shown, [
            '',  // the icon
            'Демонстрация измерения вязкости жидкости методом Стокса',
            'Программе нужен JavaScript, а он в этом браузере выключен. Включите его в ' +
                'настройках браузера и откройте страницу снова.',
        ]);
    } finally {
        await context.close();
    }
});

// Qt's own texts and the title bars in the windows' face: the message box's text in 8.25 pt
// Liberation Sans, whose lines are 13 pixels apart, as the windows' labels are (Qt's fallback
// face in a browser, DejaVu Sans at 12 pt, puts them 19 apart), and each caption in Liberation
// Sans, not in the browser's default serif face.
test('the message box and the title bars are in the windows\' face', async () => {
    const program = await openPage(site.browsers.ru, site.server.url);
    try {
        // A liquid that is not in the list: Start says so in a message box.
        const box = {...boxes.ro2};
        box.width -= 24;
        await program.clickBox(box);
        await program.page.keyboard.down('Control');
        await program.press('a');
        await program.page.keyboard.up('Control');
        await program.type('9');
        await program.clickBox(boxes.k1);
        const windows = await program.waitForWindows(2, 3000);
        const message = windows.reduce((a, b) => (a.frame.width < b.frame.width ? a : b));
        const shot = await program.screenshot();
        // The rows of the message's text, right of its icon and above its button.
        const {left, top, width, height} = message.contents;
        const inked = [];
        for (let y = Math.ceil(top); y < top + height - 40; ++y) {
            let ink = false;
            for (let x = Math.ceil(left + 70); x < left + width - 10 && !ink; ++x) {
                ink = shot.at(x, y).reduce((sum, channel) => sum + channel) < 300;
            }
            inked.push(ink);
        }
        const starts = inked.flatMap((ink, y) => (ink && !inked[y - 1] ? [y] : []));
        const ends = inked.flatMap((ink, y) => (ink && !inked[y + 1] ? [y] : []));
        assert.equal(starts.length, 2, `the message's two lines: rows ${starts} to ${ends}`);
        assert.equal(starts[1] - starts[0], 13, 'the lines\' tops 13 pixels apart');
        assert.equal(ends[1] - ends[0], 13, 'the lines\' bottoms 13 pixels apart');

        const faces = await program.page.evaluate(() => {
            const root = document.querySelector('#screen > div').shadowRoot;
            return Array.from(root.querySelectorAll('.qt-window .window-name'))
                .map(name => getComputedStyle(name).fontFamily.split(',')[0].trim());
        });
        assert.deepEqual(faces, ['"Liberation Sans"', '"Liberation Sans"']);
    } finally {
        await program.close();
    }
});
