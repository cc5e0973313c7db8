// The page on a phone and a tablet (touch, no keyboard): on-screen keys big
// enough for a finger and named for screen readers, the screen as wide as
// the page, the bar wrapped onto the screen; a design changed and saved by
// taps alone, every prompt as the desktop program draws it.
'use strict';

const { assert, exampleDesign, runDesktop } = require('./support');
const { assertPromptPicture, downloadDesign, enters, openPage, screenRows, settled, taps, test,
        typeAndCompare, useBrowser } = require('./browser');

const shared = useBrowser();

const devices = [
  { name: 'a phone', width: 390, height: 844 },
  { name: 'a phone held sideways', width: 844, height: 390 },
  { name: 'a tablet', width: 820, height: 1180 },
  { name: 'a tablet held sideways', width: 1180, height: 820 },
];
const touchDevice = (device) => ({ viewport: { width: device.width, height: device.height },
                                   deviceScaleFactor: 3, isMobile: true, hasTouch: true });

// The boxes of the page's parts, the keys' among them.
function layoutOf(page) {
  return page.evaluate(() => {
    const box = (e) => {
      const b = e.getBoundingClientRect();
      return { left: b.left, top: b.top, right: b.right, bottom: b.bottom, width: b.width,
               height: b.height };
    };
    return {
      keys: [...document.querySelectorAll('#keys button')].map((b) => ({
        key: b.dataset.key, label: b.getAttribute('aria-label'), box: box(b),
        fontSize: parseFloat(getComputedStyle(b).fontSize) })),
      screen: box(document.getElementById('screen')),
      bar: box(document.getElementById('bar')),
      page: { width: document.documentElement.clientWidth,
              height: document.documentElement.clientHeight,
              scrollWidth: document.documentElement.scrollWidth,
              scrollHeight: document.documentElement.scrollHeight },
    };
  });
}

// How far apart two boxes are (0 where they touch or overlap).
function gapBetween(a, b) {
  const across = Math.max(0, b.left - a.right, a.left - b.right);
  const down = Math.max(0, b.top - a.bottom, a.top - b.bottom);
  return Math.hypot(across, down);
}

for (const device of devices) {
  test(`on ${device.name} (${device.width}x${device.height}) the keys are laid out for a finger`,
       async () => {
         const page = await openPage(shared, null, touchDevice(device));
         await settled(page, 1);
         const layout = await layoutOf(page);
         const wanted = ['0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '.', '-', 'E', 'Backspace',
                         'Enter', 'Escape', 'ArrowLeft', 'ArrowRight', 'Home', 'End', 'Delete',
                         'Insert', 'Pause'];
         assert.deepEqual(layout.keys.map((k) => k.key).sort(), [...wanted].sort());
         for (const k of layout.keys) {
           assert.ok(k.box.width >= 44 && k.box.height >= 44, `key ${k.key} is ${k.box.width}x${k.box.height}`);
           assert.ok(k.fontSize >= 12, `key ${k.key}'s text is ${k.fontSize} px`);
           assert.ok(k.label && k.label.length > 0, `key ${k.key} has a name`);
           assert.ok(k.box.top >= layout.screen.bottom || k.box.left >= layout.screen.right,
                     `key ${k.key} is clear of the screen`);
           assert.ok(k.box.top >= layout.bar.bottom, `key ${k.key} is clear of the bar`);
         }
         // Rows of keys: none holds a key alone.
         const rows = new Map();
         for (const k of layout.keys) {
           const top = Math.round(k.box.top);
           rows.set(top, [...(rows.get(top) || []), k.key]);
         }
         for (const [top, row] of rows) assert.ok(row.length > 1, `a key alone at ${top}: ${row}`);
         const at = (key) => layout.keys.find((k) => k.key === key).box;
         assert.ok(gapBetween(at('Pause'), at('Enter')) >= 88,
                   `Break is ${gapBetween(at('Pause'), at('Enter'))} px from Enter`);
         assert.ok(layout.page.scrollWidth <= layout.page.width &&
                   layout.page.scrollHeight <= layout.page.height, 'nothing runs off the page');
         assert.ok(layout.bar.right <= device.width, 'the bar wraps');
         assert.ok(layout.screen.right <= device.width && layout.screen.bottom <= device.height,
                   'the screen fits');
         const sideways = device.width > device.height;
         if (sideways) {
           assert.ok(layout.keys.every((k) => k.box.left >= layout.screen.right),
                     'held sideways, the keys are beside the screen');
         }
         // The screen's text rows (30 of them) at least 12 px tall, held sideways
         // too; upright the screen takes the page's width.
         assert.ok(layout.screen.height / 30 >= 12 || (!sideways && layout.screen.width >= device.width * 0.95),
                   `the screen is ${layout.screen.width}x${layout.screen.height}`);

         // The help opens and closes by touch, and closes by Esc.
         for (const close of [() => page.tap('#help-close'), () => page.keyboard.press('Escape')]) {
           await page.tap('#help-button');
           assert.ok(await page.isVisible('#help-text'), 'the help is open');
           await close();
           assert.ok(await page.isHidden('#help-text'), 'the help is closed');
         }
         // Esc closed the help and typed nothing: the first prompt's picture stays.
         assert.equal((await settled(page, 1)).prompts, 1);
         assert.deepEqual(page.failures, []);
         await page.context().close();
       });
}

