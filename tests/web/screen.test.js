// What the weaver sees and hears of the screen: text screens in the
// program's glyphs on the canvas (so a picture saves them), a word in the bar
// at the end, the screen's rows as text for screen readers at every key
// wait, and the page's title and help.
'use strict';

const fs = require('node:fs');
const { assert, decodePng, exampleDesign, pictureDifference, runDesktop,
        withLine } = require('./support');
const { assertPromptPicture, openPage, pixels, screenRows, settled, test,
        useBrowser } = require('./browser');

const shared = useBrowser();

test('a picture of a text screen saves the message the canvas shows', async () => {
  const design = withLine(exampleDesign, 13, ' 20 , 30 , 49 ');
  const page = await openPage(shared, design);
  assert.equal((await settled(page, 1)).state, 'ended');
  assert.equal(await page.textContent('#notice'),
               'The planner has ended: the segment sizes do not add up to 100; correct them in ' +
               'the file (Segments do not total 100:  correct input file (vortell.txt)). Start ' +
               'again (Enter) plans the design kept in this browser.');
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#picture')]);
  assert.match(download.suggestedFilename(), /^vortell-\d{8}-\d{6}\.png$/);
  const picture = decodePng(fs.readFileSync(await download.path()));
  assert.equal(pictureDifference(picture.rgba, await pixels(page, 'live')), null,
               'the picture is the canvas');
  assert.equal((await screenRows(page))[0],
               'Segments do not total 100:  correct input file (vortell.txt)');
  await page.context().close();
});

// The live region's rows as text, without the empty rows at the bottom.
async function liveRows(page) {
  const rows = await page.$$eval('#screen-text > div', (all) => all.map((row) => row.textContent));
  while (rows.length > 0 && rows[rows.length - 1] === '') rows.pop();
  return rows;
}

// Counts the live region's rows written from now on (for `changedRows`).
function watchRows(page) {
  return page.evaluate(() => {
    window.rowsWritten = new Set();
    const rows = [...document.querySelectorAll('#screen-text > div')];
    new MutationObserver((records) => {
      for (const record of records) {
        const row = rows.indexOf(record.target.nodeType === 1 ? record.target : record.target.parentNode);
        if (row >= 0) window.rowsWritten.add(row + 1);
      }
    }).observe(document.getElementById('screen-text'), { childList: true, characterData: true, subtree: true });
  });
}
const rowsWritten = (page) => page.evaluate(() => [...window.rowsWritten].sort((a, b) => a - b));

test('the screen\'s rows are text for screen readers: only changed rows are written, colours named',
     async () => {
       const page = await openPage(shared);
       await settled(page, 1);
       assert.equal(await page.getAttribute('#screen-text', 'aria-live'), 'polite');
       const rowsText = async () => {
         // The cursor's cell is no character.
         const rows = (await screenRows(page)).map((row) => row.replace(/\?$/, '').trimEnd());
         while (rows.length > 0 && rows[rows.length - 1] === '') rows.pop();
         return rows;
       };
       assert.deepEqual(await liveRows(page), await rowsText());
       assert.ok((await liveRows(page)).some((row) => row.includes('Width of rug is now 30 inches')));
       // A key writes only the row it changed.
       await watchRows(page);
       await page.keyboard.type('4');
       await settled(page, 1);
       const typedRow = (await liveRows(page)).findIndex((row) => /to change: 4$/.test(row)) + 1;
       assert.ok(typedRow > 0, 'the typed key is read');
       assert.deepEqual(await rowsWritten(page), [typedRow]);
       await page.keyboard.press('Backspace');
       await page.keyboard.press('Enter');
       await settled(page, 2);
       assert.deepEqual(await liveRows(page), await rowsText());
       assert.ok((await liveRows(page)).some((row) => row.includes('Length of rug is now 48 inches')));
       // The colour screen's numbers are read with their colours' names.
       for (let prompt = 3; prompt <= 8; ++prompt) {
         await page.keyboard.press('Enter');
         await settled(page, prompt);
       }
       const palette = (await liveRows(page)).find((row) => row.includes('1 blue'));
       assert.equal(palette?.replace(/ +/g, ' ').trim(),
                    '1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey, 8 dark grey, ' +
                    '9 light blue, 10 light green, 11 light cyan, 12 light red, 13 light magenta, ' +
                    '14 yellow, 15 white');
       assert.ok((await liveRows(page)).some((row) => /Colors for the 3 segments are now: 1 +4 +14$/.test(row)));
       await page.context().close();
     });

