// What the browser tests share: the web page served from its folder, the
// browser, the desktop program run on the same keys for its snapshots (and
// for its sheet), PNG decoding, PDF files read back by poppler's tools, and
// reading text rows off a picture by the program's glyphs.
'use strict';

const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const { chromium } = require('playwright-core');

const root = path.resolve(__dirname, '../..');
const site = process.env.VORTELL_SITE || path.join(root, 'build/web/site');
const desktop = path.resolve(process.env.VORTELL_BINARY || path.join(root, 'build/test/src/vortell'));
const chromiumPath = process.env.VORTELL_CHROMIUM || '/usr/bin/chromium';
const unifontHex = process.env.VORTELL_UNIFONT_HEX || '/usr/share/unifont/unifont.hex';
const exampleDesign = fs.readFileSync(path.join(root, 'examples/vortell.txt'));

const kWidth = 640;
const kHeight = 480;

const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
                 '.wasm': 'application/wasm', '.svg': 'image/svg+xml', '.txt': 'text/plain',
                 '.png': 'image/png', '.webmanifest': 'application/manifest+json' };

// Serves the site folder (or another) on a free port of 127.0.0.1; resolves
// to the server once it listens, with its address as server.url.
function serveSite(folder = site) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(folder, name === '/' ? 'index.html' : name);
    if (!file.startsWith(folder + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream' });
      response.end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
    server.url = `http://127.0.0.1:${server.address().port}/`;
    resolve(server);
  }));
}

// Debian's chromium; its sandbox stays on unless the tests run as root.
function launchBrowser() {
  const asRoot = typeof process.getuid === 'function' && process.getuid() === 0;
  return chromium.launch({ executablePath: chromiumPath, chromiumSandbox: !asRoot });
}

// The same browser with a profile of its own in folder (not incognito, as
// Chromium's installability check wants), as one context.
function launchPersistentContext(folder) {
  const asRoot = typeof process.getuid === 'function' && process.getuid() === 0;
  return chromium.launchPersistentContext(folder, { executablePath: chromiumPath,
                                                    chromiumSandbox: !asRoot });
}

