// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen-reader user meets on the web page, read from Chromium's accessibility tree alone:
// the windows read as the desktop's table says (tests/screen_reader.json, which the desktop's
// check holds the program to over AT-SPI), the focused control after every Tab, the main window
// taking no input behind About and a message box, the message box as an alert, and the results
// announced when Start writes them.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {join} from 'node:path';
import {describe, test} from 'node:test';

import {designBoxes, openPage, siteAndBrowsers, sourceDir} from './browser.mjs';

const mainCaption = 'Демонстрация измерения вязкости жидкости методом Стокса';
const aboutCaption = 'О программе...';
const noViscosity = 'Время падения не вычислено: вязкость жидкости неизвестна: выберите ' +
                    'жидкость из списка. Нажмите «Сброс».';
const boxes = designBoxes();
const table = JSON.parse(readFileSync(join(sourceDir, 'tests', 'screen_reader.json'), 'utf8'));

// A part of the table as Chromium names its roles.
function tableRows(part) {
    return table[part].map(([role, name, description]) => ({
        role: table.roles[role], name, description: description === '' ? undefined : description,
    }));
}

const brief = ({role, name, description}) => ({role, name, description});

// The main window's region without its menu bar, which the desktop reads apart from the client
// area; and its menu bar's items.
async function mainWindowRead(program) {
    const read = await program.windowRead('region', mainCaption);
    return {
        clientArea: read.filter(node => !['menubar', 'menuitem'].includes(node.role)),
        menuBar: read.filter(node => node.role === 'menuitem'),
        all: read,
    };
}

// The boxes of the mirrors of the controls of the window whose element has `role` (About's
// dialog, a message box's alert dialog), by name, and the window's contents box, in page pixels.
function mirrorBoxes(program, role) {
    return program.page.evaluate(role => {
        const root = document.querySelector('#screen > div').shadowRoot;
        const container = root.querySelector(`.qt-window-a11y-container[role="${role}"]`);
        const box = element => {
            const r = element.getBoundingClientRect();
            return {left: r.left, top: r.top, width: r.width, height: r.height};
        };
        return {
            contents: box(container.closest('.qt-window').querySelector('canvas.qt-window-content')),
            controls: Array.from(container.children)
                          .filter(e => e.getAttribute('aria-hidden') !== 'true')
                          .map(e => ({name: e.getAttribute('aria-label') || e.textContent,
                                      ...box(e)}))
                          .filter(e => e.width > 0 && e.name !== ''),
        };
    }, role);
}

function checkInside(where, {contents, controls}) {
    assert.ok(controls.length > 0, `${where}: controls to place`);
    for (const control of controls) {
        assert.ok(control.left >= contents.left - 1 && control.top >= contents.top - 1 &&
                      control.left + control.width <= contents.left + contents.width + 1 &&
                      control.top + control.height <= contents.top + contents.height + 1,
                  `${where}: "${control.name}" at ${control.left}, ${control.top} is outside ` +
                      `the window at ${contents.left}, ${contents.top}`);
    }
}

// A press through the tree, as a screen reader's: a click on the button of that name that the
// tree has, the control's mirror or, for the focused one, the focus field standing for it.
function pressMirror(program, name) {
    return program.page.evaluate(name => {
        const root = document.querySelector('#screen > div').shadowRoot;
        const found = Array.from(root.querySelectorAll(
                                     '.qt-window-a11y-container :is(button, [role="button"])'))
                          .filter(e => e.getAttribute('aria-hidden') !== 'true' &&
                                       (e.getAttribute('aria-label') ?? e.textContent) === name);
        if (found.length !== 1) {
            throw new Error(`${found.length} buttons "${name}"`);
        }
        found[0].click();
    }, name);
}

async function announced(program, role) {
    const read = await program.page.evaluate(role => {
        const region = document.querySelector(`body > [role="${role}"]`);
        return region ? {live: region.getAttribute('aria-live'), text: region.textContent} : null;
    }, role);
    assert.ok(read, `a ${role} region on the page`);
    return read;
}

// The focused node once `test` holds for it, or as it is after two seconds.
async function focusSettled(program, test) {
    const end = Date.now() + 2000;
    for (;;) {
        const node = await program.focused();
        if (test(node) || Date.now() > end) {
            return node;
        }
        await new Promise(resolve => setTimeout(resolve, 50));
    }
}

const site = siteAndBrowsers({ru: 'ru'});

