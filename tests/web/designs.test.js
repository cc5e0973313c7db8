// More than one design in the browser: new from the example, rename,
// duplicate, choose, delete (after the weaver confirms), download, each
// planned and saved on its own; and the storage safety of one design held
// for each: saves of one design are said to replace another tab's only when
// that tab saved the same design, and a design deleted in another tab is
// kept again by a save.
'use strict';

const { assert, exampleDesign, ownDesign, runDesktop } = require('./support');
const { assertPromptPicture, downloadDesign, enters, openPage, openPageIn, settled, test,
        typeAndCompare, useBrowser } = require('./browser');

const shared = useBrowser();

// The designs the panel lists, the one planned marked with a star.
function listed(page) {
  return page.$$eval('#design-list button', (all) => all.map((b) =>
    (b.getAttribute('aria-current') === 'true' ? '*' : '') + b.textContent));
}

async function designAction(page, id) {
  await page.click('#designs-button');
  await page.click('#' + id);
}

async function chooseDesign(page, name) {
  await page.click('#designs-button');
  await page.click(`#design-list button:text-is("${name}")`);
  return settled(page, 1);
}

// Answers the page's next dialog (a prompt with text, a confirmation with
// true or false).
function answerNext(page, answer) {
  page.once('dialog', (dialog) => (answer === false ? dialog.dismiss() : dialog.accept(
    typeof answer === 'string' ? answer : undefined)));
}

test('designs are made, renamed, copied, chosen, downloaded and deleted, each planned on its own',
     async () => {
       const page = await openPage(shared, ownDesign);
       await settled(page, 1);
       assert.deepEqual(await listed(page), ['*vortell.txt']);
       assert.ok(await page.isDisabled('#design-delete'), 'the only design cannot be deleted');

       // New from the example: planned at once.
       await designAction(page, 'design-new');
       let state = await settled(page, 1);
       assert.equal(state.prompts, 1);
       await assertPromptPicture(page, runDesktop(exampleDesign, '').snapshots, 1);
       assert.deepEqual(await listed(page), ['vortell.txt', '*example.txt']);
       assert.deepEqual(await downloadDesign(page, 'example.txt'), exampleDesign);

       // Renamed, then changed and saved: only it changes.
       answerNext(page, 'wide rug');
       await designAction(page, 'design-rename');
       assert.deepEqual(await listed(page), ['vortell.txt', '*wide rug']);
       await page.focus('#screen');
       const keys = '60\r' + enters(8) + '\r';
       const expected = runDesktop(exampleDesign, keys + '1\r');
       await typeAndCompare(page, keys, expected.snapshots);
       assert.equal(await page.textContent('#notice'), 'Saved in this browser.');
       assert.deepEqual(await downloadDesign(page, 'wide rug.txt'), expected.design);

       // A copy holds the same bytes under a free name.
       await designAction(page, 'design-duplicate');
       await settled(page, 1);
       assert.deepEqual(await listed(page), ['vortell.txt', 'wide rug', '*wide rug (2)']);
       assert.deepEqual(await downloadDesign(page, 'wide rug (2).txt'), expected.design);

       // The first is as it was, and is planned when chosen.
       state = await chooseDesign(page, 'vortell.txt');
       assert.equal(state.prompts, 1);
       await assertPromptPicture(page, runDesktop(ownDesign, '').snapshots, 1);
       assert.deepEqual(await downloadDesign(page, 'vortell.txt'), ownDesign);

       // Delete asks; dismissed, nothing goes.
       answerNext(page, false);
       await designAction(page, 'design-delete');
       assert.deepEqual(await listed(page), ['*vortell.txt', 'wide rug', 'wide rug (2)']);
       answerNext(page, true);
       await designAction(page, 'design-delete');
       await settled(page, 1);
       assert.deepEqual(await listed(page), ['*wide rug', 'wide rug (2)']);
       assert.match(await page.textContent('#notice'), /^"vortell\.txt" is deleted; planning "wide rug"\.$/);

       // The list and the design planned outlive a reload.
       await page.reload();
       await settled(page, 1);
       assert.deepEqual(await listed(page), ['*wide rug', 'wide rug (2)']);
       assert.deepEqual(await downloadDesign(page, 'wide rug.txt'), expected.design);
       assert.deepEqual(page.failures, []);
       await page.context().close();
     });

test('an opened file is a design of its own; the designs before it stay', async () => {
  const page = await openPage(shared);
  await settled(page, 1);
  await page.setInputFiles('#design-file', { name: 'mine.txt', mimeType: 'text/plain', buffer: ownDesign });
  await settled(page, 1);
  assert.deepEqual(await listed(page), ['vortell.txt', '*mine.txt']);
  assert.deepEqual(await downloadDesign(page, 'mine.txt'), ownDesign);
  await chooseDesign(page, 'vortell.txt');
  assert.deepEqual(await downloadDesign(page, 'vortell.txt'), exampleDesign);
  await page.context().close();
});

test('two tabs on two designs: a save is news only to the tab of the same design; a deleted one is kept again by a save',
     async () => {
       const context = await shared.browser.newContext();
       const a = await openPageIn(context, null, shared.server.url);
       await settled(a, 1);
       await designAction(a, 'design-new');  // tab A plans example.txt
       await settled(a, 1);
       const b = await openPageIn(context, null, shared.server.url);
       await settled(b, 1);
       assert.deepEqual(await listed(b), ['vortell.txt', '*example.txt'], 'the last chosen');
       await chooseDesign(b, 'vortell.txt');  // tab B plans vortell.txt
       assert.deepEqual(await listed(a), ['vortell.txt', '*example.txt'], 'each tab its own');

       // B saves vortell.txt: nothing to tell A, which plans example.txt.
       await b.evaluate(() => { document.getElementById('notice').textContent = ''; });
       await a.evaluate(() => { document.getElementById('notice').textContent = ''; });
       const save = '31\r' + enters(8) + '\r';
       const expected = runDesktop(exampleDesign, save + '1\r');
       await b.focus('#screen');
       await typeAndCompare(b, save, expected.snapshots);
       assert.equal(await b.textContent('#notice'), 'Saved in this browser.');
       // A's own save of example.txt replaces nothing of B's.
       await a.focus('#screen');
       await typeAndCompare(a, enters(9) + '\r', runDesktop(exampleDesign, enters(10) + '1\r').snapshots);
       assert.equal(await a.textContent('#notice'), 'Saved in this browser.');
       assert.deepEqual(await downloadDesign(b, 'vortell.txt'), expected.design);

       // B deletes example.txt, which A plans: A is told, and A's next save keeps it again.
       await chooseDesign(b, 'example.txt');
       answerNext(b, true);
       await designAction(b, 'design-delete');
       await settled(b, 1);
       await a.waitForFunction(() => /was deleted in another tab/.test(document.getElementById('notice').textContent));
       assert.deepEqual(await listed(a), ['vortell.txt']);
       await a.focus('#screen');
       await a.keyboard.press('Enter');  // another run
       await typeAndCompare(a, enters(9) + '\r', runDesktop(exampleDesign, enters(10) + '1\r').snapshots,
                            11);
       assert.match(await a.textContent('#notice'), /^Saved: "example\.txt", deleted in another tab since this run read it, is kept again\.$/);
       assert.deepEqual(await listed(a), ['vortell.txt', '*example.txt']);
       assert.deepEqual(await downloadDesign(a, 'example.txt'), exampleDesign);
       assert.deepEqual(a.failures, []);
       assert.deepEqual(b.failures, []);
       await context.close();
     });