// Runs the desktop program in a fresh folder holding design, with keys as
// its redirected standard input and snapshots at every prompt. Returns the
// exit status, the snapshots (decoded), the design file afterwards and what
// reached standard output.
function runDesktop(design, keys) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vortell-desktop-'));
  try {
    fs.writeFileSync(path.join(folder, 'vortell.txt'), design);
    fs.mkdirSync(path.join(folder, 'snapshots'));
    // Standard output goes to a file too: a helper that SDL may start (a
    // session bus) can keep a pipe open long after the program has ended.
    // The keys come from a file, as a weaver's answers file would.
    const outputFile = path.join(folder, 'output');
    fs.writeFileSync(path.join(folder, 'keys'), Buffer.from(keys, 'latin1'));
    const input = fs.openSync(path.join(folder, 'keys'), 'r');
    const output = fs.openSync(outputFile, 'w');
    let run;
    try {
      run = childProcess.spawnSync(desktop, [], {
        cwd: folder,
        stdio: [input, output, output],
        env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy',
               VORTELL_SNAPSHOTS: path.join(folder, 'snapshots') },
      });
    } finally {
      fs.closeSync(input);
      fs.closeSync(output);
    }
    assert.equal(run.error, undefined, `the desktop program ${desktop} runs`);
    const snapshots = fs.readdirSync(path.join(folder, 'snapshots')).sort()
        .map((name) => decodePng(fs.readFileSync(path.join(folder, 'snapshots', name))));
    return { status: run.status, snapshots, design: fs.readFileSync(path.join(folder, 'vortell.txt')),
             output: fs.readFileSync(outputFile, 'latin1') };
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// The sheet the desktop program writes from the command line for design on
// the paper ("a4" or "letter"), as bytes; with settings, a text, in its
// vortell-sheet.txt beside the design.
function desktopSheet(design, paper, settings = null) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vortell-sheet-'));
  try {
    fs.writeFileSync(path.join(folder, 'vortell.txt'), design);
    if (settings !== null) fs.writeFileSync(path.join(folder, 'vortell-sheet.txt'), settings);
    const run = childProcess.spawnSync(desktop, ['--sheet', 'sheet.pdf', '--paper', paper],
                                       { cwd: folder, encoding: 'latin1' });
    assert.equal(run.status, 0, `the desktop program writes the sheet: ${run.stderr}`);
    return fs.readFileSync(path.join(folder, 'sheet.pdf'));
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// What the desktop program's command line says of the settings text in a
// vortell-sheet.txt beside the example design that it refuses: its reader's
// message after "vortell: vortell-sheet.txt ", "line 2: ...".
function desktopSettingsRefusal(settings) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vortell-settings-'));
  try {
    fs.writeFileSync(path.join(folder, 'vortell.txt'), exampleDesign);
    fs.writeFileSync(path.join(folder, 'vortell-sheet.txt'), settings);
    const run = childProcess.spawnSync(desktop, ['--sheet', 'sheet.pdf'],
                                       { cwd: folder, encoding: 'utf8' });
    assert.equal(run.status, 2, 'the desktop program refuses the settings');
    assert.ok(!fs.existsSync(path.join(folder, 'sheet.pdf')), 'and writes no sheet');
    const said = /^vortell: vortell-sheet\.txt (.*)$/m.exec(run.stderr);
    assert.ok(said, `the desktop program says why: ${run.stderr}`);
    return said[1];
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// What the desktop program's command line says of a design it cannot plan
// (asked for its sheet): the explanation after "vortell: vortell.txt: ".
function desktopExplanation(design) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vortell-refusal-'));
  try {
    fs.writeFileSync(path.join(folder, 'vortell.txt'), design);
    const run = childProcess.spawnSync(desktop, ['--sheet', 'sheet.pdf'],
                                       { cwd: folder, encoding: 'latin1' });
    assert.equal(run.status, 1, `the desktop program refuses the design: ${run.stderr}`);
    const said = /^vortell: vortell\.txt: (.*)\n$/.exec(run.stderr);
    assert.ok(said, `one line about the design: ${run.stderr}`);
    return said[1];
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// What pdftotext and pdfinfo read in a PDF file's bytes: the text of every
// page as laid out, the page size line, and what either said on standard
// error.
function readPdf(bytes) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vortell-pdf-'));
  try {
    const file = path.join(folder, 'sheet.pdf');
    fs.writeFileSync(file, bytes);
    const text = childProcess.spawnSync('pdftotext', ['-layout', file, '-'], { encoding: 'latin1' });
    const info = childProcess.spawnSync('pdfinfo', [file], { encoding: 'latin1' });
    assert.equal(text.status, 0, 'pdftotext reads the file');
    assert.equal(info.status, 0, 'pdfinfo reads the file');
    const pages = text.stdout.split('\f');
    pages.pop();  // after the last page's form feed
    const size = /^Page size:\s*(.*)$/m.exec(info.stdout);
    return { pages, pageSize: size ? size[1] : null, errors: text.stderr + info.stderr };
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// The RGBA pixels of a PNG file of 8-bit RGB, RGBA or palette colour.
function decodePng(bytes) {
  assert.deepEqual([...bytes.subarray(0, 8)], [137, 80, 78, 71, 13, 10, 26, 10], 'a PNG file');
  let offset = 8;
  let header = null;
  let palette = null;
  const data = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString('latin1', offset + 4, offset + 8);
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      header = { width: body.readUInt32BE(0), height: body.readUInt32BE(4), depth: body[8],
                 colour: body[9], interlace: body[12] };
    } else if (type === 'PLTE') {
      palette = body;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  assert.equal(header.interlace, 0, 'not interlaced');
  const channels = { 2: 3, 3: 1, 6: 4 }[header.colour];
  assert.ok(channels !== undefined, `colour type ${header.colour}`);
  const bitsPerPixel = channels * header.depth;
  const stride = Math.ceil(header.width * bitsPerPixel / 8);
  const step = Math.max(1, bitsPerPixel / 8);
  const raw = zlib.inflateSync(Buffer.concat(data));
  const rgba = new Uint8Array(header.width * header.height * 4);
  let previous = new Uint8Array(stride);
  for (let y = 0; y < header.height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Uint8Array.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const left = i >= step ? line[i - step] : 0;
      const up = previous[i];
      const upLeft = i >= step ? previous[i - step] : 0;
      let add = 0;
      if (filter === 1) add = left;
      else if (filter === 2) add = up;
      else if (filter === 3) add = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left);
        const pb = Math.abs(p - up);
        const pc = Math.abs(p - upLeft);
        add = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      line[i] = (line[i] + add) & 0xff;
    }
    for (let x = 0; x < header.width; ++x) {
      const out = (y * header.width + x) * 4;
      if (header.colour === 3) {
        const bit = x * header.depth;
        const index = (line[bit >> 3] >> (8 - header.depth - (bit & 7))) & ((1 << header.depth) - 1);
        rgba.set([palette[index * 3], palette[index * 3 + 1], palette[index * 3 + 2], 255], out);
      } else {
        const at = x * channels;
        rgba.set([line[at], line[at + 1], line[at + 2], channels === 4 ? line[at + 3] : 255], out);
      }
    }
    previous = line;
  }
  return { width: header.width, height: header.height, rgba };
}

// Where two pictures of the screen differ: the number of differing pixels
// and the first of them, or null when they are the same bit for bit.
function pictureDifference(actual, expected) {
  let count = 0;
  let first = null;
  for (let i = 0; i < kWidth * kHeight; ++i) {
    const o = i * 4;
    if (actual[o] !== expected[o] || actual[o + 1] !== expected[o + 1] ||
        actual[o + 2] !== expected[o + 2] || actual[o + 3] !== expected[o + 3]) {
      if (first === null) first = { x: i % kWidth, y: Math.floor(i / kWidth) };
      ++count;
    }
  }
  return count === 0 ? null : { count, first };
}

// A design of the weaver's own: other labels, other values.
const ownDesign = Buffer.from([
  'Rug width', ' 36 ', 'Rug length', ' 60 ', 'Picks', ' 8 ', 'Strip width', ' 1.5 ',
  'Ratio', ' 2 ', 'Segments', ' 4 ', 'Sizes', ' 10 , 20 , 30 , 40 ', 'Colours',
  ' 2 , 5 , 11 , 13 ', 'Increment', ' .5 ', '',
].join('\r\n'), 'latin1');

// design with its line of index lineIndex (from 0) replaced by value.
function withLine(design, lineIndex, value) {
  const lines = design.toString('latin1').split('\r\n');
  lines[lineIndex] = value;
  return Buffer.from(lines.join('\r\n'), 'latin1');
}

let glyphs = null;

// The text of a screen row (1 to 30) as the cells show it, matched against
// the glyphs of the printable ASCII characters; '?' for a cell that matches
// none. A cell's pixel counts as ink when it is not black.
function textRow(rgba, row) {
  if (glyphs === null) {
    glyphs = new Map();
    for (const line of fs.readFileSync(unifontHex, 'latin1').split('\n')) {
      const [code, bits] = line.split(':');
      const value = parseInt(code, 16);
      if (value >= 0x20 && value < 0x7f && bits && bits.length === 32) glyphs.set(bits.toUpperCase(), String.fromCharCode(value));
    }
  }
  let text = '';
  for (let column = 0; column < 80; ++column) {
    let bits = '';
    for (let y = 0; y < 16; ++y) {
      let byte = 0;
      for (let x = 0; x < 8; ++x) {
        const o = (((row - 1) * 16 + y) * kWidth + column * 8 + x) * 4;
        const ink = rgba[o] !== 0 || rgba[o + 1] !== 0 || rgba[o + 2] !== 0;
        byte = (byte << 1) | (ink ? 1 : 0);
      }
      bits += byte.toString(16).toUpperCase().padStart(2, '0');
    }
    text += glyphs.get(bits) ?? '?';
  }
  return text.trimEnd();
}

module.exports = { assert, decodePng, desktopExplanation, desktopSettingsRefusal, desktopSheet, exampleDesign, kHeight, kWidth, launchBrowser,
                   launchPersistentContext, ownDesign, pictureDifference, readPdf, runDesktop, serveSite, site, textRow,
                   withLine };
