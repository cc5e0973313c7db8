// The plan sheet's settings the page keeps in the browser: checked by the
// program's own reader of vortell-sheet.txt (a refused text says the
// reader's line-numbered message and is not kept), kept over a reload, and
// honoured by the page's sheet as the desktop program's sheet honours the
// same file, the page's paper choice standing over their paper.
'use strict';

const fs = require('node:fs');
const { assert, desktopSettingsRefusal, desktopSheet, exampleDesign, readPdf,
        runDesktop } = require('./support');
const { enters, openPage, settled, test, typeAndCompare, useBrowser } = require('./browser');

const shared = useBrowser();

// The texts of a page with every run of blanks and line ends as one blank.
const squeezed = (text) => text.replace(/\s+/g, ' ').trim();

const kept = (page) => page.evaluate(() => localStorage.getItem('vortell-sheet.txt'));
const isOpen = (page) => page.evaluate(() => document.getElementById('settings').open);

// Opens the settings, puts text in them and presses Save; resolves to what
// the bar then says.
async function saveSettings(page, text) {
  if (!(await isOpen(page))) await page.click('#settings-button');
  await page.fill('#settings-text', text);
  await page.evaluate(() => { document.getElementById('notice').textContent = ''; });
  await page.click('#settings-save');
  await page.waitForFunction(() => document.getElementById('notice').textContent !== '');
  return page.textContent('#notice');
}

test('refused settings say the reader\'s line and are not kept; kept ones outlive a reload and make the sheet',
     async () => {
       const page = await openPage(shared);
       await settled(page, 1);
       assert.equal(await kept(page), null, 'a first visit keeps no settings');
       assert.match(await page.inputValue('#settings-text'), /^# The plan sheet's settings/,
                    'the settings start as notes to take the # from');

       // Each refused text: the desktop reader's own message, nothing kept,
       // the text left to be put right.
       const good = 'colour 4 = red flannel, 54 in, 1 yd on hand\nsett = 12\nrugs on the warp = 2\n' +
                    'fringe = 6 in\npaper = letter\n';
       for (const refused of ['paper = a4\nsett = twelve\n', '# mine\n\nwarp = 12\n',
                              'colour 16 = old jeans\n', 'sett = 12\nsett = 10\n',
                              'hem = 2 in\nfringe = 6 in\n']) {
         const why = desktopSettingsRefusal(refused);
         assert.match(why, /^line \d+: /);
         const said = `The sheet settings are not kept: ${why}. The settings kept before stay.`;
         assert.equal(await saveSettings(page, refused), said);
         assert.equal(await page.textContent('#settings-why'), said, 'said beside the text too');
         assert.equal(await kept(page), null, `"${refused}" is not kept`);
         assert.ok(await isOpen(page), 'the settings stay open to be put right');
         assert.equal(await page.inputValue('#settings-text'), refused);
       }

       assert.equal(await saveSettings(page, good),
                    'Sheet settings saved in this browser: the next sheet uses them.');
       assert.equal(await kept(page), good);
       assert.ok(!(await isOpen(page)), 'the settings close once kept');
       // A refused text after them leaves them as they were.
       await saveSettings(page, 'sett = 12 per yard\n');
       assert.equal(await kept(page), good, 'the settings kept before stay');

       await page.reload();
       await settled(page, 1);
       assert.equal(await page.inputValue('#settings-text'), good, 'the settings outlive a reload');

       // The screens are the desktop's, bit for bit, with settings or without.
       const keys = enters(9);
       const expected = runDesktop(exampleDesign, keys + '1\r1\r');
       assert.equal(expected.status, 0);
       await page.focus('#screen');
       const state = await typeAndCompare(page, keys, expected.snapshots);
       await page.selectOption('#paper', 'a4');
       await page.focus('#screen');
       const [download] = await Promise.all([page.waitForEvent('download'),
                                             page.keyboard.press('F9')]);
       await settled(page, state.prompts);
       assert.match(await page.textContent('#notice'), /^sheet saved: vortell-sheet-\d{8}-\d{6}\.pdf$/);
       const read = readPdf(fs.readFileSync(await download.path()));
       assert.equal(read.errors, '');
       assert.equal(read.pageSize, '595.276 x 841.89 pts (A4)', 'the paper chosen stands over theirs');
       const first = squeezed(read.pages[0]);
       for (const line of ['30 red flannel (4)',
                           'Settings: the page\'s sheet settings (colour 4, sett, rugs on the warp, ' +
                               'fringe and paper); the page\'s paper stands over the settings\'.',
                           'Short of fabric: 4 red: red flannel']) {
         assert.ok(first.includes(line), `page 1 says "${line}"`);
       }
       const all = squeezed(read.pages.join(' '));
       assert.ok(all.includes('The warp'), 'the sheet has the warp');

       // Every page as the desktop program's sheet with the same file and
       // the same paper reads, but for the design file, the day and the
       // sentence on the settings.
       const desktop = readPdf(desktopSheet(exampleDesign, 'a4', good));
       const origin = /Design file \S+, sheet made \d{4}-\d{2}-\d{2}/;
       const settingsUsed = /Settings: .*?\. (?=[A-Z])/;
       assert.equal(read.pages.length, desktop.pages.length, 'as many pages as the desktop sheet');
       read.pages.forEach((text, i) => {
         assert.equal(squeezed(text.replace(origin, '')).replace(settingsUsed, ''),
                      squeezed(desktop.pages[i].replace(origin, '')).replace(settingsUsed, ''),
                      `page ${i + 1} as on the desktop`);
       });
       assert.deepEqual(page.failures, []);
       await page.context().close();
     });

test('settings saved while the plan is on the screen make its next sheet', async () => {
  const page = await openPage(shared);
  await settled(page, 1);
  const keys = enters(9);
  const expected = runDesktop(exampleDesign, keys + '1\r1\r');
  const state = await typeAndCompare(page, keys, expected.snapshots);
  assert.equal(await saveSettings(page, 'colour 1 = old jeans\nsett = 5 per cm\n'),
               'Sheet settings saved in this browser: the next sheet uses them.');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen',
               'the keyboard goes back to the screen');
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#sheet')]);
  await settled(page, state.prompts);
  const read = readPdf(fs.readFileSync(await download.path()));
  const all = squeezed(read.pages.join(' '));
  assert.ok(all.includes('20 old jeans (1)'), 'the sheet names the fabric');
  assert.ok(all.includes('The warp'), 'the sheet has the warp');
  assert.deepEqual(page.failures, []);
  await page.context().close();
});

test('settings the browser has no room for are said so, and the settings kept before stay', async () => {
  const page = await openPage(shared);
  await settled(page, 1);
  const before = 'sett = 12\n';
  assert.equal(await saveSettings(page, before),
               'Sheet settings saved in this browser: the next sheet uses them.');
  // The browser's storage full from here on.
  await page.evaluate(() => {
    Storage.prototype.setItem = () => {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    };
  });
  const said = await saveSettings(page, 'colour 1 = old jeans\nsett = 10\n');
  assert.match(said, new RegExp('^The sheet settings are not kept: this browser has no room for ' +
                                'sheet settings of 1 KB \\(.*\\)\\. The settings kept before stay\\.$'));
  assert.ok(await isOpen(page), 'the settings stay open, their text with them');
  assert.equal(await page.inputValue('#settings-text'), 'colour 1 = old jeans\nsett = 10\n');
  assert.equal(await kept(page), before);
  await page.reload();
  await settled(page, 1);
  assert.equal(await page.inputValue('#settings-text'), before, 'the settings kept before, after a reload');
  assert.deepEqual(page.failures, []);
  await page.context().close();
});