describe('the windows read as on the desktop', () => {
    test('the main window: the client area and the menu bar of the table, each once', async () => {
        const program = await openPage(site.browser, site.server.url);
        try {
            const read = await mainWindowRead(program);
            assert.deepEqual(read.clientArea.map(brief), tableRows('client area'));
            assert.deepEqual(read.menuBar.map(brief), tableRows('menu bar'));
            // No picture without a name anywhere on the page (the title bar's icon, its buttons),
            // nor a nameless group said before the window (its frame).
            const tree = await program.accessibilityTree();
            assert.deepEqual(tree.filter(node => ['image', 'group'].includes(node.role) &&
                                                 node.name === ''),
                             []);
            assert.equal(tree.filter(node => node.role === 'button' && node.name === 'Закрыть')
                             .length, 1, 'the title bar\'s close button is named');
        } finally {
            await program.close();
        }
    });

    test('after a run: the same nodes, the stopwatch one reading, no digit of its own',
         async () => {
             const program = await openPage(site.browser, site.server.url);
             try {
                 await program.clickBox(boxes.k1);
                 // Past a change of the stopwatch's seconds digit.
                 await program.waitForReading('Секундомер', text => text >= '00:02', 5000);
                 const read = await mainWindowRead(program);
                 const shape = rows => rows.map(({role, description}) => ({role, description}));
                 assert.deepEqual(shape(read.clientArea), shape(tableRows('client area')));
                 const stopwatch = read.clientArea.find(node => node.description === 'Секундомер');
                 assert.match(stopwatch.name, /^\d\d:\d\d$/);
             } finally {
                 await program.close();
             }
         });

    // A run, About opened and closed, by presses through the tree alone, as a screen reader
    // makes them.
    test('About: its nodes of the table, placed over About, the main window taking no input',
         async () => {
             const program = await openPage(site.browser, site.server.url);
             try {
                 await pressMirror(program, 'Старт');
                 await program.waitForReading('Время падения, с', text => text !== '', 2000);
                 await pressMirror(program, '?');
                 await program.waitForWindows(2, 3000);
                 // About, which has no control to take the focus, takes it itself.
                 const focused = await focusSettled(program, node => node.role === 'dialog');
                 assert.deepEqual([focused.role, focused.name], ['dialog', aboutCaption]);
                 const about = await program.windowRead('dialog', aboutCaption);
                 assert.deepEqual(about.map(brief), tableRows('about window'));
                 assert.ok(about.every(node => !node.disabled), 'About takes input');
                 checkInside('About', await mirrorBoxes(program, 'dialog'));

                 const main = await mainWindowRead(program);
                 assert.deepEqual(main.all.filter(node => !node.disabled), [],
                                  'every node of the main window says it takes no input');
                 // A screen reader's press of Сброс does nothing: the run goes on.
                 const fallTime = await program.reading('Время падения, с');
                 await pressMirror(program, 'Сброс');
                 await new Promise(resolve => setTimeout(resolve, 300));
                 assert.equal(await program.reading('Время падения, с'), fallTime);

                 await pressMirror(program, 'OK');
                 await program.waitForWindows(1, 3000);
                 // The focus back in the main window, on a control heard once.
                 const again = await focusSettled(program, node => node.role !== 'dialog');
                 assert.equal((await program.accessibilityTree())
                                  .filter(node => node.role === again.role &&
                                                  node.name === again.name).length, 1);
                 const back = await mainWindowRead(program);
                 assert.equal(back.all.filter(node => node.focused).length, 1);
                 assert.equal(back.all.find(node => node.name === 'Сброс').disabled, false);
                 assert.equal(back.all.find(node => node.name === '?').disabled, false);
                 await pressMirror(program, 'Сброс');
                 await program.waitForReading('Время падения, с', text => text === '0', 2000);
             } finally {
                 await program.close();
             }
         });
});

// The boxes of the labels that show the store's values, by their description, in client
// pixels, as the window's design places them.
function storeLabelBoxes() {
    const design = readFileSync(join(sourceDir, 'ui', 'form1_design.h'), 'utf8');
    const row = new RegExp(String.raw`storeLabel\(&Form1::\w+, \{(\d+), (\d+), (\d+), (\d+)\}, ` +
                           String.raw`LabelNumbers::\w+,\s*"([^"]+)"`, 'g');
    return Object.fromEntries(Array.from(design.matchAll(row), match => {
        const [left, top, width, height] = match.slice(1, 5).map(Number).map(twips => twips / 15);
        return [match[5], {left, top, width, height}];
    }));
}

