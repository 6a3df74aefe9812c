// SPDX-License-Identifier: GPL-3.0-or-later
// A new version of the site put up in the place of the old one, at the same address: the visit
// after it runs the new version, all of it, and the page then opens without a network as the new
// version.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {appendFileSync, copyFileSync, mkdtempSync, readdirSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, test} from 'node:test';

import {launch, openPage, serve, siteDir, sourceDir} from './browser.mjs';

// The page's own files as they are before the build writes the version and the digest in.
const templates = ['index.html', 'page.css', 'page.js', 'manifest.webmanifest', 'service-worker.js'];
// The scripts that note their version's mark as they run.
const marked = ['page.js', 'qtloader.js', 'stokes-demo.js'];

// A wasm custom section, which the program ignores and the page can read back from the module.
function customSection(name, text) {
    const leb = n => {
        const bytes = [];
        do {
            bytes.push((n & 0x7f) | (n > 0x7f ? 0x80 : 0));
            n >>>= 7;
        } while (n);
        return bytes;
    };
    const payload = Buffer.concat([Buffer.from(leb(name.length)), Buffer.from(name), Buffer.from(text)]);
    return Buffer.concat([Buffer.from([0]), Buffer.from(leb(payload.length)), payload]);
}

// One version of the site in `folder`: the built program and icons, the page's files from the
// source, each script and the program marked with `mark`, stamped as scripts/web/build.sh does.
// Gives the site's digest.
function makeVersion(folder, version, mark) {
    rmSync(folder, {recursive: true, force: true});
    execFileSync('mkdir', ['-p', folder]);
    for (const name of readdirSync(siteDir)) {
        if (!/\.(br|gz)$/.test(name) && !templates.includes(name)) {
            copyFileSync(join(siteDir, name), join(folder, name));
        }
    }
    for (const name of templates) {
        copyFileSync(join(sourceDir, 'web', name), join(folder, name));
    }
    for (const name of marked) {
        appendFileSync(join(folder, name),
                       `\n;(self.siteMarks ??= []).push(${JSON.stringify(`${name} ${mark}`)});\n`);
    }
    appendFileSync(join(folder, 'stokes-demo.wasm'), customSection('stokes-site-mark', mark));
    return execFileSync('python3', [join(sourceDir, 'scripts', 'web', 'stamp.py'), folder, version],
                        {encoding: 'utf8'}).trim();
}

// What the page runs: the version its text names, the marks its scripts left and the program's.
function running(page) {
    return page.evaluate(async () => {
        const module = await compiled;
        const [section] = WebAssembly.Module.customSections(module, 'stokes-site-mark');
        return {
            version: document.getElementById('screen-reader-note').textContent
                         .match(/версия ([0-9.]*[0-9])/)[1],
            scripts: self.siteMarks,
            program: new TextDecoder().decode(section),
        };
    });
}

const expected = (version, mark) => ({
    version, scripts: marked.map(name => `${name} ${mark}`), program: mark,
});

// Waits until the page's service worker controls it with the one cache `name`, all files in it.
async function waitForCache(page, name, files) {
    await page.waitForFunction(async (name, files) => {
        const names = await caches.keys();
        if (navigator.serviceWorker.controller === null || names.length !== 1 || names[0] !== name) {
            return false;
        }
        const kept = await (await caches.open(name)).keys();
        return kept.length === files;
    }, {timeout: 20000, polling: 100}, name, files);
}

let work, browser;
before(async () => {
    work = mkdtempSync(join(tmpdir(), 'stokes-update-'));
    browser = await launch('ru');
});
after(async () => {
    await browser?.close();
    rmSync(work, {recursive: true, force: true});
});

test('the visit after a new version is put up runs it whole, and offline after', async () => {
    const live = join(work, 'site');
    const server = await serve(live);
    const context = await browser.createBrowserContext();
    try {
        const digestA = makeVersion(live, '2.0', 'A');
        const files = readdirSync(live).length - 1;  // all but the worker
        let program = await openPage(browser, server.url, {context});
        assert.deepEqual(await running(program.page), expected('2.0', 'A'));
        await waitForCache(program.page, `stokes-demo-2.0-${digestA}`, files);
        await program.page.close();

        // Version B in the same folder, served at the same address.
        const digestB = makeVersion(live, '2.0.1', 'B');
        assert.notEqual(digestB, digestA);
        program = await openPage(browser, server.url, {context});
        assert.deepEqual(await running(program.page), expected('2.0.1', 'B'));
        const others = program.seen.requests.filter(url => {
            const {pathname, search} = new URL(url);
            return url.startsWith(server.origin) && pathname !== '/' &&
                   pathname !== '/service-worker.js' && search !== `?v=${digestB}`;
        });
        assert.deepEqual(others, [], 'every file asked for under version B\'s address');
        // B's worker takes over with B's cache alone, A's removed.
        await waitForCache(program.page, `stokes-demo-2.0.1-${digestB}`, files);

        server.stop();
        await program.page.reload();
        await program.waitForWindows(1);
        assert.deepEqual(await running(program.page), expected('2.0.1', 'B'));
        await program.page.close();
    } finally {
        server.stop();
        await context.close();
    }
});
