// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the program on the page: checks that the browser can run it, keeps the site for the next
// visit without a network (service-worker.js), shows the bytes of the program as they come in,
// and hands Qt's loader the page's screen.
'use strict';

const wasmFile = 'stokes-demo.wasm';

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

// The program's code as it comes in, with the progress bar counting its bytes.
function fetchCounted(url) {
    const progress = document.getElementById('progress');
    const status = document.getElementById('status');
    const total = Number(progress.max);
    const megabytes = bytes => (bytes / 1e6).toLocaleString('ru', {maximumFractionDigits: 1});
    const fetched = fetch(url).catch(error => {
        throw new Error(`сервер не ответил (${error.message}).`);
    });
    return fetched.then(response => {
        if (!response.ok) {
            throw new Error(
                `сервер не отдал файл ${url}: ${response.status} ${response.statusText}.`);
        }
        // A server that does not know the type of .wasm files still serves the program, which is
        // relabelled below; one that answers with a page of its own does not.
        const type = response.headers.get('Content-Type') ?? '';
        if (/^text\/html\b/i.test(type)) {
            throw new Error(`сервер прислал вместо программы (${url}) страницу HTML. ` +
                            'Проверьте, что все файлы папки скопированы на сервер.');
        }
        const encoding = response.headers.get('Content-Encoding') ?? 'нет';
        const wasmStart = [0x00, 0x61, 0x73, 0x6d];
        let loaded = 0;
        const counter = new TransformStream({
            transform(chunk, controller) {
                // The first bytes of every WebAssembly program; a packed copy that the server
                // sent without saying so (no Content-Encoding) starts otherwise.
                const checked = Math.min(chunk.byteLength, wasmStart.length - loaded);
                for (let i = 0; i < checked; ++i) {
                    if (chunk[i] !== wasmStart[loaded + i]) {
                        notTheProgram =
                            `сервер прислал файл ${url} искажённым: это не программа WebAssembly ` +
                            `(Content-Type: ${type || 'нет'}, Content-Encoding: ${encoding}). ` +
                            'Так бывает, когда сервер отдаёт сжатую копию (.br или .gz) без ' +
                            'заголовка Content-Encoding; настройки для сервера — в файле ' +
                            'README.txt.';
                        controller.error(new Error(notTheProgram));
                        return;
                    }
                }
                loaded += chunk.byteLength;
                progress.value = loaded;
                // A problem shown meanwhile (a script of the page missing) stays in view.
                if (status.className !== 'problem') {
                    status.textContent =
                        `Загрузка программы: ${megabytes(loaded)} из ${megabytes(total)} МБ`;
                }
                controller.enqueue(chunk);
            },
        });
        return new Response(response.body.pipeThrough(counter),
                            {headers: {'Content-Type': 'application/wasm'}});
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
    const screen = document.getElementById('screen');
    try {
        await qtLoad({
            instantiateWasm(imports, instantiated) {
                compiled
                    .then(module => WebAssembly.instantiate(module, imports)
                                        .then(instance => instantiated(instance, module)))
                    .catch(error => showProblem(
                               `Программа не загрузилась: ${notTheProgram || error.message}`));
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
