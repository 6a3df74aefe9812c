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

// The program's code as it comes in, with the progress bar counting its bytes from a copy of it.
// The browser's own response goes to the compiler: from the browser's cache or the service
// worker's, it brings the code compiled at an earlier visit, which a response made here would not.
function fetchCounted(url) {
    const progress = document.getElementById('progress');
    const status = document.getElementById('status');
    const total = Number(progress.max);
    const megabytes = bytes => (bytes / 1e6).toLocaleString('ru', {maximumFractionDigits: 1});
    return fetch(url).then(response => {
        if (!response.ok) {
            throw new Error(`${url}: ${response.status} ${response.statusText}`);
        }
        // Shown once a frame: a chunk comes every 64 kB, far more often than the page is drawn.
        let loaded = 0, shown = false;
        const show = () => {
            shown = false;
            progress.value = loaded;
            status.textContent = `Загрузка программы: ${megabytes(loaded)} из ${megabytes(total)} МБ`;
        };
        const count = chunk => {
            loaded += chunk.byteLength;
            if (!shown) {
                shown = true;
                requestAnimationFrame(show);
            }
        };
        const type = (response.headers.get('Content-Type') ?? '').split(';')[0].trim();
        if (type !== 'application/wasm') {
            // A server that does not name the type: the bytes as they are, counted on their way.
            const counter = new TransformStream({
                transform(chunk, controller) {
                    count(chunk);
                    controller.enqueue(chunk);
                },
            });
            return new Response(response.body.pipeThrough(counter),
                                {headers: {'Content-Type': 'application/wasm'}});
        }
        const reader = response.clone().body.getReader();
        const read = () => reader.read().then(({done, value}) => {
            if (!done) {
                count(value);
                read();
            }
        }, () => {});
        read();
        return response;
    });
}

// The program ends with its main window, and the page then says so instead of showing nothing.
function watchForEnd(screen) {
    const host = Array.from(screen.children).find(element => element.shadowRoot);
    if (!host) {
        setTimeout(() => watchForEnd(screen), 100);
        return;
    }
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

const problem = missingFeature();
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
    const screen = document.getElementById('screen');
    try {
        await qtLoad({
            instantiateWasm(imports, instantiated) {
                compiled
                    .then(module => WebAssembly.instantiate(module, imports)
                                        .then(instance => instantiated(instance, module)))
                    .catch(error => showProblem(`Программа не загрузилась: ${error.message}`));
                return {};
            },
            qt: {
                entryFunction: window.stokes_demo_entry,
                containerElements: [screen],
                onLoaded() {
                    document.getElementById('loading').style.display = 'none';
                    watchForEnd(screen);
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
    } catch (error) {
        showProblem(`Программа не загрузилась: ${error.message}`);
    }
}

// Qt's loader and the program's JavaScript are the scripts after this one.
document.addEventListener('DOMContentLoaded', start);
