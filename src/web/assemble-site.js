// Finishes the web page's folder once its files are in it: joins the
// page's scripts into one, writes the service worker (sw.js) with the list of the page's files and a digest of
// them as its version, so that any change of a file is a new version, and
// writes vortell.html, the whole page in one file (the style, the scripts,
// the WebAssembly and the example design inside it) that works opened from
// the disk.
//   node assemble-site.js <site folder> <sw.js template>
'use strict';

const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');

const [site, template] = process.argv.slice(2);
const read = (name) => fs.readFileSync(path.join(site, name));

// The page's scripts in one file, in the order the page names them: one
// request instead of one for each room.
{
  let page = read('index.html').toString('utf8');
  const rooms = [...page.matchAll(/<script src="(page-[^"]+)"><\/script>\n/g)];
  const joined = [...rooms.map((room) => room[1]), 'vortell-page.js']
      .map((name) => read(name).toString('utf8')).join('\n');
  for (const room of rooms) {
    page = page.replace(room[0], '');
    fs.rmSync(path.join(site, room[1]));
  }
  fs.writeFileSync(path.join(site, 'vortell-page.js'), joined);
  fs.writeFileSync(path.join(site, 'index.html'), page);
}

// The page's own files, as the service worker keeps them.
const files = fs.readdirSync(site)
    .filter((name) => name !== 'sw.js' && name !== 'vortell.html' && !name.endsWith('.gz'))
    .sort();
const digest = crypto.createHash('sha256');
for (const name of files) digest.update(name).update('\0').update(read(name));
const version = digest.digest('hex').slice(0, 16);
const worker = fs.readFileSync(template, 'utf8')
    .replace('@VERSION@', version)
    .replace('@FILES@', ['./', ...files].map((name) => JSON.stringify(name)).join(', '));
fs.writeFileSync(path.join(site, 'sw.js'), worker);

// The one file: no script may end early at a "</script" inside it.
const inline = (text) => text.replace(/<\/(script)/gi, '<\\/$1');
const embedded = {
  wasm: read('vortell.wasm').toString('base64'),
  example: read('example-design.txt').toString('latin1'),
};
let page = read('index.html').toString('utf8');
const replaceOnce = (pattern, by) => {
  if (!pattern.test(page)) throw new Error(`index.html has no ${pattern}`);
  page = page.replace(pattern, () => by);
};
replaceOnce(/<link rel="manifest"[^>]*>\n/, '');
replaceOnce(/<script id="early-compile">[\s\S]*?<\/script>\n/, '');
replaceOnce(/<link rel="icon" href="vortell.svg"[^>]*>/,
            `<link rel="icon" href="data:image/svg+xml;base64,${read('vortell.svg').toString('base64')}">`);
replaceOnce(/<link rel="stylesheet" href="vortell.css">/, `<style>\n${read('vortell.css')}</style>`);
replaceOnce(/<script src="vortell.js"><\/script>/,
            `<script>window.vortellEmbedded = ${inline(JSON.stringify(embedded))};</script>\n` +
            `<script src="vortell.js"></script>`);
page = page.replace(/<script src="([^"]+)"><\/script>/g,
                    (all, name) => `<script>\n${inline(read(name).toString('utf8'))}\n</script>`);
fs.writeFileSync(path.join(site, 'vortell.html'), page);
