// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the program on the page: checks that the browser can run it, keeps the site for the next
// visit without a network (service-worker.js), shows the bytes of the program as they come in,
// and hands Qt's loader the page's screen.
'use strict';

// Under the address of this version of the site (scripts/web/stamp.py).
const wasmFile = 'stokes-demo.wasm?v=@SITE@';

function showProblem(text) {
    const status = document.getElementById('status');
    status.textContent = text;
    status.className = 'problem';
    document.getElementById('progress').className = 'unused';
    document.getElementById('loading').style.display = '';
}

// A page opened from a file (a double-click on index.html) cannot load the program: a browser
// fetches nothing beside such a page. What to do instead, in words for the user; empty when served.
function openedFromFile() {
    if (location.protocol !== 'file:') {
        return '';
    }
    return 'Программу нужно открыть через веб-сервер: открытая из файла страница не может ' +
           'загрузить программу. Выполните в папке страницы команду ' +
           '«python3 -m http.server 8000 --bind 127.0.0.1» и откройте в браузере адрес ' +
           'http://127.0.0.1:8000/ (или запустите scripts/web/serve.sh ПАПКА из исходников ' +
           'программы); с сервера школы страницу открывают по его адресу (файл README.txt).';
}

// What the browser lacks of what the program needs, in words for the user; empty when nothing.
// Qt paints the windows into 2D canvases: WebGL is not needed (the program runs with it off).
function missingFeature() {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.compileStreaming !== 'function') {
        return 'Этот браузер не может запустить программу: в нём нет WebAssembly. ' +
               'Откройте страницу в более новом браузере.';
    }
    if (!document.createElement('canvas').getContext('2d')) {
        return 'Этот браузер не может запустить программу: он не рисует на странице (нет canvas). ' +
               'Откройте страницу в другом браузере.';
    }
    return '';
}

// The service worker keeps every file of the site, the program's code included, from its own list
// as it installs. It is registered once the program shows its first window, so that it neither
// holds the program back nor fetches the large file beside the page: by then the browser has the
// file in its own cache, and the worker takes it from there.
function keepForOffline() {
    if (!('serviceWorker' in navigator)) {
        return;
    }
    navigator.serviceWorker.register('service-worker.js').catch(error => {
        // A page opened from a file or over plain HTTP from elsewhere has no service worker: it
        // works, only not offline.
        console.info('Страница не будет работать без сети:', error.message);
    });
}

// Why the server's answer is not the program, once its first bytes show it: the browser's own
// error for a stream that fails names no cause.
let notTheProgram = '';
// Settled once the program's first bytes have been looked at: a compiler given the browser's own
// response may fail on them before the page's copy has read them.
let firstBytesLooked = Promise.resolve();

// The program's code as it comes in, with the progress bar counting its bytes from a copy of it.
// The browser's own response goes to the compiler: from the browser's cache or the service
// worker's, it brings the code compiled at an earlier visit, which a response made here would not.
function fetchCounted(url) {
    const progress = document.getElementById('progress');
    const status = document.getElementById('status');
    const total = Number(progress.max);
    // One formatter for every count: toLocaleString with options makes a new one at each call,
    // a millisecond or two of the page's thread each frame while the program comes in.
    const inMegabytes = new Intl.NumberFormat('ru', {maximumFractionDigits: 1});
    const megabytes = bytes => inMegabytes.format(bytes / 1e6);
    // A problem names the file as it lies in the site's folder, without the digest its address
    // carries, so that whoever copied the folder finds it there.
    const file = url.split('?')[0];
    const fetched = fetch(url).catch(error => {
        throw new Error(`сервер не ответил (${error.message}).`);
    });
    return fetched.then(response => {
        if (!response.ok) {
            throw new Error(
                `сервер не отдал файл ${file}: ${response.status} ${response.statusText}.`);
        }
        // A server that does not know the type of .wasm files still serves the program, which is
        // relabelled below; one that answers with a page of its own does not.
        const type = (response.headers.get('Content-Type') ?? '').split(';')[0].trim();
        if (/^text\/html$/i.test(type)) {
            throw new Error(`сервер прислал вместо программы (${file}) страницу HTML. ` +
                            'Проверьте, что все файлы папки скопированы на сервер.');
        }
        const encoding = response.headers.get('Content-Encoding') ?? 'нет';
        const wasmStart = [0x00, 0x61, 0x73, 0x6d];
        // Shown once a frame: a chunk comes every 64 kB, far more often than the page is drawn.
        let loaded = 0, shown = false;
        const show = () => {
            shown = false;
            progress.value = loaded;
            // A problem shown meanwhile (a script of the page missing) stays in view.
            if (status.className !== 'problem') {
                status.textContent =
                    `Загрузка программы: ${megabytes(loaded)} из ${megabytes(total)} МБ`;
            }
        };
        // Counts a chunk; false once the first bytes show that this is no WebAssembly program
        // (a packed copy that the server sent without saying so, no Content-Encoding).
        const count = chunk => {
            const checked = Math.min(chunk.byteLength, Math.max(0, wasmStart.length - loaded));
            for (let i = 0; i < checked; ++i) {
                if (chunk[i] !== wasmStart[loaded + i]) {
                    notTheProgram =
                        `сервер прислал файл ${file} искажённым: это не программа WebAssembly ` +
                        `(Content-Type: ${type || 'нет'}, Content-Encoding: ${encoding}). ` +
                        'Так бывает, когда сервер отдаёт сжатую копию (.br или .gz) без ' +
                        'заголовка Content-Encoding; настройки для сервера — в файле ' +
                        'README.txt.';
                    return false;
                }
            }
            loaded += chunk.byteLength;
            if (!shown) {
                shown = true;
                requestAnimationFrame(show);
            }
            return true;
        };
        if (type !== 'application/wasm') {
            // A server that does not name the type: the bytes as they are, counted on their way.
            const counter = new TransformStream({
                transform(chunk, controller) {
                    if (!count(chunk)) {
                        controller.error(new Error(notTheProgram));
                        return;
                    }
                    controller.enqueue(chunk);
                },
            });
            return new Response(response.body.pipeThrough(counter),
                                {headers: {'Content-Type': 'application/wasm'}});
        }
        const reader = response.clone().body.getReader();
        let looked;
        firstBytesLooked = new Promise(resolve => {
            looked = resolve;
        });
        const read = () => reader.read().then(({done, value}) => {
            const more = !done && count(value);
            looked();
            if (more) {
                read();
            }
        }, () => looked());
        read();
        return response;
    });
}