// The label mirrors of the main window by their description, each with its text and its box in
// client pixels.
async function labelMirrors(program) {
    const origin = await program.clientOrigin();
    const found = await program.page.evaluate(caption => {
        const root = document.querySelector('#screen > div').shadowRoot;
        const container = root.querySelector(
            `.qt-window-a11y-container[aria-label="${caption}"]`);
        return Array.from(container.querySelectorAll('label[aria-description]'))
            .filter(e => e.getAttribute('aria-description') !== '')
            .map(e => {
                const r = e.getBoundingClientRect();
                return [e.getAttribute('aria-description'),
                        {text: e.textContent, left: r.left, top: r.top, width: r.width,
                         height: r.height}];
            });
    }, mainCaption);
    return Object.fromEntries(found.map(([description, {text, left, top, width, height}]) => [
        description, {text, box: {left: left - origin.x, top: top - origin.y, width, height}},
    ]));
}

// The focused control as a screen reader finds it, `expected` ({role, name, value}): once on the
// whole page, in its own place among the main window's controls (the table's order), focused
// and taking input. The hidden field that has the browser's focus stands in for it there.
async function heardOnceInPlace(program, expected) {
    const {role, name, value, disabled} = await program.focused();
    assert.deepEqual({role, name, value, disabled}, {...expected, disabled: false});
    const tree = await program.accessibilityTree();
    assert.equal(tree.filter(node => node.role === role && node.name === name).length, 1,
                 `${role} "${name}" once on the page`);
    const read = await mainWindowRead(program);
    assert.deepEqual(read.clientArea.map(brief), tableRows('client area'));
    assert.deepEqual(read.all.filter(node => node.focused).map(({role, name}) => ({role, name})),
                     [{role, name}], 'the focused node is among the window\'s controls');
}

// The keyboard's way through the window, as a screen reader hears it after every Tab: the
// focused node is the control itself, with its own name, role and value, heard once.
test('after every Tab the focus is on the control with its name, role and value', async () => {
    const program = await openPage(site.browser, site.server.url);
    try {
        await heardOnceInPlace(program, {role: 'button', name: 'Старт', value: undefined});
        const order = [
            {role: 'textbox', name: 'Диаметр дробинки, измерение 1, м', value: '0.004'},
            {role: 'textbox', name: 'Диаметр дробинки, измерение 3, м', value: '0.004'},
            {role: 'textbox', name: 'Диаметр дробинки, измерение 2, м', value: '0.004'},
            {role: 'combobox', name: 'Свинец', value: 'Свинец'},
            {role: 'combobox', name: 'Глицерин', value: 'Глицерин'},
            {role: 'textbox', name: 'Расстояние между метками, м', value: '1'},
            {role: 'button', name: 'Старт', value: undefined},
            {role: 'textbox', name: 'Диаметр дробинки, измерение 1, м', value: '0.004'},
        ];
        for (const expected of order) {
            await program.press('Tab');
            await heardOnceInPlace(program, expected);
        }
        // What is typed is heard as the value, once the program has taken it; in a combo box
        // too, whose name is its text.
        await program.type('5');
        assert.equal((await focusSettled(program, node => node.value === '5')).value, '5',
                     'Tab selects the text, 5 replaces it');
        await program.press('Tab', 3);
        await program.page.keyboard.down('Control');
        await program.press('a');
        await program.page.keyboard.up('Control');
        await program.type('Олово');
        const combo = await focusSettled(program, node => node.name === 'Олово');
        assert.deepEqual([combo.role, combo.name, combo.value], ['combobox', 'Олово', 'Олово']);
    } finally {
        await program.close();
    }
});

// A label's mirror is where the label is, after every change of its text: the results, the
// distance mark and the stopwatch's reading through a run and a reset.
test('each label\'s mirror follows its text and stays on the label', async () => {
    const program = await openPage(site.browser, site.server.url);
    try {
        const design = storeLabelBoxes();
        assert.deepEqual(Object.keys(design).sort(),
                         ['Время падения, с', 'Вязкость, Па·с', 'Расстояние между метками, м']);
        const first = await labelMirrors(program);
        const check = async (when, texts) => {
            const read = await labelMirrors(program);
            for (const [description, box] of Object.entries(design)) {
                assert.deepEqual(read[description].box, box, `${when}: "${description}"`);
            }
            for (const [description, text] of Object.entries(texts)) {
                assert.equal(read[description].text, text, `${when}: "${description}"`);
            }
            // The stopwatch's reading covers its digits, which are all of one width.
            assert.deepEqual(read['Секундомер'].box, first['Секундомер'].box, when);
            return read;
        };
        await check('at first', {'Время падения, с': '', 'Секундомер': '00:00'});
        // Each mirror is placed from its label whenever the text changes, not only once: moved
        // off by hand, the ones whose text Start changes are back on their labels after it.
        await program.page.evaluate(() => {
            const root = document.querySelector('#screen > div').shadowRoot;
            for (const label of root.querySelectorAll('label[aria-description]')) {
                Object.assign(label.style, {left: '0px', top: '0px', width: '1px'});
            }
        });
        await program.clickBox(boxes.k1);
        await program.waitForReading('Секундомер', text => text >= '00:02', 5000);
        await check('after Start', {'Время падения, с': '15,8322801211118',
                                    'Вязкость, Па·с': '1,393', 'Расстояние между метками, м': '1'});
        await program.clickBox(boxes.k2);
        await program.waitForReading('Секундомер', text => text === '00:00', 2000);
        await check('after Сброс', {'Время падения, с': '0'});
    } finally {
        await program.close();
    }
});

