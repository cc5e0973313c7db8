// Vortell's web page typed through in a real browser. At every prompt the
// canvas must show, bit for bit, what the desktop program's snapshot shows
// for the same keys; the design file the page keeps must be byte for byte the
// one the desktop program writes, and must outlive a reload.
'use strict';

const { describe } = require('node:test');
const fs = require('node:fs');
const { assert, desktopSheet, exampleDesign, ownDesign, pictureDifference, readPdf, runDesktop,
        withLine } = require('./support');
const { assertPromptPicture, downloadDesign, enters, openPage: openIn, pixels, screenRows, settled,
        test, typeAndCompare, useBrowser } = require('./browser');

const shared = useBrowser();
const openPage = (design = null) => openIn(shared, design);

describe('the page shows what the desktop program shows', () => {
  const sessions = [
    { name: 'the worked example, every screen kept', keys: enters(9) + '1\r1\r' },
    { name: 'the example saved as it is', keys: enters(9) + '\r1\r' },
    { name: 'a changed width, saved and read back by the next run',
      keys: '60\r' + enters(8) + '\r\r' + enters(9) + '1\r1\r' },
    { name: 'a new count with sizes that do not total 100, then sizes and colours',
      keys: enters(5) + '2\r40\r50\r\r40\r60\r2\r12\r\r1\r1\r' },
    { name: 'refused entries: text, a number too large, a second number',
      keys: 'abc\r1E39\r1,2\r' + enters(9) + '1\r1\r' },
    { name: 'the line editor: Backspace, Esc, Home and insert',
      keys: '3\b4\x1b25\r' + enters(8) + '1\r1\r' },
  ];
  for (const session of sessions) {
    test(session.name, async () => {
      const expected = runDesktop(exampleDesign, session.keys);
      assert.equal(expected.status, 0, 'the desktop program ends normally');
      const page = await openPage();
      const state = await typeAndCompare(page, session.keys, expected.snapshots);
      assert.equal(state.state, 'ended');
      assert.equal(state.prompts, expected.snapshots.length, 'as many prompts as the desktop');
      assert.equal(await page.evaluate(() => window.vortell.exitStatus), 0);
      assert.ok(await page.isVisible('#start-again'), 'the page offers to start again');
      assert.deepEqual(await downloadDesign(page), expected.design, 'the design file, byte for byte');
      assert.deepEqual(page.failures, []);
      await page.context().close();
    });
  }
});

test('the unseen warm-up run ends, leaving the designs, the bar and the weaver\'s run as they were',
     async () => {
       const keys = enters(9) + '1\r1\r';
       const expected = runDesktop(exampleDesign, keys);
       const page = await openPage();
       const downloads = [];
       page.on('download', (download) => downloads.push(download.suggestedFilename()));
       // Past the first screen the page warms the program up, its unseen run
       // among it.
       let state = await typeAndCompare(page, keys.slice(0, 1), expected.snapshots);
       const kept = () => page.evaluate(() => ({
         stored: Object.entries(localStorage).sort(),
         bar: document.getElementById('notice').textContent,
         sheet: document.getElementById('sheet').disabled,
       }));
       const before = await kept();
       await page.evaluate(() => window.vortell.rehearsed());
       assert.deepEqual(await kept(), before);
       assert.equal(await page.evaluate(() => window.vortell.prompts), state.prompts);
       state = await typeAndCompare(page, keys.slice(1), expected.snapshots, 0);
       assert.equal(state.state, 'ended');
       assert.equal(state.prompts, expected.snapshots.length);
       assert.deepEqual(downloads, []);
       assert.deepEqual(page.failures, []);
       await page.context().close();
     });