// The program's windows whole on any screen. A phone or a small tablet shows the page scaled down
// until the largest window fits, as a browser shows a page made for a wider screen: Qt's platform
// takes the scale into its pixel ratio, so the text stays as sharp as the screen can show it, and
// a tap lands where it does at any scale. The scale is worked out again whenever the browser's
// window changes (a turned phone) and when a window of another size comes. A desktop browser
// does not scale by the page's viewport: there the page scrolls instead when its window is
// smaller than the program's, and the browser's own zoom shrinks the windows.
const fitMargin = 8;

// Qt gives the browser's focus to an element of its own beside the control that takes the keys.
// A browser scrolls a page to the element that takes its focus, and Firefox keeps a focused
// field in view as the page is drawn: where the page scrolls (a desktop browser's window smaller
// than the program's) it pulled the page back to that element whenever the user scrolled away,
// and "?" could not be reached. The windows stay where the user scrolled them.
const focusElement = HTMLElement.prototype.focus;
HTMLElement.prototype.focus = function(options) {
    focusElement.call(this, {...options, preventScroll: true});
};
let fitted = {width: 0, height: 0};

function fitToScreen(host, force) {
    const frames = Array.from(host.shadowRoot.querySelectorAll('.qt-window'))
                       .filter(window => getComputedStyle(window).display !== 'none');
    if (!frames.length) {
        return;
    }
    const width = Math.max(...frames.map(frame => frame.offsetWidth)) + 2 * fitMargin;
    const height = Math.max(...frames.map(frame => frame.offsetHeight)) + 2 * fitMargin;
    if (!force && width <= fitted.width && height <= fitted.height) {
        return;
    }
    fitted = {width, height};
    const screen = document.getElementById('screen');
    screen.style.minWidth = `${width}px`;
    screen.style.minHeight = `${height}px`;
    // The browser lays the page out anew as the viewport changes, so the size read at the scale of
    // 1 is the screen's own, before the page's scale is set.
    const viewport = document.querySelector('meta[name="viewport"]');
    viewport.content = 'width=device-width, initial-scale=1';
    const page = document.documentElement;
    const scale = Math.min(1, page.clientWidth / width, page.clientHeight / height);
    if (scale < 1) {
        viewport.content = `width=device-width, initial-scale=${scale.toFixed(4)}`;
    }
}

function keepFitted(host) {
    fitToScreen(host, true);
    new MutationObserver(() => fitToScreen(host, false))
        .observe(host.shadowRoot, {childList: true, subtree: true, attributes: true,
                                   attributeFilter: ['style']});
    window.addEventListener('resize', () => fitToScreen(host, true));
}

// Qt's element in the page's screen, which holds the windows in its shadow tree, once it is there.
function whenScreenHost(screen, then) {
    const host = Array.from(screen.children).find(element => element.shadowRoot);
    if (host) {
        then(host);
    } else {
        setTimeout(() => whenScreenHost(screen, then), 100);
    }
}

// The browser's focus stays on one hidden text field of Qt's, which takes the keys for whichever
// control has Qt's focus and is dressed as that control for screen readers. A text field with the
// focus blinks its caret, hidden as it is, and so wakes the browser to draw a frame twice a
// second while nothing happens; a field that takes no typing has no caret. So the field takes
// typing only while it stands for a control that is typed into (a text box, which gives it no
// role, or a combo box); the keys themselves reach it either way.
// Only what this page made read-only is made writable again: the mirror's own read-only fields
// (a label, a combo box that is not editable) stay as Qt made them.
const typedInto = ['', 'textbox', 'combobox'];
const madeReadOnly = new WeakSet();

