// The page after one visit: it loads and plans with the network cut (the
// service worker's cache), a new version is taken when one is served, and
// Chromium finds the page installable.
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { assert, exampleDesign, launchPersistentContext, runDesktop, serveSite,
        site } = require('./support');
const { enters, openPage, openPageIn, settled, test, typeAndCompare,
        useBrowser } = require('./browser');

const shared = useBrowser();

// Resolves once a service worker controls the page.
function controlled(page) {
  return page.evaluate(() => navigator.serviceWorker.ready.then(() => new Promise((resolve) => {
    if (navigator.serviceWorker.controller) resolve();
    else navigator.serviceWorker.addEventListener('controllerchange', () => resolve());
  })));
}

test('after one visit the page loads and plans with the network cut', async () => {
  const keys = enters(9) + '1\r1\r';
  const expected = runDesktop(exampleDesign, keys);
  const page = await openPage(shared);
  await settled(page, 1);
  await controlled(page);
  await page.context().setOffline(true);
  await page.reload();
  const state = await typeAndCompare(page, keys, expected.snapshots);
  assert.equal(state.state, 'ended');
  assert.equal(state.prompts, expected.snapshots.length);
  assert.deepEqual(page.failures, []);
  await page.context().close();
});

test('a new version served is taken, and the bar says so', async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vortell-site-'));
  fs.cpSync(site, folder, { recursive: true });
  const server = await serveSite(folder);
  try {
    const page = await openPage(shared, null, { url: server.url });
    await settled(page, 1);
    await controlled(page);
    // The next version: another title, and the worker of another version.
    const index = path.join(folder, 'index.html');
    fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<title>', '<title>New '));
    const worker = path.join(folder, 'sw.js');
    fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8')
        .replace(/const kVersion = '([^']*)'/, "const kVersion = '$1-next'"));
    await page.reload();
    await page.waitForFunction(() => /new version/.test(document.getElementById('notice').textContent));
    await page.reload();
    await settled(page, 1);
    assert.match(await page.title(), /^New /);
    await page.context().close();
  } finally {
    server.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

test('Chromium finds the page installable: manifest, icons, worker', async () => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vortell-profile-'));
  const context = await launchPersistentContext(profile);
  const page = await openPageIn(context, null, shared.server.url);
  await settled(page, 1);
  await controlled(page);
  const cdp = await page.context().newCDPSession(page);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
  const manifest = await cdp.send('Page.getAppManifest');
  assert.deepEqual(manifest.errors, []);
  const parsed = JSON.parse(manifest.data);
  assert.equal(parsed.display, 'standalone');
  assert.deepEqual(parsed.icons.filter((i) => i.type === 'image/png').map((i) => i.sizes),
                   ['192x192', '512x512']);
  await context.close();
  fs.rmSync(profile, { recursive: true, force: true });
});