test('a fatal report (picks per inch 0) waits for a key, then the page offers to start again',
     async () => {
       const design = withLine(exampleDesign, 5, ' 0 ');
       const keys = enters(9);
       const expected = runDesktop(design, keys);
       assert.equal(expected.status, 255);
       const report = expected.output.trim();
       assert.match(report, /^Division by zero in module VORTELL {2}at address [0-9A-F]{4}:[0-9A-F]{4}$/);

       const page = await openPage(design);
       let state = await typeAndCompare(page, enters(8), expected.snapshots);
       // ENTER on the increment screen plans the rug: the report and its key
       // prompt follow, with no new prompt of a line.
       await page.keyboard.press('Enter');
       state = await settled(page, 0);
       assert.equal(state.state, 'waiting', 'the key prompt waits');
       assert.equal(state.prompts, expected.snapshots.length);
       const rows = await screenRows(page);
       const at = rows.indexOf(report);
       assert.ok(at >= 0, `the report is on the screen:\n${rows.join('\n')}`);
       assert.equal(rows[at + 2], 'Hit any key to return to system');

       await page.keyboard.type('x');
       state = await settled(page, 0);
       assert.equal(state.state, 'ended');
       assert.equal(await page.evaluate(() => window.vortell.exitStatus), 255);
       assert.deepEqual((await screenRows(page)).filter((row) => row !== ''), [],
                        'the display is back to the text screen, empty');
       assert.equal(await page.textContent('#notice'),
                    'The planner has ended: the plan divides by zero; check that the picks per ' +
                    'inch and the rug\'s length are not 0 (Division by zero). Start again (Enter) ' +
                    'plans the design kept in this browser.');
       assert.ok(await page.isVisible('#start-again'));

       await page.click('#start-again');
       state = await settled(page, 1);
       assert.equal(state.state, 'waiting');
       await assertPromptPicture(page, expected.snapshots, 1);
       assert.deepEqual(page.failures, []);
       await page.context().close();
     });

test('sizes in the file that do not total 100 end the first run on the text screen', async () => {
  const design = withLine(exampleDesign, 13, ' 20 , 30 , 49 ');
  const expected = runDesktop(design, '');
  assert.equal(expected.status, 1, 'a refused design ends with the status of a failure');
  assert.equal(expected.snapshots.length, 0);
  const page = await openPage(design);
  const state = await settled(page, 1);
  assert.equal(state.state, 'ended');
  assert.equal(await page.evaluate(() => window.vortell.exitStatus), 1);
  // The text screen is drawn in the program's glyphs, on the canvas.
  const rows = await screenRows(page);
  assert.equal(rows[0], 'Segments do not total 100:  correct input file (vortell.txt)');
  assert.deepEqual(rows.slice(1).filter((row) => row !== ''), []);
  assert.ok(expected.output.includes(rows[0]), 'the desktop printed it too');
  assert.equal(await page.textContent('#screen-text > div:first-child'), rows[0],
               'and the screen readers read it');
  assert.equal(await page.textContent('#screen-text'), rows[0], 'alone');
  await page.context().close();
});

test('a design opened from the disk starts a run with it, is saved, downloaded and kept across a reload',
     async () => {
       const keys = '45\r' + enters(8) + '\r1\r';
       const expected = runDesktop(ownDesign, keys);
       assert.equal(expected.status, 0);
       assert.notDeepEqual(expected.design, ownDesign, 'the save changed the file');

       const page = await openPage();
       await settled(page, 1);
       await page.keyboard.type('33');
       await page.setInputFiles('#design-file',
                                { name: 'mine.txt', mimeType: 'text/plain', buffer: ownDesign });
       // The run under way ends; a new one reads the opened design.
       let state = await settled(page, 1);
       assert.equal(state.prompts, 1);
       assert.equal(await page.textContent('#notice'), 'Opened mine.txt.');
       await assertPromptPicture(page, expected.snapshots, 1);
       assert.deepEqual(await downloadDesign(page), ownDesign, 'the opened file replaces the design');
       await page.focus('#screen');
       state = await typeAndCompare(page, keys, expected.snapshots);
       assert.equal(state.state, 'ended');
       assert.equal(state.prompts, expected.snapshots.length);
       assert.deepEqual(await downloadDesign(page), expected.design, 'saved as the desktop saves');

       const next = runDesktop(expected.design, '');
       await page.reload();
       state = await settled(page, 1);
       assert.equal(state.state, 'waiting');
       await assertPromptPicture(page, next.snapshots, 1);
       assert.deepEqual(await downloadDesign(page), expected.design, 'kept across the reload');
       assert.deepEqual(page.failures, []);
       await page.context().close();
     });

// The texts of a page with every run of blanks and line ends as one blank.
const squeezed = (text) => text.replace(/\s+/g, ' ').trim();

