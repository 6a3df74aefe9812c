// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's archive as a school puts it up: unpacked, served by Debian's nginx (with its
// brotli module) and Apache, each started on 127.0.0.1 with its own configuration around the
// settings the archive carries, and stopped by its process id; by python3 -m http.server and
// scripts/web/serve.sh as on a teacher's laptop; and the page's messages where it cannot start.
import assert from 'node:assert/strict';
import {execFileSync, spawn} from 'node:child_process';
import {chmodSync, existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, renameSync,
        rmSync, statSync, writeFileSync} from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import {tmpdir} from 'node:os';
import {extname, join} from 'node:path';
import {after, before, describe, test} from 'node:test';
import {X509Certificate, createHash} from 'node:crypto';
import {brotliDecompressSync, gunzipSync} from 'node:zlib';

import {launch, openPage, siteDir, sourceDir} from './browser.mjs';

const version = /project\(stokes-demo VERSION ([0-9.]+)/
                    .exec(readFileSync(join(sourceDir, 'CMakeLists.txt'), 'utf8'))[1];
const archive = join(siteDir, '..', `stokes-demo-${version}-web.zip`);
const subPath = '/physics/stokes/';
// The files that name the others, which a browser is to ask for anew on each visit.
const checkedAnew = new Set(['', 'index.html', 'page.js', 'service-worker.js',
                             'manifest.webmanifest']);
const types = {
    '.html': 'text/html', '.css': 'text/css', '.js': 'text/javascript',
    '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json',
    '.png': 'image/png', '.txt': 'text/plain',
};

// The archive unpacked twice into a folder that the servers' own users may read: as it comes,
// www/stokes-demo/, the root of a site, and renamed to www/school/physics/stokes/.
const work = mkdtempSync(join(tmpdir(), 'stokes-hosting-'));
chmodSync(work, 0o755);
const www = join(work, 'www');
const folders = {root: join(www, 'stokes-demo'), sub: join(www, 'school', 'physics', 'stokes')};
function unpack() {
    execFileSync('/usr/bin/python3', ['-m', 'zipfile', '-e', archive, www]);
    mkdirSync(join(www, 'school', 'physics'), {recursive: true});
    execFileSync('/usr/bin/python3', ['-m', 'zipfile', '-e', archive, join(www, 'school')]);
    renameSync(join(www, 'school', 'stokes-demo'), folders.sub);
    // zipfile keeps no modes: the folders and files as unzip leaves them.
    execFileSync('chmod', ['-R', 'u=rwX,go=rX', www]);
}

// A school's server by its own name: this computer, as Chromium is told to resolve it, with a
// certificate of the test's own that Chromium is told to trust by its key.
const schoolName = 'school.example';
function makeCertificate() {
    execFileSync('/usr/bin/openssl', [
        'req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes',
        '-keyout', join(work, 'key.pem'), '-out', join(work, 'certificate.pem'), '-days', '2',
        '-subj', `/CN=${schoolName}`, '-addext', `subjectAltName=DNS:${schoolName}`,
    ], {stdio: 'ignore'});
    const key = new X509Certificate(readFileSync(join(work, 'certificate.pem')))
                    .publicKey.export({type: 'spki', format: 'der'});
    return [`--host-resolver-rules=MAP ${schoolName} 127.0.0.1`,
            `--ignore-certificate-errors-spki-list=${createHash('sha256').update(key)
                                                        .digest('base64')}`];
}

async function freePort() {
    const probe = net.createServer();
    await new Promise(resolve => probe.listen(0, '127.0.0.1', resolve));
    const {port} = probe.address();
    await new Promise(resolve => probe.close(resolve));
    return port;
}

const delay = ms => new Promise(resolve => setTimeout(resolve, ms));

// A server run in the foreground, ready once it takes connections on each of its ports, stopped
// by its process id.
async function startServer(name, command, args, ports, {cwd, log} = {}) {
    const child = spawn(command, args, {cwd, stdio: ['ignore', 'ignore', 'pipe']});
    let output = '';
    child.stderr.on('data', data => { output += data; });
    const ended = new Promise(resolve => child.once('exit', resolve));
    let exitCode;
    ended.then(code => { exitCode = code ?? 'a signal'; });
    const connects = port => new Promise(resolve => {
        const socket = net.connect(port, '127.0.0.1', () => { socket.destroy(); resolve(true); });
        socket.once('error', () => resolve(false));
    });
    const end = Date.now() + 20000;
    for (const port of ports) {
        while (!(await connects(port))) {
            const why = () => output + (log && existsSync(log) ? readFileSync(log, 'utf8') : '');
            if (exitCode !== undefined) {
                throw new Error(`${name} ended with ${exitCode}: ${why()}`);
            }
            if (Date.now() > end) {
                child.kill();
                throw new Error(`${name} takes no connections on ${port}: ${why()}`);
            }
            await delay(50);
        }
    }
    return {
        async stop() {
            if (exitCode === undefined) {
                process.kill(child.pid, 'SIGTERM');
                await ended;
            }
        },
    };
}

// Debian's nginx as its /etc/nginx/nginx.conf sets it up (its types, gzip on), with the folder's
// nginx.conf included as docs/web.md says: at the root of one site and under a path of another.
async function startNginx() {
    const ports = {root: await freePort(), sub: await freePort(), https: await freePort()};
    const config = join(work, 'nginx.conf');
    writeFileSync(config, `
load_module /usr/lib/nginx/modules/ngx_http_brotli_static_module.so;
user www-data;
worker_processes 1;
daemon off;
pid ${work}/nginx.pid;
error_log ${work}/nginx-error.log;
events {}
http {
    sendfile on;
    include /etc/nginx/mime.types;
    default_type application/octet-stream;
    access_log off;
    gzip on;
    server {
        listen 127.0.0.1:${ports.root};
        root ${folders.root};
        location / {
            include ${folders.root}/nginx.conf;
        }
    }
    server {
        listen 127.0.0.1:${ports.https} ssl;
        ssl_certificate ${work}/certificate.pem;
        ssl_certificate_key ${work}/key.pem;
        root ${folders.root};
        location / {
            include ${folders.root}/nginx.conf;
        }
    }
    server {
        listen 127.0.0.1:${ports.sub};
        root ${join(www, 'school')};
        location ${subPath} {
            include ${folders.sub}/nginx.conf;
        }
    }
}
`);
    const server = await startServer('nginx', '/usr/sbin/nginx', ['-p', work, '-c', config],
                                     Object.values(ports), {log: join(work, 'nginx-error.log')});
    return {...server, ports};
}

// The modules Debian's apache2 enables as installed.
const apacheModules = [
    'mpm_event', 'access_compat', 'alias', 'auth_basic', 'authn_core', 'authn_file', 'authz_core',
    'authz_host', 'authz_user', 'autoindex', 'deflate', 'dir', 'env', 'filter', 'mime',
    'negotiation', 'reqtimeout', 'setenvif', 'status',
];

// Debian's apache2 as its /etc/apache2/apache2.conf sets it up, by default with the two modules
// the folder's .htaccess asks for and "AllowOverride FileInfo" for the site's folders, so that
// the .htaccess takes effect.
async function startApache({extraModules = ['rewrite', 'headers'],
                            allowOverride = 'FileInfo'} = {}) {
    const ports = {root: await freePort(), sub: await freePort()};
    // As Debian's mods-enabled: every module loaded before the settings of any.
    const enabled = apacheModules.concat(extraModules);
    const modules = enabled.map(name => `Include mods-available/${name}.load`)
                        .concat(enabled.map(name => `IncludeOptional mods-available/${name}.conf`));
    const config = join(work, 'apache2.conf');
    writeFileSync(config, `
ServerRoot /etc/apache2
ServerName 127.0.0.1
DefaultRuntimeDir ${work}
PidFile ${work}/apache2.pid
Mutex file:${work} default
ErrorLog ${work}/apache-error.log
User www-data
Group www-data
Listen 127.0.0.1:${ports.root}
Listen 127.0.0.1:${ports.sub}
${modules.join('\n')}
AccessFileName .htaccess
<FilesMatch "^\\.ht">
    Require all denied
</FilesMatch>
<Directory />
    Options FollowSymLinks
    AllowOverride None
    Require all denied
</Directory>
<Directory ${www}>
    Options Indexes FollowSymLinks
    AllowOverride ${allowOverride}
    Require all granted
</Directory>
<VirtualHost 127.0.0.1:${ports.root}>
    DocumentRoot ${folders.root}
</VirtualHost>
<VirtualHost 127.0.0.1:${ports.sub}>
    DocumentRoot ${join(www, 'school')}
</VirtualHost>
`);
    const server = await startServer('apache2', '/usr/sbin/apache2',
                                     ['-f', config, '-DFOREGROUND'], Object.values(ports),
                                     {log: join(work, 'apache-error.log')});
    return {...server, ports};
}

// A teacher's laptop: Python's own server started in the folder that holds the page's folder.
async function startPython() {
    const ports = {root: await freePort(), sub: await freePort()};
    const started = await Promise.all([
        startServer('python3 -m http.server', '/usr/bin/python3',
                    ['-m', 'http.server', String(ports.root), '--bind', '127.0.0.1'], [ports.root],
                    {cwd: folders.root}),
        startServer('python3 -m http.server', '/usr/bin/python3',
                    ['-m', 'http.server', String(ports.sub), '--bind', '127.0.0.1'], [ports.sub],
                    {cwd: join(www, 'school')}),
    ]);
    return {ports, stop: () => Promise.all(started.map(server => server.stop()))};
}

// One file as the server sends it, without the decoding a browser does.
function get(port, path, acceptEncoding) {
    return new Promise((resolve, reject) => {
        const headers = acceptEncoding ? {'Accept-Encoding': acceptEncoding} : {};
        http.get({host: '127.0.0.1', port, path, headers}, response => {
            const chunks = [];
            response.on('data', chunk => chunks.push(chunk));
            response.on('end', () => resolve({status: response.statusCode,
                                              headers: response.headers,
                                              body: Buffer.concat(chunks)}));
        }).once('error', reject);
    });
}

function decoded({headers, body}) {
    switch (headers['content-encoding']) {
    case undefined: return body;
    case 'br': return brotliDecompressSync(body);
    case 'gzip': return gunzipSync(body);
    default: throw new Error(`unknown Content-Encoding ${headers['content-encoding']}`);
    }
}

// The page's files, each under its name in the folder; the folder's own address is its index.
// The server's settings beside them are not the page's.
function pageFiles(folder) {
    return readdirSync(folder).filter(name => !/\.(br|gz)$/.test(name) &&
                                              !['.htaccess', 'nginx.conf'].includes(name))
        .concat(['']);
}

const encodings = [
    {accepted: 'gzip, deflate, br', copy: '.br', encoding: 'br'},
    {accepted: 'gzip, deflate', copy: '.gz', encoding: 'gzip'},
    {accepted: '', copy: null, encoding: undefined},
];

// The version's digest, which the page puts after each file's name (page.js?v=DIGEST).
const digestOf = folder => /page\.js\?v=([0-9a-f]+)"/
                               .exec(readFileSync(join(folder, 'index.html'), 'utf8'))[1];

// Every file of the page at both addresses, asked for with brotli, gzip and neither, by its name
// (a licence opened from its link) and under the version's address, as the page asks for it: its
// type, the copy it should be, decoded to the file itself, Vary and Cache-Control.
async function checkHeaders(server) {
    for (const [place, base] of [['root', '/'], ['sub', subPath]]) {
        const folder = folders[place];
        const search = `?v=${digestOf(folder)}`;
        for (const [name, address] of pageFiles(folder).flatMap(
                 name => name ? [[name, name], [name, name + search]] : [[name, name]])) {
            const file = join(folder, name || 'index.html');
            const packed = existsSync(`${file}.br`);
            for (const {accepted, copy, encoding} of encodings) {
                const what = `${base}${address} (Accept-Encoding: ${accepted})`;
                const response = await get(server.ports[place], base + address, accepted);
                assert.equal(response.status, 200, what);
                const [type, ...parameters] = response.headers['content-type'].split(';');
                const expected = types[extname(name || 'index.html')];
                assert.equal(type, expected, `${what}: its type`);
                if (expected.startsWith('text/') || expected.endsWith('json')) {
                    assert.match(parameters.join(';'), /charset=utf-8/i, `${what}: its charset`);
                }
                assert.equal(response.headers['content-language'], undefined, what);
                if (packed && copy) {
                    assert.equal(response.headers['content-encoding'], encoding, what);
                    assert.ok(response.body.equals(readFileSync(file + copy)), `${what}: the copy`);
                }
                assert.ok(decoded(response).equals(readFileSync(file)), `${what}: the file`);
                if (packed) {
                    assert.match(response.headers.vary ?? '', /accept-encoding/i, `${what}: Vary`);
                }
                if (checkedAnew.has(name)) {
                    assert.equal(response.headers['cache-control'], 'no-cache', what);
                }
            }
        }
    }
}

const servers = [
    {name: 'nginx', start: startNginx, compresses: true, https: true,
     missing: ['/usr/sbin/nginx', '/usr/lib/nginx/modules/ngx_http_brotli_static_module.so']},
    {name: 'Apache', start: startApache, compresses: true, missing: ['/usr/sbin/apache2']},
    // As installed, the folder's settings ignored; with them allowed but not the modules they want.
    {name: 'Apache as installed',
     start: () => startApache({extraModules: [], allowOverride: 'None'}), compresses: false,
     missing: ['/usr/sbin/apache2']},
    {name: 'Apache without mod_rewrite and mod_headers',
     start: () => startApache({extraModules: []}), compresses: false,
     missing: ['/usr/sbin/apache2']},
    {name: 'python3 -m http.server', start: startPython, compresses: false, missing: []},
];

let browser;
before(async () => {
    unpack();
    browser = await launch('ru', makeCertificate());
});
after(async () => {
    await browser?.close();
    rmSync(work, {recursive: true, force: true});
});

describe('the archive', () => {
    test('holds one folder, stokes-demo, with the page, its README and the servers\' settings',
         () => {
             assert.deepEqual(readdirSync(www).filter(name => name !== 'school'), ['stokes-demo']);
             for (const name of ['index.html', 'stokes-demo.wasm', 'README.txt', 'nginx.conf',
                                 '.htaccess']) {
                 assert.ok(existsSync(join(folders.root, name)), name);
             }
             // As Windows' Notepad reads it: a byte order mark and CRLF; Russian, then English.
             const readme = readFileSync(join(folders.root, 'README.txt'), 'utf8');
             assert.ok(readme.startsWith('\ufeff'));
             assert.ok(!/[^\r]\n/.test(readme), 'every line ends in CRLF');
             assert.ok(readme.indexOf('На сервере школы') <
                       readme.indexOf('On a school\'s server'));
         });

    test('docs/web.md shows the very settings the archive carries and these tests use', () => {
        const docs = readFileSync(join(sourceDir, 'docs', 'web.md'), 'utf8');
        for (const name of ['nginx.conf', '.htaccess']) {
            const settings = readFileSync(join(folders.root, name), 'utf8');
            assert.ok(docs.includes('\n' + settings + '```\n'), `docs/web.md quotes ${name}`);
        }
    });
});

for (const server of servers) {
    const missing = server.missing.filter(file => !existsSync(file));
    describe(server.name, {skip: missing.length ? `no ${missing.join(', ')}` : false}, () => {
        let running;
        before(async () => {
            running = await server.start();
        });
        after(() => running?.stop());

        if (server.compresses) {
            test('sends each file with its type, the copy asked for, Vary and Cache-Control',
                 () => checkHeaders(running));
        }

        if (server.https) {
            test(`from ${schoolName}: brotli and a service worker over HTTPS, gzip and none ` +
                 'over plain HTTP', async () => {
                const context = await browser.createBrowserContext();
                try {
                    const visits = [
                        {url: `https://${schoolName}:${running.ports.https}/`, copy: '.br',
                         secure: true},
                        {url: `http://${schoolName}:${running.ports.root}/`, copy: '.gz',
                         secure: false},
                    ];
                    for (const {url, copy, secure} of visits) {
                        const {page} = await openPage(browser, url, {context});
                        // The bytes the program came in: those of the copy the server chose.
                        // The page asks for it with the site's digest after the name.
                        const [sent, offline] = await page.evaluate(() => [
                            performance.getEntriesByType('resource')
                                .find(entry => new URL(entry.name).pathname
                                                   .endsWith('/stokes-demo.wasm'))
                                .encodedBodySize,
                            'serviceWorker' in navigator]);
                        const file = join(folders.root, `stokes-demo.wasm${copy}`);
                        assert.equal(sent, statSync(file).size, `${url}: the ${copy} copy`);
                        assert.equal(offline, secure, `${url}: a service worker`);
                    }
                } finally {
                    await context.close();
                }
            });
        }

        test(`opens the page at / and at ${subPath}, and again with the server stopped`,
             async () => {
                 const context = await browser.createBrowserContext();
                 try {
                     const programs = [];
                     const urls = [`http://127.0.0.1:${running.ports.root}/`,
                                   `http://127.0.0.1:${running.ports.sub}${subPath}`];
                     if (server.https) {
                         urls.push(`https://${schoolName}:${running.ports.https}/`);
                     }
                     for (const url of urls) {
                         const program = await openPage(browser, url, {context});
                         assert.deepEqual(program.seen.errors, [], url);
                         await program.page.waitForFunction(async () => {
                             // Kept under the address the page asked for, the digest's.
                             const kept = await caches.match('stokes-demo.wasm',
                                                             {ignoreSearch: true});
                             return kept !== undefined &&
                                    navigator.serviceWorker.controller !== null;
                         }, {timeout: 20000, polling: 100});
                         programs.push(program);
                     }
                     await running.stop();
                     for (const program of programs) {
                         await program.page.reload();
                         await program.waitForWindows(1);
                     }
                 } finally {
                     await context.close();
                 }
             });
    });
}

// A server of the test's own that serves the folder as it is, except for one file.
async function faultyServer(faulty, answer) {
    const server = http.createServer((request, response) => {
        const name = new URL(request.url, 'http://127.0.0.1').pathname.slice(1) || 'index.html';
        if (name === faulty) {
            answer(response);
            return;
        }
        const file = join(siteDir, name);
        if (!existsSync(file) || !statSync(file).isFile()) {
            response.writeHead(404).end();
            return;
        }
        const type = types[extname(name)] ?? 'application/octet-stream';
        response.writeHead(200, {'Content-Type': type}).end(readFileSync(file));
    });
    await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
    return {url: `http://127.0.0.1:${server.address().port}/`,
            stop: () => new Promise(resolve => server.close(resolve))};
}

const wasmFile = () => readFileSync(join(siteDir, 'stokes-demo.wasm'));
const faults = [
    {name: 'the page opened from its file, a double-click',
     url: `file://${join(siteDir, 'index.html')}`,
     says: [/через веб-сервер/, /python3 -m http\.server 8000 --bind 127\.0\.0\.1/, /serve\.sh/]},
    {name: 'a server that answers for the program with a page of its own',
     answer: response => response.writeHead(200, {'Content-Type': 'text/html'})
                           .end('<!doctype html><title>Not here</title>'),
     says: [/прислал вместо программы \(stokes-demo\.wasm\) страницу HTML/]},
    {name: 'a server without the program',
     answer: response => response.writeHead(404, 'Not Found').end(),
     says: [/не отдал файл stokes-demo\.wasm: 404 Not Found/]},
    {name: 'a server that sends the brotli copy without saying so',
     answer: response => response.writeHead(200, {'Content-Type': 'application/wasm'})
                           .end(readFileSync(join(siteDir, 'stokes-demo.wasm.br'))),
     says: [/искажённым/, /Content-Encoding: нет/, /README\.txt/]},
    ...['qtloader.js', 'stokes-demo.js'].map(file => ({
        name: `a server without ${file}`, file,
        answer: response => response.writeHead(404).end(),
        says: [new RegExp(`не отдал файл ${file.replace('.', '\\.')}`)]})),
    {name: 'a server that does not know the type of .wasm files', opens: true,
     answer: response => response.writeHead(200, {'Content-Type': 'application/octet-stream'})
                           .end(wasmFile())},
];

describe('where the page cannot start it says why', () => {
    for (const fault of faults) {
        test(fault.name, async () => {
            const server = fault.answer
                ? await faultyServer(fault.file ?? 'stokes-demo.wasm', fault.answer) : null;
            const context = await browser.createBrowserContext();
            try {
                if (fault.opens) {
                    await (await openPage(browser, server.url, {context})).waitForWindows(1);
                    return;
                }
                const page = await context.newPage();
                await page.goto(fault.url ?? server.url);
                await page.waitForSelector('#status.problem', {timeout: 20000});
                const text = await page.$eval('#status', status => status.textContent);
                for (const said of fault.says) {
                    assert.match(text, said);
                }
                assert.ok(!/Failed to fetch/.test(text), text);
            } finally {
                await context.close();
                await server?.stop();
            }
        });
    }
});

describe('scripts/web/serve.sh', () => {
    const serveSh = join(sourceDir, 'scripts', 'web', 'serve.sh');
    // The folder named as a teacher names it, from where the archive was unpacked.
    test('serves an unpacked folder named relative to where it is run', async () => {
        const child = spawn(serveSh, ['stokes-demo', '0'],
                            {cwd: www, stdio: ['ignore', 'pipe', 'pipe']});
        try {
            const url = await new Promise((resolve, reject) => {
                child.stdout.once('data', data => resolve(data.toString().trim()));
                child.once('exit', code => reject(new Error(`serve.sh ended with ${code}`)));
            });
            const port = Number(new URL(url).port);
            const response = await get(port, '/stokes-demo.wasm', 'br');
            assert.equal(response.headers['content-type'], 'application/wasm');
            assert.equal(response.headers['content-encoding'], 'br');
            assert.ok(decoded(response).equals(wasmFile()));
        } finally {
            child.kill();
        }
    });

    test('says plainly that the port is taken, without a traceback', async () => {
        const taken = net.createServer();
        await new Promise(resolve => taken.listen(0, '127.0.0.1', resolve));
        try {
            const port = taken.address().port;
            const child = spawn(serveSh, [folders.root, String(port)],
                                {stdio: ['ignore', 'pipe', 'pipe']});
            let said = '';
            child.stderr.on('data', data => { said += data; });
            const code = await new Promise(resolve => child.once('exit', resolve));
            assert.equal(code, 1);
            assert.match(said, new RegExp(`Порт ${port} занят`));
            assert.match(said, new RegExp(`Port ${port} is taken`));
            assert.doesNotMatch(said, /Traceback/);
        } finally {
            taken.close();
        }
    });
});
