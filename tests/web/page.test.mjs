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

    test('a screen reader reads the controls without a button to press first', async () => {
        const tree = await program.accessibilityTree();
        const named = role => tree.filter(node => node.role === role).map(node => node.name);
        assert.deepEqual(named('button').sort(),
                         ['Другие жидкости', 'Другие материалы', 'Сброс', 'Старт'].sort());
        assert.ok(!tree.some(node => node.name === 'Enable Screen Reader'));
        assert.deepEqual(await buttonsEnabled(program),
                         {k1: true, k2: false, 'Комманда1': false, 'Комманда2': false});
        const help = await program.node('menuitem', '?');
        assert.equal(help.description, 'О программе');
        const stopwatch = await program.node('textbox', 'Секундомер');
        assert.equal(stopwatch.value, '00:00');
        for (const [description, value] of [['Время падения, с', ''], ['Вязкость, Па·с', ''],
                                            ['Расстояние между метками, м', 'L']]) {
            const label = await program.node('textbox', description);
            assert.equal(label.value ?? '', value, description);
        }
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
    await program.waitForNode('textbox', 'Время падения, с', node => node.value === run.fallTime,
                              2000);
    assert.deepEqual(await buttonsEnabled(program),
                     {k1: false, k2: true, 'Комманда1': false, 'Комманда2': false});
    assert.equal((await program.node('textbox', 'Вязкость, Па·с')).value, run.viscosity);
    assert.equal((await program.node('textbox', 'Расстояние между метками, м')).value,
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
    const stopped = (await program.node('textbox', 'Секундомер')).value;
    assert.ok([seconds, seconds + 1].map(s => `00:${String(s).padStart(2, '0')}`).includes(stopped),
              `the stopwatch stopped at ${stopped} after ${fall} ms`);
    await new Promise(resolve => setTimeout(resolve, 1100));
    assert.equal((await program.node('textbox', 'Секундомер')).value, stopped);

    // Reset puts everything back but what was typed.
    await program.clickBox(boxes.k2);
    await program.waitForNode('textbox', 'Время падения, с', node => node.value === '0', 2000);
    assert.equal((await program.node('textbox', 'Секундомер')).value, '00:00');
    assert.equal((await program.node('textbox', 'Вязкость, Па·с')).value, '0');
    assert.deepEqual(await buttonsEnabled(program),
                     {k1: true, k2: false, 'Комманда1': false, 'Комманда2': false});
    const shot = await program.screenshot();
    const [r, g, b] = shot.at(origin.x + ball.x, origin.y + ball.y);
    assert.ok(r + g + b > 200, 'the ball left the lower mark');
}
