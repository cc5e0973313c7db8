// What the browser tests do to the page: one server and one browser for a
// test file, a fresh page (its own storage) with a design or none, waiting
// for the program to settle at a prompt, reading the canvas, typing keys
// (or tapping the on-screen keys) and comparing every prompt with the
// desktop program's snapshots, and downloading the design the page keeps.
'use strict';

const { after, before, test: nodeTest } = require('node:test');
const fs = require('node:fs');
const { assert, launchBrowser, pictureDifference, serveSite, textRow } = require('./support');

// No test waits without end: one that does not finish in this long fails.
const test = (name, body) => nodeTest(name, { timeout: 120000 }, body);

// The server and the browser of the test file, there from its first test
// to its end.
function useBrowser() {
  const shared = {};
  before(async () => {
    shared.server = await serveSite();
    shared.browser = await launchBrowser();
  });
  after(async () => {
    await shared.browser?.close();
    shared.server?.close();
  });
  return shared;
}

// A page that starts with design in the browser's storage (or none) in a
// new context of the browser (options: the context's, and url).
async function openPage(shared, design = null, options = {}) {
  const { url = shared.server.url, ...contextOptions } = options;
  const context = await shared.browser.newContext({ viewport: { width: 1300, height: 1000 },
                                                    ...contextOptions });
  return openPageIn(context, design, url);
}

async function openPageIn(context, design, url) {
  // The page keeps the canvas of every prompt for the comparisons.
  await context.addInitScript(() => { window.vortellKeepPromptPictures = true; });
  if (design !== null) {
    await context.addInitScript((text) => {
      if (sessionStorage.getItem('seeded') === null) {
        localStorage.setItem('vortell.txt', text);
        sessionStorage.setItem('seeded', '1');
      }
    }, design.toString('latin1'));
  }
  const page = await context.newPage();
  const failures = [];
  page.on('pageerror', (error) => failures.push(error.message));
  page.failures = failures;
  await page.goto(url);
  return page;
}

// Waits until the program has taken every key and waits for the next with
// at least `prompts` prompts begun on the picture, or has ended.
function settled(page, prompts) {
  return page.evaluate((n) => window.vortell.settled(n), prompts);
}

// The canvas's pixels now ('live') or when the last prompt began.
async function pixels(page, which) {
  const base64 = await page.evaluate((live) => {
    const data = live
        ? document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data
        : window.vortell.promptPicture;
    let text = '';
    for (let i = 0; i < data.length; i += 8192) {
      text += String.fromCharCode.apply(null, data.subarray(i, i + 8192));
    }
    return btoa(text);
  }, which === 'live');
  return new Uint8Array(Buffer.from(base64, 'base64'));
}

// The 30 text rows the canvas shows now.
async function screenRows(page) {
  const screen = await pixels(page, 'live');
  return Array.from({ length: 30 }, (_, i) => textRow(screen, i + 1));
}

async function assertPromptPicture(page, snapshots, number) {
  assert.ok(number <= snapshots.length, `the desktop program reached prompt ${number}`);
  const difference = pictureDifference(await pixels(page, 'prompt'), snapshots[number - 1].rgba);
  assert.equal(difference, null, `prompt ${number}: the canvas differs from the desktop snapshot`);
}

// Keyboard presses for the desktop's key bytes (CR ends an answer, 8 is
// Backspace, 27 Esc), or taps on the on-screen keys.
const kNamed = { '\r': 'Enter', '\b': 'Backspace', '\u001b': 'Escape' };
// The key bytes of n answers taken as they stand (Enter n times).
const enters = (n) => '\r'.repeat(n);
const keyboard = (page) => (key) => (kNamed[key] ? page.keyboard.press(kNamed[key])
                                                  : page.keyboard.type(key));
const taps = (page) => (key) => page.tap(`#keys button[data-key="${kNamed[key] || key}"]`);

// Types keys into the page (by how, keyboard or taps) and compares the
// canvas at every prompt that begins with the desktop snapshot of the same
// number, counted after the first `offset` prompts of the page. Returns what
// the page settled in last.
async function typeAndCompare(page, keys, snapshots, offset = 0, how = keyboard) {
  const typeKey = how(page);
  let state = await settled(page, 1);
  for (const key of keys) {
    await typeKey(key);
    if (key === '\r') {
      state = await settled(page, state.prompts + 1);
      if (state.state === 'ended') break;
      await assertPromptPicture(page, snapshots, state.prompts - offset);
    }
  }
  return state;
}

// The bytes of the design the page plans, as Download design gives them,
// under the file name given (the design's name; vortell.txt for the first).
async function downloadDesign(page, fileName = null) {
  const [download] = await Promise.all([
    page.waitForEvent('download'),
    page.click('#download-design'),
  ]);
  if (fileName !== null) assert.equal(download.suggestedFilename(), fileName);
  else assert.match(download.suggestedFilename(), /\.txt$/);
  return fs.readFileSync(await download.path());
}

module.exports = { assertPromptPicture, downloadDesign, enters, openPage, openPageIn, pixels,
                   screenRows, settled, taps, test, typeAndCompare, useBrowser };