test('the Plan sheet button and F9 download the sheet of the plan on the screen', async () => {
  const keys = enters(9) + '1\r1\r';
  const expected = runDesktop(exampleDesign, keys);
  assert.equal(expected.status, 0);
  const page = await openPage();
  await page.selectOption('#paper', 'a4');

  // No plan on the screen while the design is edited.
  let state = await settled(page, 1);
  for (let screen = 1; screen <= 9; ++screen) {
    assert.ok(await page.isDisabled('#sheet'), `no sheet at editing prompt ${screen}`);
    await page.keyboard.press('Enter');
    state = await settled(page, screen + 1);
  }
  await assertPromptPicture(page, expected.snapshots, state.prompts);
  assert.ok(await page.isEnabled('#sheet'), 'the sheet at the save prompt');

  const takeSheet = async (how) => {
    const before = await pixels(page, 'live');
    const [download] = await Promise.all([page.waitForEvent('download'), how()]);
    await settled(page, state.prompts);
    const name = download.suggestedFilename();
    assert.match(name, /^vortell-sheet-\d{8}-\d{6}\.pdf$/);
    assert.equal(await page.textContent('#notice'), `sheet saved: ${name}`);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen',
                 'the keyboard stays with the screen');
    // The prompt goes on as before, the screen unchanged bit for bit.
    assert.equal(pictureDifference(await pixels(page, 'live'), before), null);
    assert.equal(state.prompts, (await settled(page, 0)).prompts, 'no new prompt');
    return fs.readFileSync(await download.path());
  };
  const sheet = await takeSheet(() => page.click('#sheet'));
  assert.equal(sheet.subarray(0, 5).toString('latin1'), '%PDF-');
  const read = readPdf(sheet);
  assert.equal(read.errors, '', 'poppler reads the file without complaint');
  assert.equal(read.pageSize, '595.276 x 841.89 pts (A4)');
  const all = squeezed(read.pages.join(' '));
  for (const line of ['256 strips: strip 1 is 45 in (114.3 cm), strip 256 is 68 in (172.6 cm)',
                      'torn across fabric 44 in (111.8 cm) wide',
                      'Strip 1 1. blue (1) 2. red (4) 3. yellow (14) 45 in 9 in 22.9 cm',
                      'Strip 256', 'from 34 in 86.3 cm']) {
    assert.ok(all.includes(line), `the sheet says "${line}"`);
  }
  // Every page reads as the desktop program's sheet of the same design
  // reads, but for the line of the head that names the design file (the
  // page's is vortell.txt, the desktop's in its folder) and the day.
  const origin = /Design file \S+, sheet made \d{4}-\d{2}-\d{2}/;
  // So does the sentence on the settings used: the page keeps no sheet
  // settings.
  const settings = /Settings: .*?\. (?=[A-Z])/;
  assert.ok(squeezed(read.pages[0]).includes(
                'Settings: the sheet\'s own, with the page\'s paper; the page keeps no sheet settings. '),
            'page 1 says the page keeps no sheet settings');
  const desktop = readPdf(desktopSheet(exampleDesign, 'a4'));
  assert.equal(read.pages.length, desktop.pages.length, 'as many pages as the desktop sheet');
  read.pages.forEach((text, i) => {
    assert.match(text, /Design file vortell\.txt, sheet made \d{4}-\d{2}-\d{2}/,
                 `page ${i + 1} names the design file`);
    assert.equal(squeezed(text.replace(origin, '')).replace(settings, ''),
                 squeezed(desktop.pages[i].replace(origin, '')).replace(settings, ''),
                 `page ${i + 1} as on the desktop`);
  });

  // F9 does as the button does; the paper is the one chosen.
  await page.selectOption('#paper', 'letter');
  const letter = readPdf(await takeSheet(() => page.keyboard.press('F9')));
  assert.equal(letter.pageSize, '612 x 792 pts (letter)');

  // The another-run prompt offers it still; the end takes it away.
  await page.keyboard.type('1');
  await page.keyboard.press('Enter');
  state = await settled(page, state.prompts + 1);
  await assertPromptPicture(page, expected.snapshots, state.prompts);
  assert.ok(await page.isEnabled('#sheet'), 'the sheet at the another-run prompt');
  await page.keyboard.type('1');
  await page.keyboard.press('Enter');
  state = await settled(page, state.prompts);
  assert.equal(state.state, 'ended');
  assert.ok(await page.isDisabled('#sheet'), 'no sheet once the program has ended');
  assert.deepEqual(page.failures, []);
  await page.context().close();
});