test('the page has a title and a help that says what it does, its keys and where the design is',
     async () => {
       const page = await openPage(shared);
       await settled(page, 1);
       assert.match(await page.title(), /Vortell/);
       await page.click('#help-button');
       const help = await page.textContent('#help-text');
       for (const words of ['plans a weft-faced rag rug', 'F10', 'Alt+T', 'Esc', 'kept in this browser',
                            'without a network']) {
         assert.ok(help.includes(words), `the help says "${words}"`);
       }
       assert.ok(await page.isVisible('#help-text'));
       await page.context().close();
     });

test('the screen fills the largest 4:3 room the window allows, sharp, and full screen on request',
     async () => {
       for (const [width, height, scale] of [[1920, 960, 1], [1366, 657, 1.25], [1000, 1000, 2]]) {
         const page = await openPage(shared, null, { viewport: { width, height },
                                                     deviceScaleFactor: scale });
         await settled(page, 1);
         const fit = await page.evaluate(() => {
           const screen = document.getElementById('screen').getBoundingClientRect();
           const stage = document.getElementById('stage').getBoundingClientRect();
           return { screen: { width: screen.width, height: screen.height },
                    stage: { width: stage.width, height: stage.height },
                    rendering: getComputedStyle(document.getElementById('screen')).imageRendering };
         });
         const { screen, stage } = fit;
         const what = `${width}x${height} at ${scale}: ${screen.width}x${screen.height} in ${stage.width}x${stage.height}`;
         assert.ok(Math.abs(screen.width * 3 - screen.height * 4) < 0.2, `4:3 ${what}`);
         assert.ok(screen.width <= stage.width && screen.height <= stage.height, `inside ${what}`);
         // Within one step of 4 device pixels of the room's limit.
         const slack = 4 / scale + 0.01;
         assert.ok(stage.width - screen.width < slack || stage.height - screen.height < slack * 0.75,
                   `as large as the room ${what}`);
         assert.equal(fit.rendering, 'pixelated', 'nearest-neighbour scaling');
         if (width === 1920) {
           assert.ok(screen.width * screen.height > 0.55 * width * height, `most of the window ${what}`);
           await page.click('#full-screen');
           await page.waitForFunction(() => document.fullscreenElement !== null);
           assert.equal(await page.textContent('#full-screen'), 'Leave full screen');
           assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
         }
         await page.context().close();
       }
     });

test('the browser keeps its own keys; printed, the page is the screen alone', async () => {
  const page = await openPage(shared);
  await settled(page, 1);
  const taken = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const keys = [['F5', 'F5', false], ['F11', 'F11', false], ['p', 'KeyP', true], ['s', 'KeyS', true],
                  ['f', 'KeyF', true], ['w', 'KeyW', true], ['+', 'Equal', true], ['-', 'Minus', true],
                  ['0', 'Digit0', true]];
    return keys.map(([key, code, ctrlKey]) => {
      const event = new KeyboardEvent('keydown', { key, code, ctrlKey, bubbles: true, cancelable: true });
      canvas.dispatchEvent(event);
      return [key, event.defaultPrevented];
    }).filter(([, prevented]) => prevented).map(([key]) => key);
  });
  assert.deepEqual(taken, [], 'none taken by the page');
  // Nor did any reach the program: Enter keeps the value as it stood.
  await page.keyboard.press('Enter');
  await settled(page, 2);
  await assertPromptPicture(page, runDesktop(exampleDesign, '\r').snapshots, 2);
  await page.emulateMedia({ media: 'print' });
  const printed = await page.evaluate(() => ({
    bar: getComputedStyle(document.getElementById('bar')).display,
    screen: document.getElementById('screen').getBoundingClientRect().width,
    page: document.documentElement.clientWidth,
  }));
  assert.equal(printed.bar, 'none');
  assert.ok(printed.screen > printed.page * 0.9, `the screen across the page: ${printed.screen}`);
  await page.context().close();
});
