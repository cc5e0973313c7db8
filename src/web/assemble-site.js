// Finishes the web page's folder once its files are in it (the page as
// written, its rooms, the program): writes vortell.html, the whole page in
// one file (the style, the scripts, the WebAssembly and the example design
// inside it) that works opened from the disk; makes the served page quick to
// load, its style inside it and every script one file made smaller; writes the
// service worker (sw.js) with the list of the served page's files and a
// digest of the folder as its version, so that any change of a file is a new
// version; and the compressed copies of what the first prompt waits for.
//   node assemble-site.js <site folder> <sw.js template>
'use strict';

const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
// Debian's terser (node-terser), where node does not find it by itself.
const { minify } = (() => {
  try {
    return require('terser');
  } catch (e) {
    return require('/usr/share/nodejs/terser');
  }
})();

const [site, template] = process.argv.slice(2);
const read = (name) => fs.readFileSync(path.join(site, name));
const write = (name, text) => fs.writeFileSync(path.join(site, name), text);

// Replaces what pattern finds in text, which must find it.
function replaceIn(text, pattern, by) {
  if (!pattern.test(text)) throw new Error(`index.html has no ${pattern}`);
  return text.replace(pattern, () => by);
}
const kScripts = /<script src="([^"]+)"><\/script>\n/g;
const style = read('vortell.css').toString('utf8');
const withStyle = (page) => replaceIn(page, /<link rel="stylesheet" href="vortell.css">/,
                                      `<style>\n${style}</style>`);
// No script may end early at a "</script" inside it.
const inline = (text) => text.replace(/<\/(script)/gi, '<\\/$1');

const written = read('index.html').toString('utf8');

// The one file: no manifest, no worker, nothing fetched.
{
  const embedded = {
    wasm: read('vortell.wasm').toString('base64'),
    example: read('example-design.txt').toString('latin1'),
  };
  let page = withStyle(written);
  page = replaceIn(page, /<link rel="manifest"[^>]*>\n/, '');
  page = replaceIn(page, /<script id="early-compile">[\s\S]*?<\/script>\n/, '');
  page = replaceIn(page, /<link rel="icon" href="vortell.svg"[^>]*>/,
                   '<link rel="icon" href="data:image/svg+xml;base64,' +
                   `${read('vortell.svg').toString('base64')}">`);
  page = replaceIn(page, /<script src="vortell.js"><\/script>\n/,
                   `<script>window.vortellEmbedded = ${inline(JSON.stringify(embedded))};</script>\n` +
                   '<script src="vortell.js"></script>\n');
  page = page.replace(kScripts,
                      (all, name) => `<script>\n${inline(read(name).toString('utf8'))}\n</script>\n`);
  write('vortell.html', page);
}

// The served page waits for itself, one script and the WebAssembly: the
// program's script and the rooms joined in the order the page names them,
// made smaller by terser (names shortened, what is never used dropped): a
// third of its bytes fewer to fetch and to parse on every first visit.
async function servedPage() {
  const names = [...written.matchAll(kScripts)].map((script) => script[1]);
  const joined = names.map((name) => read(name).toString('utf8')).join('\n');
  const smaller = await minify(joined, { compress: true, mangle: true });
  for (const name of [...names, 'vortell.css']) fs.rmSync(path.join(site, name));
  write('vortell-page.js', smaller.code);
  write('index.html', withStyle(written).replace(kScripts, '')
      .replace('</body>', '<script src="vortell-page.js"></script>\n</body>'));
}

// What the first prompt waits for, compressed ahead (brotli, the best a
// browser takes, a fifth smaller than gzip) beside each file as name.br,
// for a server that answers with it (serve-site.py does, and so can most
// static hosts).
const kBrotliFile = /\.br$/;
function compressed() {
  for (const name of ['index.html', 'vortell-page.js', 'vortell.wasm']) {
    const { constants } = zlib;
    write(name + '.br', zlib.brotliCompressSync(read(name), {
      params: { [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
                [constants.BROTLI_PARAM_SIZE_HINT]: read(name).length },
    }));
  }
}

// The served page's own files, as the service worker keeps them: not the
// worker itself, nor vortell.html, the page in one file, which the served
// page never loads, nor the compressed copies. The version is a digest of
// every file.
function serviceWorker() {
  const all = fs.readdirSync(site).filter((name) => name !== 'sw.js' && !kBrotliFile.test(name))
      .sort();
  const files = all.filter((name) => name !== 'vortell.html');
  const digest = crypto.createHash('sha256');
  for (const name of all) digest.update(name).update('\0').update(read(name));
  const worker = fs.readFileSync(template, 'utf8')
      .replace('@VERSION@', digest.digest('hex').slice(0, 16))
      .replace('@FILES@', ['./', ...files].map((name) => JSON.stringify(name)).join(', '));
  write('sw.js', worker);
}

servedPage().then(() => {
  compressed();
  serviceWorker();
}).catch((failure) => {
  console.error(failure);
  process.exitCode = 1;
});
