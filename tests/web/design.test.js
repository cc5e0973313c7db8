// The design the page keeps: replaced only by a design the program accepts
// (an opened file checked by the program's own load, or a save), back to
// the example on request, shared by the page's tabs with the last save
// winning, and opened files starting a run of their own.
'use strict';

const { desktopExplanation, exampleDesign, ownDesign, runDesktop, assert, withLine } = require('./support');
const { assertPromptPicture, downloadDesign, enters, openPage, openPageIn, settled, test,
        typeAndCompare, useBrowser } = require('./browser');

const shared = useBrowser();

async function openFile(page, name, buffer) {
  await page.setInputFiles('#design-file', { name, mimeType: 'text/plain', buffer });
}

// The bar's notice once it says what matches.
async function noticeMatching(page, pattern) {
  await page.waitForFunction((source) => new RegExp(source).test(
      document.getElementById('notice').textContent), pattern.source);
  return page.textContent('#notice');
}

const kNotKept = /^bad\.txt is not kept: (.*)\. The design kept in this browser stays\.$/;

test('a file no run could plan is not kept: the bar explains it as the command line does, the design stays',
     async () => {
       let noise = 7;
       const random = Buffer.alloc(3000);
       for (let i = 0; i < random.length; ++i) {
         noise = (noise * 1103515245 + 12345) >>> 0;
         random[i] = noise >>> 16;
       }
       const refused = [
         ['sizes totalling 90', withLine(exampleDesign, 13, ' 20 , 30 , 40 '),
          'the segment sizes do not add up to 100, they add up to 90; correct them in the file ' +
          '(Segments do not total 100:  correct input file (vortell.txt))'],
         ['3,000 random bytes', random, null],
         ['an empty file', Buffer.alloc(0),
          'the file ends before its 1st line; a design has 18 (Input past end of file)'],
         ['lines ending in LF alone', Buffer.from(exampleDesign.toString('latin1')
             .replace(/\r/g, ''), 'latin1'), null],
         // Read whole, yet a run could not plan with them.
         ['a ratio of 0', withLine(exampleDesign, 9, ' 0 '),
          'the rug needs more than 9999 strips; check the increment and the ratio (error before #22)'],
         ['an increment of -.3', withLine(exampleDesign, 17, '-.3 '), null],
         ['a width typed as text', withLine(exampleDesign, 1, ' wide '), null],
         ['picks per inch 0', withLine(exampleDesign, 5, ' 0 '), null],
       ];
       const page = await openPage(shared, ownDesign);
       const first = runDesktop(ownDesign, '');
       await settled(page, 1);
       for (const [what, bytes, explanation] of refused) {
         await openFile(page, 'bad.txt', bytes);
         const said = kNotKept.exec(await noticeMatching(page, /^bad\.txt is not kept: /));
         assert.ok(said, what);
         if (explanation !== null) assert.equal(said[1], explanation, what);
         assert.equal(said[1], desktopExplanation(bytes), `${what}: as the command line says it`);
         assert.deepEqual(await downloadDesign(page), ownDesign, `${what}: the design stays`);
         await page.evaluate(() => { document.getElementById('notice').textContent = ''; });
       }
       // The run under way goes on with the design it read.
       const state = await settled(page, 1);
       assert.equal(state.prompts, 1);
       await assertPromptPicture(page, first.snapshots, 1);
       await page.reload();
       await settled(page, 1);
       await assertPromptPicture(page, first.snapshots, 1);
       assert.deepEqual(page.failures, []);
       await page.context().close();
     });

test('a design too large for the browser\'s storage is not kept, said plainly; the design stays',
     async () => {
       // Plannable (the bytes after the 18th line are never read), but 8 MiB.
       const large = Buffer.concat([exampleDesign, Buffer.alloc(8 * 1024 * 1024, 0x20)]);
       const page = await openPage(shared, ownDesign);
       await settled(page, 1);
       await openFile(page, 'bad.txt', large);
       const said = kNotKept.exec(await noticeMatching(page, /^bad\.txt is not kept: /));
       assert.equal(said?.[1], 'this browser has no room for a design of 8.0 MB ' +
                               '(it keeps a few megabytes for a page)');
       assert.deepEqual(await downloadDesign(page), ownDesign, 'the design stays');
       assert.equal((await settled(page, 1)).prompts, 1, 'the run under way goes on');
       assert.deepEqual(page.failures, []);
       await page.context().close();
     });

test('a run that ends on a design it cannot plan leaves the plain words in the bar', async () => {
  // An increment of -.3 typed at its screen: the schedule passes 9999 strips,
  // and the message the screen shows is cleared by the end at once.
  const keys = enters(8) + '-.3\r';
  const expected = runDesktop(exampleDesign, keys);
  assert.equal(expected.status, 1, 'the desktop program ends on the refused design');
  const page = await openPage(shared);
  const state = await typeAndCompare(page, keys, expected.snapshots);
  assert.equal(state.state, 'ended');
  assert.equal(state.prompts, expected.snapshots.length);
  assert.equal(await page.textContent('#notice'),
               'The planner has ended: the rug needs more than 9999 strips; check the increment ' +
               'and the ratio (error before #22). Start again (Enter) plans the design kept in ' +
               'this browser.');
  assert.deepEqual(await downloadDesign(page), exampleDesign, 'the design kept stays');
  assert.deepEqual(page.failures, []);
  await page.context().close();
});