test('Start writes the results, which a screen reader hears as a polite announcement',
     async () => {
         const program = await openPage(site.browser, site.server.url);
         try {
             assert.deepEqual(await announced(program, 'status'), {live: 'polite', text: ''});
             await program.clickBox(boxes.k1);
             await program.waitForReading('Время падения, с', text => text !== '', 2000);
             assert.deepEqual(await announced(program, 'status'), {
                 live: 'polite',
                 text: 'Время падения, с: 15,8322801211118. Вязкость, Па·с: 1,393',
             });
         } finally {
             await program.close();
         }
     });

test('a message box is an alert dialog over its window, said at once, its window blocked',
     async () => {
         const program = await openPage(site.browser, site.server.url);
         try {
             await program.clickBox({...boxes.ro2, width: boxes.ro2.width - 24});
             await program.page.keyboard.down('Control');
             await program.press('a');
             await program.page.keyboard.up('Control');
             await program.type('9');
             await program.clickBox(boxes.k1);
             await program.waitForWindows(2, 3000);
             const tree = await program.accessibilityTree();
             const alerts = tree.filter(node => node.role === 'alertdialog');
             assert.equal(alerts.length, 1, 'one alert dialog');
             assert.deepEqual([alerts[0].name, alerts[0].description], [mainCaption, noViscosity]);
             const {nodes} = await (await program.cdp()).send('Accessibility.getFullAXTree');
             assert.ok(nodes.some(node => node.role?.value === 'alertdialog' &&
                                          node.properties?.some(p => p.name === 'modal' &&
                                                                     p.value.value)),
                       'the alert dialog is modal');
             const box = await program.windowRead('alertdialog', mainCaption);
             assert.deepEqual(box.map(brief), tableRows('message box'));
             assert.deepEqual(await announced(program, 'alert'),
                              {live: 'assertive', text: noViscosity});
             const focused = await program.focused();
             assert.deepEqual([focused.role, focused.name], ['button', 'OK']);
             assert.deepEqual(box.filter(node => node.focused).map(node => node.name), ['OK'],
                              'the focused OK is the box\'s own, heard once');
             assert.equal((await program.accessibilityTree())
                              .filter(node => node.role === 'button' && node.name === 'OK').length,
                          1);
             checkInside('the message box', await mirrorBoxes(program, 'alertdialog'));

             const main = await mainWindowRead(program);
             assert.deepEqual(main.all.filter(node => !node.disabled), [],
                              'every node of the main window says it takes no input');
             await pressMirror(program, 'OK');
             await program.waitForWindows(1, 3000);
             const back = await mainWindowRead(program);
             assert.equal(back.all.find(node => node.name === 'Сброс').disabled, false);
             // The focus back in the main window, heard once there; the keys reach the window
             // still: Tab takes the focus on to the next control.
             const focusedInMain = async () => {
                 const nodes = (await mainWindowRead(program)).all.filter(node => node.focused);
                 assert.equal(nodes.length, 1, 'one focused node in the main window');
                 const tree = await program.accessibilityTree();
                 assert.equal(tree.filter(node => node.role === nodes[0].role &&
                                                  node.name === nodes[0].name).length, 1);
                 return nodes[0].name;
             };
             await focusSettled(program, node => node.role !== 'button' || node.name !== 'OK');
             const closedOn = await focusedInMain();
             await program.press('Tab');
             await focusSettled(program, node => node.name !== closedOn);
             assert.notEqual(await focusedInMain(), closedOn, 'Tab moves the focus on');
         } finally {
             await program.close();
         }
     });