for (const device of [devices[0], devices[3]]) {
  test(`on ${device.name} (${device.width}x${device.height}) the worked example is changed and saved by taps`,
       async () => {
         const keys = '60\r' + enters(8) + '\r\r' + '2.5\b\r' + enters(8) + '1\r1\r';
         const expected = runDesktop(exampleDesign, keys);
         assert.equal(expected.status, 0);
         const page = await openPage(shared, null, touchDevice(device));
         const state = await typeAndCompare(page, keys, expected.snapshots, 0, taps);
         assert.equal(state.state, 'ended');
         assert.equal(state.prompts, expected.snapshots.length);
         assert.deepEqual(await downloadDesign(page), expected.design, 'saved by taps');
         assert.deepEqual(page.failures, []);
         await page.context().close();
       });
}

test('a page with a keyboard and room shows no on-screen keys', async () => {
  const page = await openPage(shared);
  await settled(page, 1);
  assert.ok(await page.isHidden('#keys'));
  await page.context().close();
});

test('the on-screen Break asks once, then ends the program as Ctrl+C does; Enter then starts again',
     async () => {
       const expected = runDesktop(exampleDesign, '34\x03');
       const page = await openPage(shared, null, touchDevice(devices[0]));
       await settled(page, 1);
       const breakKey = '#keys button[data-key="Pause"]';
       await page.tap('#keys button[data-key="3"]');
       // The first tap asks; another key goes on, with nothing lost.
       await page.tap(breakKey);
       assert.equal(await page.textContent(breakKey), 'End run?');
       assert.match(await page.textContent('#notice'), /^Break ends the run/);
       await page.tap('#keys button[data-key="4"]');
       let state = await settled(page, 1);
       assert.equal(state.state, 'waiting');
       assert.equal(await page.textContent(breakKey), 'Break');
       assert.equal(await page.textContent('#notice'), '');
       assert.ok((await screenRows(page)).some((row) => /to change: 34\??$/.test(row)),
                 'both digits typed');
       // Asked and answered: the run ends.
       await page.tap(breakKey);
       await page.tap(breakKey);
       // With the keyboard (not a file) as its input, the program shows the break
       // and waits for a key before it ends.
       state = await settled(page, 1);
       assert.equal(state.state, 'waiting');
       assert.equal(state.prompts, expected.snapshots.length);
       const rows = await screenRows(page);
       assert.ok(rows.some((row) => row.includes('*Break*')), `the break is shown:\n${rows.join('\n')}`);
       await page.tap('#keys button[data-key="Enter"]');
       state = await settled(page, 1);
       assert.equal(state.state, 'ended');
       assert.equal(await page.evaluate(() => window.vortell.exitStatus), expected.status);
       // After the end the on-screen Enter is Start again's.
       await page.tap('#keys button[data-key="Enter"]');
       state = await settled(page, 1);
       assert.equal(state.state, 'waiting');
       await assertPromptPicture(page, expected.snapshots, 1);
       assert.deepEqual(page.failures, []);
       await page.context().close();
     });
