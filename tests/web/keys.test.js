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
       for (let i = 0; i < 9; ++i) {
         await page.keyboard.press('Tab');
         order.push(await focused(page));
       }
       assert.deepEqual(order, ['download-design', 'designs-button', 'picture', 'paper', 'settings-button',
                                'key-line', 'full-screen', 'help-button', 'screen'], 'the bar in order (the sheet is not offered yet; the help last), then the screen');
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

test('the bell rings at each save prompt, its tone and length each time, from nodes made once',
     async () => {
       const page = await openPage(shared);
       // What the page asks of the browser's sound: the nodes it makes and
       // the values it sets, at the times it sets them.
       await page.evaluate(() => {
         const heard = { oscillators: 0, gains: 0, set: [] };
         window.heard = heard;
         const counted = (Node, name) => class extends Node {
           constructor(...args) {
             super(...args);
             heard[name] += 1;
           }
         };
         window.OscillatorNode = counted(OscillatorNode, 'oscillators');
         window.GainNode = counted(GainNode, 'gains');
         const set = AudioParam.prototype.setValueAtTime;
         AudioParam.prototype.setValueAtTime = function setWatched(value, when) {
           heard.set.push([value, when]);
           return set.call(this, value, when);
         };
       });
       await page.keyboard.press('Enter');  // the browser's sound wakes at a key
       await settled(page, 2);
       const rings = [];
       for (const keys of [enters(8), '1\r\r' + enters(9)]) {
         for (const key of keys) await page.keyboard.press(key === '\r' ? 'Enter' : key);
         await settled(page, 0);
         rings.push(await page.evaluate(() => structuredClone(window.heard)));
       }
       for (const [ring, heard] of rings.entries()) {
         assert.equal(heard.oscillators, 1, `one oscillator by ring ${ring + 1}`);
         assert.equal(heard.gains, 1, `one gain by ring ${ring + 1}`);
         // Each ring: the tone, the level at once and silence 150 ms later.
         const [tone, level, silence] = heard.set.slice(-3);
         assert.equal(tone[0], 800);
         assert.ok(Math.abs(level[0] - 6000 / 32768) < 1e-6, `level ${level[0]}`);
         assert.equal(silence[0], 0);
         assert.equal(level[1], tone[1]);
         assert.ok(Math.abs(silence[1] - level[1] - 0.15) < 1e-6, `length ${silence[1] - level[1]}`);
       }
       assert.equal(rings[1].set.length, rings[0].set.length + 3, 'three settings a ring');
       await page.context().close();
     });
