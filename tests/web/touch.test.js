// The page on a phone and a tablet (touch, no keyboard): on-screen keys big
// enough for a finger and named for screen readers, the screen as wide as
// the page, the bar wrapped onto the screen; a design changed and saved by
// taps alone, every prompt as the desktop program draws it.
'use strict';

const { assert, exampleDesign, runDesktop } = require('./support');
const { downloadDesign, enters, openPage, screenRows, settled, taps, test, typeAndCompare,
        useBrowser } = require('./browser');

const shared = useBrowser();

const devices = [
  { name: 'a phone', width: 390, height: 844 },
  { name: 'a tablet', width: 820, height: 1180 },
];
for (const device of devices) {
  test(`on ${device.name} (${device.width}x${device.height}) the worked example is changed and saved by taps`,
       async () => {
         const keys = '60\r' + enters(8) + '\r\r' + '2.5\b\r' + enters(8) + '1\r1\r';
         const expected = runDesktop(exampleDesign, keys);
         assert.equal(expected.status, 0);
         const page = await openPage(shared, null, {
           viewport: { width: device.width, height: device.height }, deviceScaleFactor: 3,
           isMobile: true, hasTouch: true,
         });
         await settled(page, 1);
         const layout = await page.evaluate(() => {
           const box = (e) => e.getBoundingClientRect();
           return {
             keys: [...document.querySelectorAll('#keys button')].map((b) => ({
               key: b.dataset.key, label: b.getAttribute('aria-label'),
               width: box(b).width, height: box(b).height })),
             screen: box(document.getElementById('screen')),
             bar: box(document.getElementById('bar')),
             page: { width: document.documentElement.clientWidth,
                     scroll: document.documentElement.scrollWidth },
           };
         });
         const wanted = ['0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '.', '-', 'E', 'Backspace',
                         'Enter', 'Escape', 'ArrowLeft', 'ArrowRight', 'Home', 'End', 'Delete',
                         'Insert', 'Pause'];
         assert.deepEqual(layout.keys.map((k) => k.key).sort(), [...wanted].sort());
         for (const k of layout.keys) {
           assert.ok(k.width >= 44 && k.height >= 44, `key ${k.key} is ${k.width}x${k.height}`);
           assert.ok(k.label && k.label.length > 0, `key ${k.key} has a name`);
         }
         assert.ok(layout.page.scroll <= layout.page.width, 'nothing runs off the page');
         assert.ok(layout.bar.right <= device.width, 'the bar wraps');
         assert.ok(layout.screen.right <= device.width, 'the screen fits the width');
         assert.ok(layout.screen.width >= Math.min(640, device.width * 0.95),
                   `the screen is ${layout.screen.width} px wide`);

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

test('the on-screen Break key ends the program as Ctrl+C does on the desktop', async () => {
  const expected = runDesktop(exampleDesign, '3\x03');
  const page = await openPage(shared, null, {
    viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true,
  });
  await settled(page, 1);
  await page.tap('#keys button[data-key="3"]');
  await page.tap('#keys button[data-key="Pause"]');
  // With the keyboard (not a file) as its input, the program shows the break
  // and waits for a key before it ends.
  let state = await settled(page, 1);
  assert.equal(state.state, 'waiting');
  assert.equal(state.prompts, expected.snapshots.length);
  const rows = await screenRows(page);
  assert.ok(rows.some((row) => row.includes('*Break*')), `the break is shown:\n${rows.join('\n')}`);
  await page.tap('#keys button[data-key="Enter"]');
  state = await settled(page, 1);
  assert.equal(state.state, 'ended');
  assert.equal(await page.evaluate(() => window.vortell.exitStatus), expected.status);
  assert.deepEqual(page.failures, []);
  await page.context().close();
});
