// SPDX-License-Identifier: GPL-3.0-or-later
// The picture of the web page in README.md: the main window in headless Chromium after a run,
// with the ball on the lower mark.
//   node tests/web/screenshot.mjs docs/screenshot-web.png   (the page built, the driver installed)
import {designBoxes, launch, openPage, serve} from './browser.mjs';

const out = process.argv[2] ?? 'screenshot-web.png';
const server = await serve();
const browser = await launch('ru');
try {
    const program = await openPage(browser, server.url);
    await program.clickBox(designBoxes().k1);
    await program.waitForReading('Секундомер', text => text === '00:09', 15000);
    await program.page.mouse.move(0, 0);
    const [main] = await program.windows();
    const margin = 16;
    await program.page.screenshot({
        path: out,
        clip: {x: main.frame.left - margin, y: main.frame.top - margin,
               width: main.frame.width + 2 * margin, height: main.frame.height + 2 * margin},
    });
    console.log(out);
} finally {
    await browser.close();
    server.stop();
}