function fitFocusFieldToControl(field) {
    if (!(field instanceof HTMLInputElement) || field.type !== 'text') {
        return;
    }
    const typed = typedInto.includes(field.getAttribute('role') ?? '');
    if (!typed && !field.readOnly) {
        field.readOnly = true;
        madeReadOnly.add(field);
    } else if (typed && madeReadOnly.has(field)) {
        field.readOnly = false;
        madeReadOnly.delete(field);
    }
}

// The page no longer scrolls to the focus by itself (above), but a key that moves Qt's focus (Tab)
// still brings the control it lands on into view, as a browser does for its own fields: the
// field stands on that control. Only the page scrolls, never an element of Qt's.
function keepKeyFocusInView() {
    document.addEventListener('keyup', event => {
        const field = event.composedPath()[0];
        if (!(field instanceof HTMLElement) || field === document.body) {
            return;
        }
        const box = field.getBoundingClientRect();
        const page = document.documentElement;
        const by = (from, size, room) => {
            if (from < 0) {
                return from - fitMargin;
            }
            return from + size > room ? Math.min(from, from + size - room + fitMargin) : 0;
        };
        window.scrollBy(by(box.left, box.width, page.clientWidth),
                        by(box.top, box.height, page.clientHeight));
    }, true);
}

function keepCaretToTypedControls() {
    const dressed = new MutationObserver(records => records.forEach(
        record => fitFocusFieldToControl(record.target)));
    document.addEventListener('focusin', event => {
        // The field itself, also where it lies in a shadow tree.
        const field = event.composedPath()[0];
        dressed.disconnect();
        fitFocusFieldToControl(field);
        dressed.observe(field, {attributes: true, attributeFilter: ['role']});
    });
    if (document.activeElement) {
        fitFocusFieldToControl(document.activeElement);
    }
}

// The program ends with its main window, and the page then says so instead of showing nothing.
function watchForEnd(host) {
    const open = () => Array.from(host.shadowRoot.querySelectorAll('.qt-window'))
                           .some(window => getComputedStyle(window).display !== 'none');
    let opened = open();
    const watch = new MutationObserver(() => {
        if (open()) {
            opened = true;
        } else if (opened) {
            watch.disconnect();
            showProblem('Программа закрыта. Обновите страницу, чтобы начать заново.');
        }
    });
    watch.observe(host.shadowRoot, {childList: true, subtree: true, attributes: true});
}

const problem = openedFromFile() || missingFeature();
// The program's code is fetched and compiled from the moment this script runs, while the browser
// still loads Qt's loader and the program's JavaScript.
const compiled = problem ? null : WebAssembly.compileStreaming(fetchCounted(wasmFile));
// Its failure is shown once Qt's loader asks for the program.
compiled?.catch(() => {});

async function start() {
    if (problem) {
        showProblem(problem);
        return;
    }
    // The scripts after this one, which a server may have failed to send.
    const missing = [[typeof qtLoad, 'qtloader.js'],
                     [typeof window.stokes_demo_entry, 'stokes-demo.js']]
                        .filter(([type]) => type !== 'function').map(([, file]) => file);
    if (missing.length) {
        showProblem(`Программа не загрузилась: сервер не отдал файл ${missing.join(' и ')}.`);
        return;
    }
    keepCaretToTypedControls();
    keepKeyFocusInView();
    const screen = document.getElementById('screen');
    // Qt's platform follows the size of the browser's window, not that of its screen element,
    // which the page may make larger than the window: it is told when the element changes.
    let program = null;
    new ResizeObserver(() => program?.qtResizeAllScreens()).observe(screen);
    try {
        program = await qtLoad({
            instantiateWasm(imports, instantiated) {
                compiled
                    .then(module => WebAssembly.instantiate(module, imports)
                                        .then(instance => instantiated(instance, module)))
                    .catch(error => firstBytesLooked.then(
                               () => showProblem('Программа не загрузилась: ' +
                                                 (notTheProgram || error.message))));
                return {};
            },
            qt: {
                entryFunction: window.stokes_demo_entry,
                containerElements: [screen],
                onLoaded() {
                    document.getElementById('loading').style.display = 'none';
                    whenScreenHost(screen, host => {
                        keepFitted(host);
                        watchForEnd(host);
                    });
                    keepForOffline();
                },
                onExit(exit) {
                    if (exit.crashed) {
                        showProblem(`Программа остановилась с ошибкой: ${exit.text}. ` +
                                    'Обновите страницу, чтобы начать заново.');
                    } else {
                        showProblem('Программа закрыта. Обновите страницу, чтобы начать заново.');
                    }
                },
            },
        });
        program.qtResizeAllScreens();
    } catch (error) {
        showProblem(`Программа не загрузилась: ${error.message}`);
    }
}

// Qt's loader and the program's JavaScript are the scripts after this one.
document.addEventListener('DOMContentLoaded', start);
