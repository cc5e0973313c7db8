// The page after one visit: it loads and plans with the network cut (the
// service worker's cache), a new version is taken when one is served, and
// Chromium finds the page installable.
'use strict';

const childProcess = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const { assert, exampleDesign, launchPersistentContext, runDesktop, serveSite,
        site } = require('./support');
const { enters, openPage, openPageIn, settled, test, typeAndCompare,
        useBrowser } = require('./browser');

const shared = useBrowser();
const root = path.resolve(__dirname, '../..');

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

test('the worker keeps exactly the files the served page loads', async () => {
  const page = await openPage(shared);
  await settled(page, 1);
  await controlled(page);
  const { kept, used } = await page.evaluate(async () => {
    const path = (url) => new URL(url, location.href).pathname;
    const names = await caches.keys();
    const cache = await caches.open(names.find((name) => name.startsWith('vortell-')));
    const manifest = await (await fetch('vortell.webmanifest')).json();
    return {
      kept: (await cache.keys()).map((request) => path(request.url)).sort(),
      // The page, what it fetched, its manifest and the icons the manifest names.
      used: [...new Set(['/', '/index.html', '/vortell.webmanifest',
                         ...performance.getEntriesByType('resource').map((e) => path(e.name)),
                         ...manifest.icons.map((icon) => path(icon.src))])].sort(),
    };
  });
  assert.ok(!kept.includes('/vortell.html'), 'not the page in one file');
  for (const name of kept) assert.ok(used.includes(name), `${name} is used: ${used}`);
  for (const name of ['/', '/vortell-page.js', '/vortell.wasm', '/example-design.txt']) {
    assert.ok(kept.includes(name), `${name} is kept`);
  }
  await page.context().close();
});

// Starts serve-site.py (as serve-web.sh does) on a free port; resolves to
// the process and its address.
function startServeSite() {
  const server = childProcess.spawn('python3', [path.join(root, 'src/web/serve-site.py'), site, '0'],
                                    { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const found = /at (http:\/\/\S+)\n/.exec(out);
      if (found) resolve({ server, url: found[1] });
    });
    server.on('exit', (code) => reject(new Error(`the server ended with ${code}`)));
  });
}

function ask(url, method, name, headers = {}) {
  return new Promise((resolve, reject) => {
    const request = http.request(new URL(name, url), { method, headers }, (response) => {
      const chunks = [];
      response.on('data', (c) => chunks.push(c));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers,
                                         body: Buffer.concat(chunks) }));
    });
    request.on('error', reject);
    request.end();
  });
}

test("serve-web.sh's server answers HEAD as GET without the body, and its page plans", async () => {
  const { server, url } = await startServeSite();
  try {
    for (const name of ['/', 'vortell.wasm', 'example-design.txt']) {
      // Each answer, decoded, is the file; the browser's own header takes the build's brotli copy.
      const bytes = fs.readFileSync(path.join(site, name === '/' ? 'index.html' : name));
      const decoders = { gzip: zlib.gunzipSync, br: zlib.brotliDecompressSync };
      for (const [encoding, sent] of [['', undefined], ['gzip', 'gzip'],
                                      ['gzip, deflate, br, zstd', 'br'], ['br;q=0, gzip', 'gzip']]) {
        const headers = encoding ? { 'Accept-Encoding': encoding } : {};
        const get = await ask(url, 'GET', name, headers);
        const head = await ask(url, 'HEAD', name, headers);
        assert.equal(get.status, 200);
        assert.equal(head.status, 200, `HEAD ${name}`);
        assert.equal(head.body.length, 0);
        for (const field of ['content-type', 'content-length', 'etag', 'content-encoding']) {
          assert.equal(head.headers[field], get.headers[field], `${field} of ${name}`);
        }
        assert.equal(Number(get.headers['content-length']), get.body.length);
        assert.equal(get.headers['content-encoding'], name === 'example-design.txt' ? sent && 'gzip' : sent,
                     `encoding of ${name} for ${encoding}`);
        const decode = decoders[get.headers['content-encoding']] ?? ((b) => b);
        assert.ok(decode(get.body).equals(bytes), `${name} for ${encoding}`);
        assert.equal((await ask(url, 'HEAD', name, { 'If-None-Match': get.headers.etag })).status, 304);
      }
    }
    assert.equal((await ask(url, 'HEAD', 'no-such-file')).status, 404);
    const page = await openPage(shared, null, { url });
    assert.equal((await settled(page, 1)).state, 'waiting');
    await page.context().close();
  } finally {
    server.kill();
  }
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
