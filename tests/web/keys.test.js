// Keys belong to the run that waits for them: nothing typed while no run is
// under way reaches the next one; Start again takes Enter and Space; the
// buttons are reached from the keyboard by F10 without taking a key of the
// line editor; Alt+T and the Key line button stand for Ctrl+T.
'use strict';

const { assert, exampleDesign, runDesktop } = require('./support');
const { assertPromptPicture, enters, openPage, settled, test, typeAndCompare,
        useBrowser } = require('./browser');

const shared = useBrowser();
const toTheEnd = enters(9) + '1\r1\r';
const focused = (page) => page.evaluate(() => document.activeElement.id);

test('keys typed while no run is under way are dropped; Start again takes Enter and Space',
     async () => {
       const expected = runDesktop(exampleDesign, toTheEnd);
       const page = await openPage(shared);
       for (const startKey of [null, 'Space', 'Enter']) {
         if (startKey !== null) {
           assert.equal(await focused(page), 'start-again', 'Start again has the focus');
           await page.keyboard.press(startKey);
         }
         const state = await typeAndCompare(page, toTheEnd, expected.snapshots);
         assert.equal(state.state, 'ended');
         // Typed on the screen after the end: nobody takes them.
         await page.focus('#screen');
         for (const key of ['Enter', 'Enter', 'Enter', 'Space', '7']) await page.keyboard.press(key);
         await page.focus('#start-again');
       }
       await page.keyboard.press('Enter');
       const state = await settled(page, 1);
       assert.equal(state.prompts, 1);
       await assertPromptPicture(page, expected.snapshots, 1);
       // Nothing was typed into the new run's first line.
       await page.keyboard.press('Enter');
       await settled(page, 2);
       await assertPromptPicture(page, expected.snapshots, 2);
       assert.deepEqual(page.failures, []);
       await page.context().close();
     });

test('F10 reaches the buttons, Tab goes between them and Esc goes back; Tab on the screen is the line editor\'s',
     async () => {
       const keys = '\t5\r';
       const expected = runDesktop(exampleDesign, keys + enters(8) + '1\r1\r');
       const page = await openPage(shared);
       await settled(page, 1);
       await page.keyboard.press('F10');
       assert.equal(await focused(page), 'open-design');
       const order = [];
       for (let i = 0; i < 8; ++i) {
         await page.keyboard.press('Tab');
         order.push(await focused(page));
       }
       assert.deepEqual(order, ['download-design', 'designs-button', 'picture', 'paper', 'key-line',
                                'full-screen', 'help-button', 'screen'], 'the bar in order (the sheet is not offered yet; the help last), then the screen');
       await page.keyboard.press('Shift+Tab');
       await page.keyboard.press('Escape');
       assert.equal(await focused(page), 'screen');
       // On the screen Tab types blanks, as on the desktop.
       await typeAndCompare(page, keys, expected.snapshots);
       assert.equal(await focused(page), 'screen');
       await page.context().close();
     });

test('Alt+T and the Key line button show and hide the function-key line as Ctrl+T does',
     async () => {
       const expected = runDesktop(exampleDesign, '\x14\r\x14\r');
       const page = await openPage(shared);
       await settled(page, 1);
       await page.keyboard.press('Alt+t');
       await page.keyboard.press('Enter');
       await settled(page, 2);
       await assertPromptPicture(page, expected.snapshots, 2);
       await page.click('#key-line');
       assert.equal(await focused(page), 'screen', 'the button gives the keyboard back to the screen');
       await page.keyboard.press('Enter');
       await settled(page, 3);
       await assertPromptPicture(page, expected.snapshots, 3);
       assert.deepEqual(page.failures, []);
       await page.context().close();
     });
