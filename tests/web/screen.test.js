// What the weaver sees and hears of the screen: text screens in the
// program's glyphs on the canvas (so a picture saves them), a word in the bar
// at the end, the screen's rows as text for screen readers at every key
// wait, and the page's title and help.
'use strict';

const fs = require('node:fs');
const { assert, decodePng, exampleDesign, pictureDifference, withLine } = require('./support');
const { openPage, pixels, screenRows, settled, test, useBrowser } = require('./browser');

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

test('the screen\'s rows are text for screen readers, updated at every key wait', async () => {
  const page = await openPage(shared);
  await settled(page, 1);
  assert.equal(await page.getAttribute('#screen-text', 'aria-live'), 'polite');
  const mirror = () => page.textContent('#screen-text');
  const rowsText = async () => {
    // The cursor's cell is no character.
    const rows = (await screenRows(page)).map((row) => row.replace(/\?$/, '').trimEnd());
    while (rows.length > 0 && rows[rows.length - 1] === '') rows.pop();
    return rows.join('\n');
  };
  assert.equal(await mirror(), await rowsText());
  assert.match(await mirror(), /Width of rug is now 30 inches/);
  await page.keyboard.type('4');
  await settled(page, 1);
  assert.match(await mirror(), /to change: 4$/, 'the typed key is read');
  await page.keyboard.press('Enter');
  await settled(page, 2);
  assert.equal(await mirror(), await rowsText());
  assert.match(await mirror(), /Length of rug is now 48 inches/);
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
