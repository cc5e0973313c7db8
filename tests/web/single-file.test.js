// vortell.html, the whole page in one file, opened from the disk (file://):
// it plans as the served page does, keeps the design across a reload, opens
// and downloads designs, and gives the sheet and the picture.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { assert, decodePng, exampleDesign, ownDesign, pictureDifference, runDesktop,
        site } = require('./support');
const { assertPromptPicture, downloadDesign, enters, openPage, pixels, settled, test,
        typeAndCompare, useBrowser } = require('./browser');

const shared = useBrowser();
const url = pathToFileURL(path.join(site, 'vortell.html')).href;

test('vortell.html needs no other file', () => {
  const page = fs.readFileSync(path.join(site, 'vortell.html'), 'utf8');
  assert.deepEqual(page.match(/(src|href)="(?!data:)[^"]*"/g), null, 'no address in it');
});

test('vortell.html from the disk plans, saves across a reload, gives the sheet and the picture',
     async () => {
       const keys = '45\r' + enters(8);
       const expected = runDesktop(ownDesign, keys + '\r1\r');
       const page = await openPage(shared, null, { url, acceptDownloads: true });
       let state = await settled(page, 1);
       await assertPromptPicture(page, runDesktop(exampleDesign, '').snapshots, 1);
       await page.setInputFiles('#design-file',
                                { name: 'mine.txt', mimeType: 'text/plain', buffer: ownDesign });
       state = await settled(page, 1);
       await page.focus('#screen');
       state = await typeAndCompare(page, keys, expected.snapshots);
       assert.equal(state.prompts, 10, 'at the save prompt');

       const [sheet] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('F9')]);
       assert.equal(fs.readFileSync(await sheet.path()).subarray(0, 5).toString('latin1'), '%PDF-');
       const [picture] = await Promise.all([page.waitForEvent('download'),
                                            page.keyboard.press('F12')]);
       assert.equal(pictureDifference(decodePng(fs.readFileSync(await picture.path())).rgba,
                                      await pixels(page, 'live')), null);

       await page.keyboard.press('Enter');
       state = await settled(page, 11);
       await assertPromptPicture(page, expected.snapshots, 11);
       assert.deepEqual(await downloadDesign(page), expected.design, 'saved as the desktop saves');
       await page.reload();
       await settled(page, 1);
       await assertPromptPicture(page, runDesktop(expected.design, '').snapshots, 1);
       assert.deepEqual(page.failures, []);
       await page.context().close();
     });