test('Back to the example restores the example design once the weaver confirms', async () => {
  const page = await openPage(shared, ownDesign);
  await settled(page, 1);
  const answers = [false, true];
  page.on('dialog', (dialog) => (answers.shift() ? dialog.accept() : dialog.dismiss()));
  await page.click('#designs-button');
  await page.click('#example');
  assert.deepEqual(await downloadDesign(page), ownDesign, 'dismissed: nothing changes');
  await page.click('#designs-button');
  await page.click('#example');
  assert.equal(await noticeMatching(page, /example/), 'The example design is back.');
  assert.deepEqual(await downloadDesign(page), exampleDesign);
  const state = await settled(page, 1);
  assert.equal(state.prompts, 1, 'a new run reads it');
  await assertPromptPicture(page, runDesktop(exampleDesign, '').snapshots, 1);
  await page.context().close();
});

test('in one tab a changed save is said to be saved, never to replace another tab\'s', async () => {
  const page = await openPage(shared);
  const first = '31\r' + enters(8) + '\r';
  const second = '32\r' + enters(8) + '\r';
  const expected = runDesktop(exampleDesign, first + '\r' + second + '1\r');
  let state = await typeAndCompare(page, first, expected.snapshots);
  assert.equal(await page.textContent('#notice'), 'Saved in this browser.');
  // The next run reads that save, and saves over it again.
  await page.keyboard.press('Enter');
  state = await settled(page, state.prompts + 1);
  state = await typeAndCompare(page, second, expected.snapshots, 0);
  assert.equal(state.prompts, expected.snapshots.length, 'at the second another-run prompt');
  assert.equal(await page.textContent('#notice'), 'Saved in this browser.');
  assert.deepEqual(await downloadDesign(page), expected.design);
  assert.deepEqual(page.failures, []);
  await page.context().close();
});

test('only saves store the design; the last save wins and the bar says what it replaced',
     async () => {
       const context = await shared.browser.newContext();
       const a = await openPageIn(context, null, shared.server.url);
       await settled(a, 1);
       const b = await openPageIn(context, null, shared.server.url);
       await settled(b, 1);
       // Tab A saves width 31.
       const saveA = '31\r' + enters(8) + '\r';
       const expectedA = runDesktop(exampleDesign, saveA + '1\r');
       await typeAndCompare(a, saveA, expectedA.snapshots);
       assert.deepEqual(await downloadDesign(a), expectedA.design);
       assert.equal(await noticeMatching(b, /another tab/),
                    'A design was saved in another tab: the next run reads it.');
       // An ENTER in tab B, which read width 30, writes nothing.
       await b.focus('#screen');
       await b.keyboard.press('Enter');
       await settled(b, 2);
       assert.deepEqual(await downloadDesign(b), expectedA.design, "tab B did not undo A's save");
       // B's own save wins, and says that it replaced A's.
       await b.focus('#screen');
       const expectedB = runDesktop(exampleDesign, enters(9) + '\r1\r');
       const state = await typeAndCompare(b, enters(8) + '\r', expectedB.snapshots, 0);
       assert.equal(state.state, 'waiting');
       assert.deepEqual(await downloadDesign(b), expectedB.design);
       assert.equal(await b.textContent('#notice'),
                    'Saved: this replaced a design saved in another tab since this run read it.');
       // A's next run reads B's save; saving it again replaces nothing that
       // run has not read.
       await a.focus('#screen');
       await a.keyboard.press('Enter');
       const next = expectedA.snapshots.length + 1;
       await settled(a, next);
       const again = runDesktop(expectedB.design, enters(9) + '\r1\r');
       await assertPromptPicture(a, again.snapshots, 1);
       await typeAndCompare(a, enters(10), again.snapshots, next - 1);
       assert.deepEqual(await downloadDesign(a), again.design);
       assert.doesNotMatch(await a.textContent('#notice'), /replaced/);
       await context.close();
     });

test('a design opened at the save prompt starts a run with it: ENTER there saves nothing over it',
     async () => {
       const page = await openPage(shared);
       const expected = runDesktop(exampleDesign, enters(9) + '1\r1\r');
       const state = await typeAndCompare(page, enters(9), expected.snapshots);
       assert.equal(state.prompts, 10, 'at the save prompt');
       await openFile(page, 'mine.txt', ownDesign);
       await settled(page, 1);
       await page.focus('#screen');
       await page.keyboard.press('Enter');
       await settled(page, 2);
       assert.equal((await settled(page, 0)).prompts, 2, 'a new run, at its second screen');
       await assertPromptPicture(page, runDesktop(ownDesign, '\r').snapshots, 2);
       assert.deepEqual(await downloadDesign(page), ownDesign, 'the opened design stays');
       assert.deepEqual(page.failures, []);
       await page.context().close();
     });
