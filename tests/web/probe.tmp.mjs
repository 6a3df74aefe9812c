import {openPage, siteAndBrowsers, inFirefox} from './browser.mjs';
import {test} from 'node:test';
const site = siteAndBrowsers({ru: 'ru'});
test('p', async () => {
  const program = await openPage(site.browser, site.server.url, {viewport: {width: 360, height: 640, deviceScaleFactor: 1, hasTouch: !inFirefox}});
  await new Promise(r => setTimeout(r, 1000));
  for (const sx of [0, 6, 10, 0]) {
    const r = await program.page.evaluate(sx => { window.scrollTo(sx, 0); const root = document.querySelector('#screen > div').shadowRoot; const c = root.querySelector('.qt-window canvas').getBoundingClientRect(); window.__ev=[]; for (const t of ['pointerdown','pointerup']) root.addEventListener(t, e => window.__ev.push(`${t} ${e.pointerType} client ${e.clientX},${e.clientY} page ${e.pageX} offset ${e.offsetX},${e.offsetY} target ${e.target.className}`), {capture: true, once: true}); return {scrollX, left: c.left, top: c.top}; }, sx);
    await program.settle();
    // "?" at client (14, -12) => canvas.left + 14, canvas.top + 12
    const x = r.left + 14, y = r.top + 12;
    if (inFirefox) {
      await program.page.mainFrame().browsingContext.performActions([{type: 'pointer', id: 'finger', parameters: {pointerType: 'touch'}, actions: [{type: 'pointerMove', x: Math.round(x), y: Math.round(y)}, {type: 'pointerDown', button: 0}, {type: 'pointerUp', button: 0}]}]);
    } else { await program.page.touchscreen.tap(x, y); }
    let n = 1; try { await program.waitForWindows(2, 2000); n = 2; } catch {}
    console.log('scroll', sx, JSON.stringify(r), 'tap at', x, y, 'windows', n, await program.page.evaluate(() => window.__ev.join(' | ')));
    if (n === 2) { await program.press('Enter'); await program.waitForWindows(1, 2000).catch(() => {}); }
  }
  await program.close();
});
